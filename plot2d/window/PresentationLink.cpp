#include "plot2d/window/PresentationLink.h"

#include "presentation/ui/PictureEditorService.h"
#include "shared/core/UiServices.h"

namespace tabulo::plot2d {

namespace {

// The picture editor of Folioset; the page composer is built apart from the
// plot windows, and until it is there the user is told so.
class PendingPresentation final : public PresentationLink {
public:
    PictureEditorAnswer editPicture(const PictureEditorCall& call) override {
        presentation::PictureEditorRequest request;
        request.helpFile = call.helpFile;
        request.progDir = call.progDir;
        request.presentDir = call.presentDir;
        request.pictSize = call.pictSize;
        request.pixelFormat = call.pixelFormat;
        request.pictExists = call.pictExists;
        request.fromBmpSaved = call.fromBmpSaved;
        const presentation::PictureEditorResult r = presentation::pictureEditorService().editPicture(request);
        return {r.pictExists, r.fromBmpSaved};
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
