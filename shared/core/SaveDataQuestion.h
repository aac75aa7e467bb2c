#pragma once
// The package's question before work that no file holds is given up:
// "Save data ?" (caption "Confirm"). The picture editor and the page composer
// ask it with Yes and No when they close; the main program, its drive-vector
// window and the digitiser add Cancel, which keeps the work where it is.

#include "shared/core/UiServices.h"

#include <functional>

namespace tabulo {

MsgButton askSaveData(MsgButtons buttons = Yes | No | Cancel);

// "Save data ?" with Yes, No and Cancel: true when the work may be given up,
// after No, or after Yes once `save` has saved it (false when its dialog was
// cancelled or the write failed). Cancel gives false.
bool mayGiveUpUnsaved(const std::function<bool()>& save);

} // namespace tabulo
