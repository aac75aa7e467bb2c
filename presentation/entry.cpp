// Exported entry point of Folioset.

#include "presentation/Folioset.h"
#include "presentation/ui/PictureEditorService.h"
#include "presentation/ui/TNPaPres.h"
#include "shared/ui/ModuleEntry.h"

using namespace tabulo;
using namespace tabulo::presentation;

// pictExists and fromBmpSaved carry a flag in and an answer out. Either pointer may be null: the
// flag then counts as false and its answer is dropped. Any nonzero byte means true on the way in,
// while only 0 or 1 is written back.
extern "C" void PresPict(const char* helpFile, const char* progDir, const char* presentDir, int pictSize,
                         unsigned char pixelFormat, unsigned char* pictExists, unsigned char* fromBmpSaved) {
    PictureEditorRequest request;
    request.helpFile = entryText(helpFile);
    request.progDir = entryText(progDir);
    request.presentDir = entryText(presentDir);
    request.pictSize = pictSize;
    request.pixelFormat = pixelFormat;
    request.pictExists = pictExists && *pictExists != 0;
    request.fromBmpSaved = fromBmpSaved && *fromBmpSaved != 0;
    // The editor keeps every exception inside and writes its answers back
    // however its window ends.
    const PictureEditorResult result = runPictureEditor(request);
    // The request holds plain copies of the flags, so the caller's bytes are written here, after
    // the editor has returned.
    if (pictExists) *pictExists = result.pictExists ? 1 : 0;
    if (fromBmpSaved) *fromBmpSaved = result.fromBmpSaved ? 1 : 0;
}

// Unlike PresPict, this call takes its flags by value and hands nothing back to the caller.
extern "C" void Present(const char* helpFile, const char* progDir, const char* resultsDir,
                        const char* presentDir, unsigned char fresh, unsigned char pictReady,
                        unsigned char canPrint) {
    PageComposerRequest request;
    request.helpFile = entryText(helpFile);
    request.progDir = entryText(progDir);
    request.resultsDir = entryText(resultsDir);
    request.presentDir = entryText(presentDir);
    request.fresh = fresh != 0;
    request.pictReady = pictReady != 0;
    request.canPrint = canPrint != 0;
    runPageComposer(request);
}
