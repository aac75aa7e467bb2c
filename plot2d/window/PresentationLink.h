#pragma once
// The presentation as the plot windows call it after "Export and run": the
// picture editor (PresPict) on the exported "IntPresent.prs", then, when the
// user saved the picture there, the page composer (Present). Tests install a
// recording fake in place of the real link:
//
//     struct Recorder : tabulo::plot2d::PresentationLink { ... };
//     Recorder fake;
//     tabulo::plot2d::ScopedPresentationLink use(&fake);

#include <QString>

namespace tabulo::plot2d {

struct PictureEditorCall {
    QString helpFile;
    QString progDir;
    QString presentDir;
    int pictSize = 2244;      // side of "IntPresent.bmp" in pixels
    int pixelFormat = 6;      // 24 bits per pixel
    bool pictExists = true;   // read "IntPresent.prs" first
    bool fromBmpSaved = true; // bitmap objects from the ".bmp" files
};

struct PictureEditorAnswer {
    bool pictExists = false;
    bool fromBmpSaved = false; // the user saved the picture at closing
};

struct PageComposerCall {
    QString helpFile;
    QString progDir;
    QString resultsDir;
    QString presentDir;
    bool fresh = false;
    bool pictReady = true;
    bool canPrint = false;
};

class PresentationLink {
public:
    virtual ~PresentationLink() = default;
    virtual PictureEditorAnswer editPicture(const PictureEditorCall& call) = 0;
    virtual void composePage(const PageComposerCall& call) = 0;
};

// The installed link: the real presentation unless a fake was installed.
PresentationLink& presentationLink();
// Installs `link` (not owned); nullptr restores the real one. Returns the
// previous one.
PresentationLink* installPresentationLink(PresentationLink* link);

// "Export and run" of every exporting window (the 2D plot, the implicit
// curve, the 3D viewer, the shapes window) in two steps around its writing
// of "IntPresent.prs" in ProgDir + "Data/" + PresentDir:
//
// Before the export writes anything: false when the working picture holds
// edits that no package holds and the user keeps it (nothing is written).
bool mayExportOverWorkingPicture(const QString& progDir, const QString& presentDir);
// Once it is written: the replaced picture's bitmap-object files that the
// export does not bring go, then the picture editor runs on the export (its
// bitmap objects from the ".bmp" files when `bitmapsFromBmp`), then, when the
// user saved the picture there, the page composer on that picture.
void editThenCompose(const QString& helpFile, const QString& progDir, const QString& resultsDir,
                     const QString& presentDir, bool canPrint, bool bitmapsFromBmp = true);

class ScopedPresentationLink {
public:
    explicit ScopedPresentationLink(PresentationLink* link) : m_previous(installPresentationLink(link)) {}
    ~ScopedPresentationLink() { installPresentationLink(m_previous); }
    ScopedPresentationLink(const ScopedPresentationLink&) = delete;
    ScopedPresentationLink& operator=(const ScopedPresentationLink&) = delete;

private:
    PresentationLink* m_previous;
};

} // namespace tabulo::plot2d
