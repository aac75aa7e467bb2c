#pragma once
// The picture editor as the tests of its panels drive it: a new picture in a
// temporary package root, and texts put straight into its text table.

#include "presentation/render/RichTextBridge.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/TempRoot.h"

#include <array>
#include <memory>
#include <vector>

namespace tabulo::presentation::testing {

// The editor's arguments for a new picture in `root`'s presentation folder.
inline PictureEditorRequest newPictureRequest(const tabulo::testing::TempRoot& root) {
    root.mkdir("Data/Presentation");
    PictureEditorRequest r;
    r.progDir = root.path();
    r.presentDir = QStringLiteral("Presentation");
    r.pictExists = false;
    return r;
}

// The editor on a new picture, activated, at the sides of a screen that high.
inline std::unique_ptr<TNPres> newPictureEditor(const tabulo::testing::TempRoot& root,
                                                int screenHeight = 1080) {
    auto w = std::make_unique<TNPres>(newPictureRequest(root), screenHeight);
    w->activate();
    return w;
}

// Texts as (x, y, text) in rows 1, 2, ...; an empty x leaves the text
// unplaced. The texts counted are those up to the last placed one.
inline void setTexts(TNPres& w, const std::vector<std::array<const char*, 3>>& texts) {
    TextTable& t = w.document().edit(PictureTable::Texts);
    t.setRowCount(int(texts.size()) + 2);
    int placed = 0;
    for (int r = 1; r <= int(texts.size()); ++r) {
        const auto& [x, y, text] = texts[std::size_t(r - 1)];
        RtfText rtf;
        rtf.append(RtfRun{}, QString::fromLatin1(text));
        const QStringList cells{QString::number(r), QString::number(r), x, y, writeRtf(rtf), "1", ""};
        for (int c = 0; c < cells.size(); ++c)
            t.setCell(c, r, cells[c]);
        if (*x) placed = r;
    }
    w.document().header.textCount = placed;
}

} // namespace tabulo::presentation::testing
