#pragma once
// The picture editor on a new picture, activated, with its presentation
// folder in a temporary data root, at the editor side of a 1080-pixel screen
// (777 pixels, the picture at window row 28).

#include "presentation/ui/TNPres.h"
#include "shared/testing/TempRoot.h"

#include <memory>

namespace tabulo::presentation {

inline std::unique_ptr<TNPres> openNewPicture(tabulo::testing::TempRoot& root) {
    root.mkdir(QStringLiteral("Data/Presentation"));
    PictureEditorRequest r;
    r.progDir = root.path();
    r.presentDir = QStringLiteral("Presentation");
    r.pictExists = false;
    auto w = std::make_unique<TNPres>(r, 1080);
    w->activate();
    return w;
}

} // namespace tabulo::presentation
