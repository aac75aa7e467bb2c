// A picture comes back in the editor as it was made: pictures with bitmap
// objects and without their axis (the 3D viewer's), a bitmap placed on a
// plot's export and saved, new and opened again, the grids' headings after
// every read, and the inserted Y marks of a plot's export. The real editor
// window, driven through the scripted UiServices; pictures are compared
// pixel for pixel with render_picture's drawing of the same files.
#include "presentation/core/PictureFile.h"
#include "presentation/tests/EditorFixture.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/tests/PictureFixtures.h"
#include "presentation/ui/BitmapPanel.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/PointsPanel.h"
#include "presentation/ui/TNPres.h"

#include "shared/core/TextFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImageReader>
#include <QPushButton>
#include <QSpinBox>

namespace tabulo::presentation {
namespace {

using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;
using namespace presentation::testing;

constexpr int kScreen = 1080; // the editor's picture 777 pixels square
const QRgb kRed = qRgb(255, 0, 0);

void setRow(TextTable& t, int row, const QStringList& cells) {
    if (t.rowCount() <= row) t.setRowCount(row + 1);
    for (int c = 0; c < cells.size(); ++c)
        t.setCell(c, row, cells[c]);
}

struct RoundTrip : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    QString folder;

    RoundTrip() { folder = root.mkdir("Data/Presentation") + "/"; }

    PictureEditorRequest request(bool pictExists, int side = 300) const {
        PictureEditorRequest r = newPictureRequest(root);
        r.pictSize = side;
        r.pictExists = pictExists;
        r.fromBmpSaved = true;
        return r;
    }
    std::unique_ptr<TNPres> editor(bool pictExists) {
        auto w = std::make_unique<TNPres>(request(pictExists), kScreen);
        w->activate();
        return w;
    }

    // The 3D viewer's export.
    void writeSurfacePicture() const {
        ASSERT_EQ(writePictureFile(folder + kPictureFileName, surfacePicture()), "");
        ASSERT_TRUE(surfaceImage(kRed).save(folder + "IntPresent1.bmp", "BMP"));
    }

    // A plot's export: axes 0 to 1000, three points, the bitmap table of 7
    // columns without rows, the inserted-mark counts 0.
    void writePlotPicture() const {
        PictureHeader h;
        h.xMax = h.yMax = 1000;
        h.xInterCount = h.yInterCount = 0;
        const QStringList header = headerLines(h, QStringLiteral("From Plot longley.dat"));
        const TextTable bitmaps(7, 1), functions(kFunctionLineColumns, 1), shapes(kShapeColumns, 1);
        TextTable points(kPointColumns, 5), lines(kLineColumns, 1), texts(kTextColumns, 1);
        for (int r = 1; r <= 3; ++r)
            setRow(points, r,
                   {"p" + QString::number(r), QString::number(250 * r), QString::number(250 * r), "1", "5",
                    "3", "1"});
        ASSERT_EQ(writePictureDescription(folder + kPictureFileName, header,
                                          {bitmaps, points, lines, functions, shapes, texts}),
                  "");
    }

    QImage finalPicture() const { return QImageReader(folder + kPictureBitmapFileName).read(); }
    static QPoint centreOf(const TNPres& w) { return w.pictRect().topLeft() + QPoint(388, 388); }
};

TEST_F(RoundTrip, APictureWithoutItsAxisShowsItsBitmapWhereverItIsOpened) {
    writeSurfacePicture();
    const ReferencePictures reference = renderReference(folder, 777, 300);
    ASSERT_EQ(reference.error, "");
    ASSERT_EQ(reference.shown.pixel(388, 388), kRed);

    // Opened by the exporter's call, and by "A-Open" over a new picture
    // (Presentation, New, CreatePict, A-Open).
    for (const bool atActivation : {true, false}) {
        SCOPED_TRACE(atActivation);
        auto w = editor(atActivation);
        if (!atActivation) w->openPictureFile();
        EXPECT_EQ(differingPixels(w->picture(), reference.shown), 0);
        EXPECT_FALSE(w->findChild<QCheckBox*>("CheckBox12")->isChecked());
        ui.messageAnswers.push_back(MsgButton::No);
        w->reject();
        EXPECT_EQ(differingPixels(finalPicture(), reference.final), 0);
        EXPECT_EQ(finalPicture().pixel(150, 150), kRed);
    }
    EXPECT_EQ(ui.messageTexts(), (QStringList{"Save data ?", "Save data ?"}));
}

TEST_F(RoundTrip, ABitmapPlacedOnAPlotComesBackWithItsAxisAfterSaveNewOpen) {
    writePlotPicture();
    const QString image = root.path("photo.bmp");
    ASSERT_TRUE(solid(200, 200, kRed).save(image, "BMP"));
    auto w = editor(true);
    const QImage shown = w->picture().copy();
    EXPECT_EQ(differingPixels(shown, renderReference(folder, 777, 300).shown), 0);

    // BitMaps, Open an image, place it in the middle.
    w->showBitmapPanel();
    ui.openAnswers.push_back(image);
    w->findChild<QPushButton*>("BitBtn10")->click();
    press(*w, centreOf(*w));
    release(*w, centreOf(*w));
    ASSERT_EQ(w->document().header.bitmapCount, 1);
    EXPECT_EQ(w->picture().pixel(388, 388), kRed);
    const QImage placed = w->picture().copy();

    ASSERT_TRUE(w->savePictureFile());
    // Every row of the bitmap table as written carries its 17 cells, "Axis"
    // among them.
    const PictureReadResult written = readPictureDescription(folder + kPictureFileName, PictureHeader());
    ASSERT_TRUE(written.ok());
    const TextTable& bitmaps = written.document.table(PictureTable::Bitmaps);
    ASSERT_GE(bitmaps.rowCount(), 2);
    for (int r = 1; r < bitmaps.rowCount(); ++r)
        EXPECT_EQ(bitmaps.cell(16, r), "True") << r;

    w->startNewPicture();
    w->openPictureFile();
    EXPECT_TRUE(w->findChild<QCheckBox*>("CheckBox12")->isChecked());
    EXPECT_EQ(differingPixels(w->picture(), placed), 0);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();
    EXPECT_EQ(differingPixels(w->picture(), renderReference(folder, 777, 300).shown), 0);
}

TEST_F(RoundTrip, TheGridsKeepTheirHeadingsAfterEveryRead) {
    writePlotPicture();
    auto w = editor(true);
    const auto headings = [&](const char* when) {
        SCOPED_TRACE(when);
        const PictureDocument& d = w->document();
        EXPECT_EQ(d.table(PictureTable::Points).cell(1, 0), "         x");
        EXPECT_EQ(d.table(PictureTable::Lines).cell(1, 0), "         No.");
        EXPECT_EQ(d.table(PictureTable::Shapes).cell(2, 0), "  Centrum x");
        EXPECT_EQ(d.table(PictureTable::FunctionLines).cell(14, 0), "     Memo");
        EXPECT_EQ(
            w->pointsPanel()->grid()->tableModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            "Name");
    };
    headings("opened by the exporter");
    w->startNewPicture();
    headings("A-New");
    w->openPictureFile();
    headings("A-Open");
}

TEST_F(RoundTrip, InsertedYMarksAfterAPlotsExportTakeTheCountTheSpinShows) {
    writePlotPicture();
    auto w = editor(true);
    EXPECT_EQ(w->findChild<QSpinBox*>("SpinEdit4")->value(), 2);
    const QImage without = w->picture().copy();
    w->findChild<QCheckBox*>("CheckBox2")->click();
    EXPECT_EQ(w->document().header.yInterCount, 2);
    EXPECT_GT(differingPixels(w->picture(), without), 0) << "no inserted marks were drawn";
    w->findChild<QCheckBox*>("CheckBox1")->click();
    EXPECT_EQ(w->document().header.xInterCount, 2);
}

} // namespace
} // namespace tabulo::presentation
