#pragma once
// The picture editor as other modules call it: the plot windows, the 3D
// viewer, the shapes window and the page composer write "IntPresent.prs"
// (presentation/core/PictureFile.h) and then ask this service to open the
// editor on it. Tests of those modules install a fake in its place:
//
//     struct FakeEditor : tabulo::presentation::PictureEditorService { ... };
//     FakeEditor fake;
//     tabulo::presentation::ScopedPictureEditorService use(&fake);
//
// The exported entry point PresPict (Folioset.h) calls the same editor.

#include <QString>

namespace tabulo::presentation {

struct PictureEditorRequest {
    QString helpFile;
    QString progDir;          // data root
    QString presentDir;       // the presentation folder under "<data root>/Data/"
    int pictSize = 2244;      // side of "IntPresent.bmp" in pixels
    int pixelFormat = 6;      // 6: 24 bits per pixel
    bool pictExists = true;   // read "IntPresent.prs" first
    bool fromBmpSaved = true; // bitmap objects from the ".bmp" files (else ".jpg")
};

struct PictureEditorResult {
    bool pictExists = false;   // "IntPresent.prs" exists (it was there, or the editor wrote it)
    bool fromBmpSaved = false; // the user saved the picture at closing
};

class PictureEditorService {
public:
    virtual ~PictureEditorService() = default;
    // Runs the editor modally; "IntPresent.bmp" is rewritten at pictSize.
    virtual PictureEditorResult editPicture(const PictureEditorRequest& request) = 0;
};

// The installed editor: the real one unless a fake was installed.
PictureEditorService& pictureEditorService();
// Installs `service` (not owned); nullptr restores the real editor. Returns
// the previous one.
PictureEditorService* installPictureEditorService(PictureEditorService* service);

class ScopedPictureEditorService {
public:
    explicit ScopedPictureEditorService(PictureEditorService* service)
        : m_previous(installPictureEditorService(service)) {}
    ~ScopedPictureEditorService() { installPictureEditorService(m_previous); }
    ScopedPictureEditorService(const ScopedPictureEditorService&) = delete;
    ScopedPictureEditorService& operator=(const ScopedPictureEditorService&) = delete;

private:
    PictureEditorService* m_previous;
};

// The real editor: the window run modally, its answers written back however
// it ends. No exception leaves it.
PictureEditorResult runPictureEditor(const PictureEditorRequest& request);

} // namespace tabulo::presentation
