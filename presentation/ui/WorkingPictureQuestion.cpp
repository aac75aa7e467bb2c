#include "presentation/ui/WorkingPictureQuestion.h"

#include "presentation/core/WorkingPicture.h"
#include "shared/core/UiServices.h"

namespace tabulo::presentation {

bool mayReplaceWorkingPicture(const QString& presentPath) {
    return !pictureHoldsUnpackedEdits(presentPath) || askYesNo(kReplaceEditedPictureText);
}

} // namespace tabulo::presentation
