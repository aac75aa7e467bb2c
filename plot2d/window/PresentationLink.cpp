/*
 * Takes an exported picture on to the picture editor and, depending on the editor's answer, to the
 * page composer. Both calls go through one replaceable link, held as a process-wide pointer, so
 * the sequence in editThenCompose is the same for the real presentation and a substitute.
 * mayExportOverWorkingPicture belongs before the export is written and editThenCompose after it;
 * both derive the folder from the same helper.
 */
#include "plot2d/window/PresentationLink.h"

#include "presentation/core/WorkingPicture.h"
#include "presentation/ui/PictureEditorService.h"
#include "presentation/ui/TNPaPres.h"
#include "presentation/ui/WorkingPictureQuestion.h"
#include "shared/core/Paths.h"

namespace tabulo::plot2d {

namespace {

// The picture editor and the page composer of Folioset.
class FoliosetPresentation final : public PresentationLink {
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
        // Positional: both members are bool, so a swapped order would compile and change whether
        // the composer runs.
        return {r.pictExists, r.fromBmpSaved};
    }
    void composePage(const PageComposerCall& call) override {
        presentation::PageComposerRequest request;
        request.helpFile = call.helpFile;
        request.progDir = call.progDir;
        request.resultsDir = call.resultsDir;
        request.presentDir = call.presentDir;
        request.fresh = call.fresh;
        request.pictReady = call.pictReady;
        request.canPrint = call.canPrint;
        presentation::runPageComposer(request);
    }
};

// Returns a reference to the pointer itself, so that installing can assign through it; null stands
// for the real link.
PresentationLink*& installed() {
    static PresentationLink* link = nullptr;
    return link;
}

} // namespace

PresentationLink& presentationLink() {
    static FoliosetPresentation real;
    PresentationLink* link = installed();
    return link ? *link : real;
}

// The caller keeps ownership, so a link must outlive its installation. Handing the previous
// pointer back lets nested installations be undone in reverse order.
PresentationLink* installPresentationLink(PresentationLink* link) {
    PresentationLink* previous = installed();
    installed() = link;
    return previous;
}

namespace {

QString presentPath(const QString& progDir, const QString& presentDir) {
    return asFolder(joinPath(progDir, QStringLiteral("Data"), presentDir));
}

} // namespace

bool mayExportOverWorkingPicture(const QString& progDir, const QString& presentDir) {
    return presentation::mayReplaceWorkingPicture(presentPath(progDir, presentDir));
}

void editThenCompose(const QString& helpFile, const QString& progDir, const QString& resultsDir,
                     const QString& presentDir, bool canPrint, bool bitmapsFromBmp) {
    const QString folder = presentPath(progDir, presentDir);
    // Both clean-up calls come before the editor opens, so it starts without the replaced
    // picture's leftovers.
    presentation::forgetEditedPicture(folder);
    presentation::removeReplacedPictureObjects(folder);
    PictureEditorCall edit;
    edit.helpFile = helpFile;
    edit.progDir = progDir;
    edit.presentDir = presentDir;
    edit.pictExists = true;
    edit.fromBmpSaved = bitmapsFromBmp;
    // In the answer fromBmpSaved means that the user saved, unlike in the call, where it selects
    // the bitmap source. Without a save the composer is not started.
    if (!presentationLink().editPicture(edit).fromBmpSaved) return;
    PageComposerCall compose;
    compose.helpFile = helpFile;
    compose.progDir = progDir;
    compose.resultsDir = resultsDir;
    compose.presentDir = presentDir;
    compose.fresh = false;
    compose.pictReady = true;
    compose.canPrint = canPrint;
    presentationLink().composePage(compose);
}

} // namespace tabulo::plot2d
