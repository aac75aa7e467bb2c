#include "plot2d/window/PresentationLink.h"

#include "shared/core/UiServices.h"

namespace tabulo::plot2d {

namespace {

// The picture editor and the page composer are built apart from the plot
// windows; until they are there the user is told so.
class PendingPresentation final : public PresentationLink {
public:
    PictureEditorAnswer editPicture(const PictureEditorCall&) override {
        showMessage(QStringLiteral("The picture editor of the presentation is not built yet; the plot has "
                                   "been exported to IntPresent.prs."));
        return {true, false};
    }
    void composePage(const PageComposerCall&) override {
        showMessage(QStringLiteral("The page composer of the presentation is not built yet."));
    }
};

PresentationLink*& installed() {
    static PresentationLink* link = nullptr;
    return link;
}

} // namespace

PresentationLink& presentationLink() {
    static PendingPresentation real;
    PresentationLink* link = installed();
    return link ? *link : real;
}

PresentationLink* installPresentationLink(PresentationLink* link) {
    PresentationLink* previous = installed();
    installed() = link;
    return previous;
}

} // namespace tabulo::plot2d
