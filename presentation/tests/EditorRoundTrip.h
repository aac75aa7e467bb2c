#pragma once
// The real picture editor as an exporter opens it (modally, on the exported
// "IntPresent.prs"), driven while it is open:
//   1. what it shows is compared with render_picture's picture of the same
//      files (read over a new picture, drawn at the editor's side);
//   2. an optional edit (placing a bitmap object, ...);
//   3. "A-Save", "A-New", "A-Open": the picture comes back as it was shown;
//   4. it is closed; "Save data ?" is answered by the test's script, and the
//      "IntPresent.bmp" it writes can be compared with `finalReference`,
//      render_picture's final picture of the files it had opened.
// The test arms the driver, then clicks "Export and run".

#include "presentation/render/PictureFiles.h"
#include "presentation/render/PictureRenderer.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ModalCloser.h"

#include <QApplication>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tabulo::presentation::testing {

// render_picture's two drawings of a folder's picture: at the editor's side,
// then at `side`.
struct ReferencePictures {
    QString error;
    QImage shown;
    QImage final;
};

inline ReferencePictures renderReference(const QString& folder, int editorSide, int side) {
    ReferencePictures r;
    LoadedPicture loaded = loadPictureOrNew(folder, editorSide);
    if (!loaded.ok()) {
        r.error = loaded.error;
        return r;
    }
    PictureRenderer renderer;
    renderer.render(loaded.document, loaded.images,
                    RenderSettings{editorSide, editorSide, loaded.drawAxis, false, std::nullopt}, r.shown);
    renderer.render(loaded.document, loaded.images,
                    RenderSettings{side, editorSide, loaded.drawAxis, false, std::nullopt}, r.final);
    return r;
}

// Pixels in which two pictures differ (all of them when their sizes differ).
inline qsizetype differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return qsizetype(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qsizetype n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            n += qRgb(qRed(p[col]), qGreen(p[col]), qBlue(p[col])) !=
                 qRgb(qRed(q[col]), qGreen(q[col]), qBlue(q[col]));
    }
    return n;
}

// Pixels of the picture that are not the background colour.
inline qsizetype pixelsOtherThan(const QImage& image, QRgb background) {
    qsizetype n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    return n;
}

struct EditorRoundTrip {
    bool opened = false;
    int editorSide = 0;
    QString folder;
    ReferencePictures exported; // render_picture of the files the editor opened
    ReferencePictures saved;    // render_picture of the files "A-Save" wrote
    QImage shown;               // the editor's picture once open
    QImage beforeSave;          // the same after the edit
    QImage reopened;            // after "A-Save", "A-New", "A-Open"
    bool axisBeforeSave = false, axisAfterReopen = false;
};

inline bool axisTicked(const TNPres& editor) {
    const auto* box = editor.findChild<QWidget*>(QStringLiteral("CheckBox12"));
    return box && box->property("checked").toBool();
}

// Arms the driver for the next modal window, which must be the editor on
// `folder`, writing "IntPresent.bmp" at `finalSide` when it closes; `edit`
// runs on it after it opened.
inline std::shared_ptr<EditorRoundTrip> driveEditorRoundTrip(const QString& folder, int finalSide = 2244,
                                                             std::function<void(TNPres&)> edit = {}) {
    auto trip = std::make_shared<EditorRoundTrip>();
    trip->folder = folder;
    tabulo::testing::closeNextModalWindow([trip, folder, finalSide, edit](QWidget* w) {
        auto* editor = qobject_cast<TNPres*>(w);
        if (!editor) return;
        trip->opened = true;
        trip->editorSide = editor->editorSide();
        trip->exported = renderReference(folder, editor->editorSide(), finalSide);
        trip->shown = editor->picture().copy();
        if (edit) edit(*editor);
        trip->beforeSave = editor->picture().copy();
        trip->axisBeforeSave = axisTicked(*editor);
        editor->savePictureFile();
        trip->saved = renderReference(folder, editor->editorSide(), finalSide);
        editor->startNewPicture();
        editor->openPictureFile();
        trip->reopened = editor->picture().copy();
        trip->axisAfterReopen = axisTicked(*editor);
    });
    return trip;
}

// What a round trip must show once the exporter's call has returned (the
// editor closed without saving).
inline void expectThePictureCameBack(const EditorRoundTrip& trip) {
    ASSERT_TRUE(trip.opened) << "the editor did not open";
    ASSERT_EQ(trip.exported.error, "");
    ASSERT_EQ(trip.saved.error, "");
    EXPECT_EQ(differingPixels(trip.shown, trip.exported.shown), 0)
        << "the editor does not show what render_picture draws of the exported files";
    EXPECT_EQ(differingPixels(trip.beforeSave, trip.saved.shown), 0)
        << "the saved files do not draw as the editor showed them";
    EXPECT_EQ(differingPixels(trip.reopened, trip.beforeSave), 0)
        << "A-Save, A-New, A-Open changed the picture";
    EXPECT_EQ(trip.axisAfterReopen, trip.axisBeforeSave);
    const QImage final = QImage(trip.folder + QStringLiteral("/IntPresent.bmp"));
    EXPECT_EQ(differingPixels(final, trip.saved.final), 0)
        << "IntPresent.bmp differs from render_picture's final picture";
}

} // namespace tabulo::presentation::testing
