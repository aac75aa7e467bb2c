/*
 * Hands out the picture editor service, either an installed replacement or the real editor, which
 * is created on first use. The real one runs the TNPres window modally through runPictureEditor().
 */
#include "presentation/ui/PictureEditorService.h"

#include "presentation/ui/TNPres.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"

namespace tabulo::presentation {

namespace {

class RealPictureEditor final : public PictureEditorService {
public:
    PictureEditorResult editPicture(const PictureEditorRequest& request) override {
        return runPictureEditor(request);
    }
};

RealPictureEditor& realEditor() {
    static RealPictureEditor editor;
    return editor;
}

PictureEditorService* g_installed = nullptr;

} // namespace

PictureEditorService& pictureEditorService() {
    return g_installed ? *g_installed : realEditor();
}

PictureEditorService* installPictureEditorService(PictureEditorService* service) {
    PictureEditorService* previous = g_installed;
    g_installed = service;
    return previous;
}

PictureEditorResult runPictureEditor(const PictureEditorRequest& request) {
    // Answers as they stood on entry, until the window has its own.
    PictureEditorResult result{request.pictExists, false};
    runModuleEntry("PresPict", [&] {
        HelpFileScope help(request.helpFile);
        TNPres window(request);
        // Declared after the window, so it is destroyed before it and can still read it, also when
        // exec() throws. If the window's constructor throws, this object does not exist yet and
        // the result keeps its entry values.
        struct WriteBack {
            const TNPres& window;
            PictureEditorResult& result;
            ~WriteBack() { result = {window.pictExists(), window.fromBmpSaved()}; }
        } writeBack{window, result};
        window.exec();
    });
    return result;
}

} // namespace tabulo::presentation
