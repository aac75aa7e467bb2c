#include "shared/ui/OutsideCaller.h"

#include "shared/ui/QtUiServices.h"
#include "shared/ui/WindowSystemProbe.h"

#include <QApplication>

namespace tabulo {

namespace {

// QApplication keeps the argument count and list for its lifetime.
int g_argc = 1;
char g_programName[] = "tabulo";
char* g_argv[] = {g_programName, nullptr};

} // namespace

OutsideCallerScope::OutsideCallerScope() {
    // Qt ends the process when its platform cannot start: without a window
    // system the entry says that it needs one, as with no display at all.
    if (!QCoreApplication::instance() && windowSystemReachable()) {
        m_application = std::make_unique<QApplication>(g_argc, g_argv);
        QApplication::setOrganizationName(QStringLiteral("Program Vexa"));
        QApplication::setApplicationName(QStringLiteral("Tabulo"));
    }
    if (!installedUiServices() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_services = std::make_unique<QtUiServices>();
        m_previous = installUiServices(m_services.get());
    }
}

OutsideCallerScope::~OutsideCallerScope() {
    if (m_services) installUiServices(m_previous);
    m_services.reset();
    m_application.reset();
}

} // namespace tabulo
