/*
 * Puts the save question through the shared message service and turns the answer into a go-ahead,
 * where an empty save function after Yes counts as not saved.
 */
#include "shared/core/SaveDataQuestion.h"

namespace tabulo {

MsgButton askSaveData(MsgButtons buttons) {
    return ui().message(QStringLiteral("Save data ?"), QStringLiteral("Confirm"), buttons, MsgIcon::Question);
}

bool mayGiveUpUnsaved(const std::function<bool()>& save) {
    switch (askSaveData(Yes | No | Cancel)) {
    case No:
        return true;
    case Yes:
        return save && save();
    default:
        return false;
    }
}

} // namespace tabulo
