#pragma once
// "Export and run" over a working picture that holds edits no package holds,
// the same for every exporting window (2D plot, implicit curve, 3D viewer,
// shapes window):
//   1. the window exports and the real picture editor opens on the export;
//      two bitmap objects are pasted and placed, "A-Save" writes the picture
//      and its objects' ".bmp" files, and the editor is closed with No to
//      "Save data ?";
//   2. a second export asks before replacing that picture; No writes nothing
//      and opens nothing, the edited picture and its files stay;
//   3. Yes replaces it: the export is written, the editor opens on it, and the
//      edited picture's bitmap-object files that the export does not bring
//      are gone;
//   4. a third export replaces the export without a word.
// The test installs the real presentation for step 1 and passes its window's
// export, the presentation folder and the number of bitmap objects an export
// declares (the 3D viewer's surface is object 1).

#include "plot2d/tests/PresentationRecorder.h"
#include "presentation/core/PictureFile.h"
#include "presentation/core/WorkingPicture.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/ui/TNPres.h"
#include "presentation/ui/WorkingPictureQuestion.h"
#include "shared/testing/ScriptedUiServices.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>

namespace tabulo::presentation::testing {

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pastes a red square as bitmap object `n` and places it in the middle of the
// picture.
inline void placeBitmapObject(TNPres& editor, tabulo::testing::ScriptedUiServices& ui, int n) {
    editor.showBitmapPanel();
    editor.findChild<QSpinBox*>(QStringLiteral("SpinEdit17"))->setValue(n);
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::red);
    ui.clipboardImage = square;
    editor.findChild<QPushButton*>(QStringLiteral("BitBtn9"))->click();
    const QPoint middle = editor.pictRect().center();
    press(editor, middle);
    release(editor, middle);
}

inline void expectExportAsksBeforeReplacingAnEditedPicture(tabulo::testing::ScriptedUiServices& ui,
                                                           const QString& folder, int exportedObjects,
                                                           const std::function<void()>& exportAndRun) {
    const QString prs = folder + QStringLiteral("/") + kPictureFileName;
    const auto object = [&folder](int n) { return folder + QStringLiteral("/IntPresent%1.bmp").arg(n); };
    const int first = exportedObjects + 1, second = exportedObjects + 2;

    // 1. Edited in the real editor, saved there, not packed.
    {
        plot2d::ScopedPresentationLink real{nullptr};
        auto trip = driveEditorRoundTrip(folder, 2244, [&ui, first, second](TNPres& editor) {
            placeBitmapObject(editor, ui, first);
            placeBitmapObject(editor, ui, second);
        });
        ui.messages.clear();
        ui.messageAnswers = {No}; // "Save data ?" at closing: A-Save has written it
        exportAndRun();
        ASSERT_TRUE(trip->opened);
        ASSERT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
    }
    const QByteArray edited = fileBytes(prs);
    ASSERT_TRUE(pictureHoldsUnpackedEdits(folder));
    ASSERT_TRUE(QFile::exists(object(first)));
    ASSERT_TRUE(QFile::exists(object(second)));
    const QByteArray objectBytes = fileBytes(object(second));

    plot2d::testfix::PresentationRecorder recorder;
    plot2d::ScopedPresentationLink fake{&recorder};

    // 2. No keeps the edited picture: nothing written, no editor.
    ui.messages.clear();
    ui.messageAnswers = {No};
    exportAndRun();
    ASSERT_EQ(ui.messageTexts(), QStringList{kReplaceEditedPictureText});
    EXPECT_EQ(ui.messages.front().buttons, Yes | No);
    EXPECT_EQ(fileBytes(prs), edited);
    EXPECT_EQ(fileBytes(object(second)), objectBytes);
    EXPECT_TRUE(recorder.edits.empty());

    // 3. Yes replaces it, the edited picture's objects with it.
    ui.messages.clear();
    ui.messageAnswers = {Yes};
    exportAndRun();
    EXPECT_EQ(ui.messageTexts(), QStringList{kReplaceEditedPictureText});
    EXPECT_NE(fileBytes(prs), edited);
    EXPECT_TRUE(fileBytes(prs).startsWith("From Plot ")) << "the export is the working picture";
    EXPECT_EQ(recorder.edits.size(), 1u);
    for (int n = 1; n <= second; ++n) {
        EXPECT_EQ(QFile::exists(object(n)), n <= exportedObjects) << n;
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/IntPresent%1.jpg").arg(n))) << n;
    }

    // 4. An export is no edit: the next one replaces it at once.
    ui.messages.clear();
    exportAndRun();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(recorder.edits.size(), 2u);
}

} // namespace tabulo::presentation::testing
