#pragma once
// A presentation that records the plot windows' calls of the picture editor
// and the page composer instead of opening them.

#include "plot2d/window/PresentationLink.h"
#include "shared/core/HandoffChannel.h"

#include <QFile>
#include <optional>
#include <vector>

namespace tabulo::plot2d::testfix {

struct PresentationRecorder : PresentationLink {
    bool userSaves = true; // the editor's answer: the user saved the picture
    std::vector<PictureEditorCall> edits;
    std::vector<PageComposerCall> pages;
    // What the editor would have found when it opened.
    std::optional<QString> channelAtEdit;
    bool pictureFileAtEdit = false;

    PictureEditorAnswer editPicture(const PictureEditorCall& call) override {
        edits.push_back(call);
        channelAtEdit = HandoffChannel::instance().peek();
        pictureFileAtEdit = QFile::exists(call.progDir + QStringLiteral("Data/") + call.presentDir +
                                          QStringLiteral("/IntPresent.prs"));
        return {true, userSaves};
    }
    void composePage(const PageComposerCall& call) override { pages.push_back(call); }
};

} // namespace tabulo::plot2d::testfix
