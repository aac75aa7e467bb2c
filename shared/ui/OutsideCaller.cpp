#include "shared/ui/OutsideCaller.h"

#include "shared/ui/QtUiServices.h"

#include <QApplication>

namespace tabulo {

OutsideCallerScope::OutsideCallerScope() {
    if (!installedUiServices() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_services = std::make_unique<QtUiServices>();
        m_previous = installUiServices(m_services.get());
    }
}

OutsideCallerScope::~OutsideCallerScope() {
    if (m_services) installUiServices(m_previous);
}

} // namespace tabulo
