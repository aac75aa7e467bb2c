// The digitiser's run layer: coordinate texts, the table of picked points and
// "Save Data" (hand-off and data file), without the window.

#include "digitizer/core/PointTable.h"
#include "digitizer/core/Digitising.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::digitizer;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Three significant digits and an exponent of at least two. 99950 is 9.995E+04: rounding carries
// through every digit, so the exponent goes up and the text is 1.00E+05.
TEST(PointTable, CoordinateTextsMatchFreePascal) {
    // Expected: Free Pascal 3.2.2, FloatToStrF(x, ffExponent, 3, 2) with "."
    // as the decimal separator.
    const std::pair<double, const char*> cases[] = {
        {123.456, "1.23E+02"}, {-0.0045678, "-4.57E-03"}, {0, "0.00E+00"},        {50, "5.00E+01"},
        {-10, "-1.00E+01"},    {99950, "1.00E+05"},       {0.000999, "9.99E-04"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(coordinateText(x), QString::fromLatin1(text)) << x;
}

// Rows named "r<i>"; rows listed in `picked` hold a point.
PointTable tableWith(std::initializer_list<int> picked, std::initializer_list<int> namedOnly = {}) {
    PointTable t;
    // Leaves 500 rows: row 0 for the column names, rows 1 to 499 for points. Column 0 holds a
    // row's name, column 1 its x and column 2 its y.
    t.clearPoints(PointTable::kRowsAfterLoad);
    t.setCell(1, 0, QStringLiteral("Time"));
    t.setCell(2, 0, QStringLiteral("Height"));
    // x is the row number and y ten times that, so a cell's text tells which row it came from even
    // after rows have moved.
    for (int r : picked)
        t.record(r, QStringLiteral("r%1").arg(r), PlotPoint{double(r), 10.0 * r});
    // Only column 0 is filled here; without x and y the row does not count as a point.
    for (int r : namedOnly)
        t.setCell(0, r, QStringLiteral("r%1").arg(r));
    return t;
}

// Starts at row 1 to skip the column names. Blank cells come back as empty strings, so the list
// always has `rows` entries, and none for 0.
QStringList firstColumn(const TextTable& t, int rows) {
    QStringList names;
    for (int r = 1; r <= rows; ++r)
        names << t.cell(0, r);
    return names;
}

TEST(PointTable, RowsMoveAndGoWithoutLosingOrderOrSize) {
    PointTable t = tableWith({1, 2, 3, 4});
    // Rows 3 and 4 move up by one and a blank row fills the end, which keeps the count at 500. The
    // x now in row 2 shows that the values move along with the name.
    t.removeRow(2);
    EXPECT_EQ(firstColumn(t.cells(), 4), (QStringList{"r1", "r3", "r4", ""}));
    EXPECT_EQ(t.rowCount(), 500);
    EXPECT_EQ(t.cell(1, 2), QStringLiteral("3.00E+00"));

    // The row is taken out and put in at the target, while the rows between shift by one. From r1,
    // r3, r4 this gives r4, r1, r3; a swap would give r4, r3, r1.
    t.moveRow(3, 1);
    EXPECT_EQ(firstColumn(t.cells(), 3), (QStringList{"r4", "r1", "r3"}));
    t.moveRow(1, 3);
    EXPECT_EQ(firstColumn(t.cells(), 3), (QStringList{"r1", "r3", "r4"}));

    // The last row: removing it empties it; a pick there makes room below.
    t.record(499, QStringLiteral("last"), PlotPoint{1, 2});
    // Of 500 rows the last index is 499, so row 498 already has one below it and nothing changes.
    // Row 499 has none, so the table grows by 500 rows.
    EXPECT_FALSE(t.ensureRowAfter(498));
    EXPECT_TRUE(t.ensureRowAfter(499));
    EXPECT_EQ(t.rowCount(), 1000);
    EXPECT_EQ(t.cell(0, 499), QStringLiteral("last"));
    t.removeRow(999);
    t.removeRow(0); // the names row is no point row
    EXPECT_EQ(t.cell(1, 0), QStringLiteral("Time"));
    EXPECT_EQ(t.rowCount(), 1000);
}

TEST(PointTable, SavedMatrixKeepsEveryPickedRowInOrder) {
    struct Case {
        PointTable table;
        QStringList rows;
    };
    const Case cases[] = {
        {tableWith({1, 2, 3}, {4}), {"r1", "r2", "r3"}}, // a named row without a point is left out
        {tableWith({1, 3}), {"r1", "r3"}},               // a gap loses nothing below it
        {tableWith({}), {}},
    };
    for (const Case& c : cases) {
        const TextTable saved = c.table.savedMatrix();
        EXPECT_EQ(saved.colCount(), 3);
        // One row more than there are points, for the column names in row 0. Without points that
        // row still stands alone.
        EXPECT_EQ(saved.rowCount(), c.rows.size() + 1);
        EXPECT_EQ(saved.cell(0, 0), QString());
        EXPECT_EQ(saved.cell(1, 0), QStringLiteral("Time"));
        EXPECT_EQ(firstColumn(saved, saved.rowCount() - 1), c.rows);
    }
    // A blank x is no point.
    PointTable blanks = tableWith({1, 2});
    blanks.setCell(1, 2, QStringLiteral("   "));
    // Row 2 drops out although its name and y are still there; the names row and r1 remain.
    EXPECT_EQ(blanks.savedMatrix().rowCount(), 2);
}

class SaveTest : public ::testing::Test {
protected:
    ScriptedUiServices ui;
    TempRoot root;
    // Must stay declared after root: members are initialised in the order of declaration, and this
    // one reads root's path.
    QString progDir = root.path() + QLatin1Char('/');
    // Cleared before and after each test, so that GetMatrix can only find what the test itself
    // handed over.
    void SetUp() override { ClearHandoff(progDir); }
    void TearDown() override { ClearHandoff(progDir); }
};

TEST_F(SaveTest, WritesTheDataFileAndHandsTheSameMatrixOver) {
    PointTable t = tableWith({1, 3}, {4});
    t.setCell(0, 1, QStringLiteral("a row name of more than twenty characters"));
    t.setCell(1, 3, QStringLiteral("1,25E+01")); // edited in the grid with a comma
    const QString path = root.path(QStringLiteral("picked.DAT"));
    const SaveResult r = saveDigitisedData(progDir, path, t);
    EXPECT_TRUE(r.written);
    EXPECT_TRUE(r.error.isEmpty());

    // After the path come two counts, both 2 here, so this case does not tell which is which. Then
    // the file goes column by column: a name padded to 20 characters and its values, each 10 wide
    // and closed by "#". The row names come last, cut or padded to 20. The comma typed into the
    // grid is written as a point.
    const QByteArray expected = path.toUtf8() + "\r\n2\r\n2\r\n"
                                                "Time                \r\n"
                                                "  1.00E+00#\r\n"
                                                "  1.25E+01#\r\n"
                                                "Height              \r\n"
                                                "  1.00E+01#\r\n"
                                                "  3.00E+01#\r\n"
                                                "a row name of more t#\r\n"
                                                "r3                  #\r\n";
    EXPECT_EQ(root.readBytes(QStringLiteral("picked.DAT")), expected);

    QString name;
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(name, path);
    EXPECT_EQ(back.colCount(), 3);
    EXPECT_EQ(back.rowCount(), 3);
    // The hand-off keeps the comma as typed, unlike the file. Table row 3 is row 2 here because
    // the gap at row 2 is closed.
    EXPECT_EQ(back.cell(1, 2).trimmed(), QStringLiteral("1,25E+01"));
    EXPECT_EQ(back.cell(0, 2).trimmed(), QStringLiteral("r3"));
}

TEST_F(SaveTest, OtherNamesAreHandedOverWithoutAFile) {
    const PointTable t = tableWith({1});
    // Only a ".dat" at the very end of the path counts, not one in the middle of the name or in a
    // folder's name.
    for (const QString& file :
         {QStringLiteral("picked.txt"), QStringLiteral("picked.dat.txt"), QStringLiteral("x.dat/picked")}) {
        const SaveResult r = saveDigitisedData(progDir, root.path(file), t);
        EXPECT_FALSE(r.written) << file.toStdString();
        EXPECT_TRUE(r.handedOver);
        EXPECT_EQ(r.notice, root.path(file) + kHandedOverNoFileText);
        EXPECT_FALSE(QFile::exists(root.path(file))) << file.toStdString();
        QString name;
        TextTable back;
        EXPECT_TRUE(GetMatrix(name, progDir, back));
        // The hand-off is not cleared between passes, so the name proves that this pass replaced
        // the matrix of the one before.
        EXPECT_EQ(name, root.path(file));
    }
}

TEST_F(SaveTest, ATableWithoutACompletePointHandsNothingOverAndWritesNothing) {
    PointTable t = tableWith({});
    // Neither row is complete: row 1 has just a name, row 2 just an x.
    t.setCell(0, 1, QStringLiteral("named only"));
    t.setCell(1, 2, QStringLiteral("1.00E+00")); // x without y
    const QString path = root.path(QStringLiteral("empty.dat"));
    const SaveResult r = saveDigitisedData(progDir, path, t);
    EXPECT_EQ(r.error, kNothingToSaveText);
    EXPECT_FALSE(r.handedOver);
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(QFile::exists(path));
    QString name;
    TextTable back;
    EXPECT_FALSE(GetMatrix(name, progDir, back));
}

TEST_F(SaveTest, LineBreaksOfThePathStayOutOfTheTitleAndAFailedWriteIsReported) {
    const PointTable t = tableWith({1});
    const QString odd = root.path(QStringLiteral("two\nlines.dat"));
    const SaveResult r = saveDigitisedData(progDir, odd, t);
    ASSERT_TRUE(r.written);
    QFile f(odd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file on disk keeps the line break in its name, but the title line drops it. Otherwise
    // the title would take up two lines and push the counts down by one.
    EXPECT_EQ(f.readLine(), root.path(QStringLiteral("twolines.dat")).toUtf8() + "\r\n");

    // A folder that does not exist: the hand-off happened, the error says so.
    const QString missing = root.path(QStringLiteral("no/such/folder/p.dat"));
    const SaveResult failed = saveDigitisedData(progDir, missing, t);
    EXPECT_FALSE(failed.written);
    EXPECT_FALSE(failed.error.isEmpty());
    QString name;
    TextTable back;
    EXPECT_TRUE(GetMatrix(name, progDir, back));
    // The name tells this hand-off from the earlier successful one, which was not cleared.
    EXPECT_EQ(name, missing);
}

TEST(ConvertPixel, BadBoxesAndCoincidingMarksGiveTheirMessages) {
    const AxisMarks marks{41, 371, 41, 371};
    // Pixel 206 is halfway between the marks, (206 - 41) / (371 - 41) = 0.5, so x is 50 on a scale
    // of 0 to 100. Pixel 41 lies on a y mark and takes that mark's value, 100. Blanks around a
    // number and the form "1e2" are accepted.
    const PixelConversion ok = convertPixel(206, 41, marks, {" 100 ", "0", "0", "1e2"});
    ASSERT_TRUE(ok.point);
    EXPECT_DOUBLE_EQ(ok.point->x, 50);
    EXPECT_DOUBLE_EQ(ok.point->y, 100);

    // A decimal comma is refused in a value box, although one in a table cell is saved as a point.
    // The message quotes the text of the box.
    const PixelConversion comma = convertPixel(206, 41, marks, {"100", "0", "0,5", "100"});
    EXPECT_FALSE(comma.point);
    EXPECT_EQ(comma.error, QStringLiteral("'0,5' is not a valid floating point value"));

    // Both marks of one axis are at pixel 80, which leaves a span of 0 and no scale. The other
    // axis is usable, yet no point is returned.
    const PixelConversion same = convertPixel(206, 41, AxisMarks{41, 371, 80, 80}, {"100", "0", "0", "100"});
    EXPECT_FALSE(same.point);
    EXPECT_EQ(same.error, QStringLiteral("Axis marks coincide"));
}

} // namespace
