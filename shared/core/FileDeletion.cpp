#include "shared/core/FileDeletion.h"

#include "shared/core/UiServices.h"

#include <QFile>

namespace tabulo {

bool confirmAndDeleteFile(const QString& path) {
    if (ui().message(QStringLiteral("Delete ") + path + QStringLiteral("?"), QStringLiteral("Confirm"),
                     Yes | No, MsgIcon::Question) != Yes)
        return false;
    QFile file(path);
    if (!file.remove()) {
        showError(QStringLiteral("Cannot delete ") + path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}

} // namespace tabulo
