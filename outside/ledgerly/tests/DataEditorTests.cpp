// The editor's grid as a user works it: cells, names, rows and columns,
// blocks exchanged with other programs as tab-separated text, the keyboard.

#include "outside/ledgerly/DataEditorWindow.h"
#include "outside/ledgerly/MatrixTableView.h"
#include "outside/ledgerly/TableOps.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <gtest/gtest.h>

// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace tabulo;
using namespace tabulo::ledgerly;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Cells "r.c" (body from 1), names "Rr" and "Cc".
TextTable grid(int cols, int rows) {
    TextTable t(cols, rows);
    t.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c < cols; ++c)
        t.setCell(c, 0, QStringLiteral("C%1").arg(c));
    for (int r = 1; r < rows; ++r) {
        t.setCell(0, r, QStringLiteral("R%1").arg(r));
        for (int c = 1; c < cols; ++c)
            t.setCell(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    return t;
}

// Every row of the table, cells joined by "|", for compact comparisons.
QStringList rowsOf(const TextTable& t) {
    QStringList rows;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.colCount(); ++c)
            cells << t.cell(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

DataEditorWindow* editor(const TextTable& t, bool canPrint = false) {
    DataEditorSetup setup;
    setup.canPrint = canPrint;
    return new DataEditorWindow(t, QStringLiteral("New"), 1, 1, setup);
}

void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent ev(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &ev);
}

} // namespace

TEST(TableOps, InsertAndRemoveKeepNamesWithTheirCells) {
    TextTable t = grid(3, 3);
    insertRows(t, 2, 1);
    EXPECT_EQ(rowsOf(t), (QStringList{"Vexa|C1|C2", "R1|1.1|1.2", "||", "R2|2.1|2.2"}));
    insertColumns(t, 1, 2);
    EXPECT_EQ(rowsOf(t), (QStringList{"Vexa|||C1|C2", "R1|||1.1|1.2", "||||", "R2|||2.1|2.2"}));
    removeColumns(t, 1, 2);
    removeRows(t, 2, 1);
    EXPECT_TRUE(t == grid(3, 3));
    removeRows(t, 2, 99); // clipped to the table
    EXPECT_EQ(rowsOf(t), (QStringList{"Vexa|C1|C2", "R1|1.1|1.2"}));
    insertRows(t, 2, 1); // append
    EXPECT_EQ(t.rowCount(), 3);
}

TEST(TableOps, ParsesBlocksFromOtherPrograms) {
    struct Case {
        QString text;
        std::vector<QStringList> block;
    };
    const Case cases[] = {
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\rc\td\r", {{"a", "b"}, {"c", "d"}}},
        {"a\t\r\n\tb\r\n", {{"a", ""}, {"", "b"}}},
        {"a\r\nb\tc\td\r\n", {{"a", "", ""}, {"b", "c", "d"}}},
        {"x", {{"x"}}},
        {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseBlockText(c.text), c.block) << c.text.toStdString();
}

TEST(TableOps, DecimalCommaBecomesAPointOnlyInNumbers) {
    const std::pair<QString, QString> cases[] = {
        {"1,5", "1.5"}, {"-0,25", "-0.25"}, {"+3,0E-2", "+3.0E-2"}, {",5", ".5"},
        {"1.5", "1.5"}, {"a,b", "a,b"},     {"1,2,3", "1,2,3"},     {"1,000.5", "1,000.5"},
        {",", ","},     {"in,f", "in,f"},   {"12, 5", "12, 5"},     {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(decimalCommaToPoint(in), out) << in.toStdString();
}

TEST(DataEditor, CopyAndPasteRectangularBlocks) {
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(4, 4)));
    w->selectRect(1, 1, 2, 2);
    ASSERT_TRUE(w->copySelection());
    EXPECT_EQ(ui.clipboard, QStringLiteral("2.2\t2.3\r\n3.2\t3.3\r\n"));
    ASSERT_TRUE(w->copySelection(true));
    EXPECT_EQ(ui.clipboard, QStringLiteral("\tC2\tC3\r\nR2\t2.2\t2.3\r\nR3\t3.2\t3.3\r\n"));

    // A block from a spreadsheet with a decimal comma, pasted at (0,0).
    ui.clipboard = QStringLiteral("1,5\tx\n7\t8\n");
    w->setCurrentCell(0, 0);
    ASSERT_TRUE(w->paste());
    EXPECT_EQ(rowsOf(w->table()),
              (QStringList{"Vexa|C1|C2|C3", "R1|1.5|x|1.3", "R2|7|8|2.3", "R3|3.1|3.2|3.3"}));
    EXPECT_TRUE(w->isChanged());
}

TEST(DataEditor, PasteBeyondTheEdgeGrowsTheMatrix) {
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(3, 3)));
    ui.clipboard = QStringLiteral("a\tb\tc\r\nd\te\tf\r\n");
    w->setCurrentCell(1, 1);
    ASSERT_TRUE(w->paste());
    EXPECT_EQ(rowsOf(w->table()), (QStringList{"Vexa|C1|C2||", "R1|1.1|1.2||", "R2|2.1|a|b|c", "||d|e|f"}));
    EXPECT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(w->model()->columnCount(), 4);
}

TEST(DataEditor, OneCopiedCellFillsTheSelection) {
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(4, 3)));
    ui.clipboard = QStringLiteral("0\r\n");
    w->selectRect(0, 1, 2, 2);
    ASSERT_TRUE(w->paste());
    EXPECT_EQ(rowsOf(w->table()), (QStringList{"Vexa|C1|C2|C3", "R1|1.1|0|0", "R2|2.1|0|0"}));
}

TEST(DataEditor, EmptyClipboardIsReportedAndChangesNothing) {
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(3, 3)));
    ui.clipboard.clear();
    EXPECT_FALSE(w->paste());
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("No data in Clipboard")});
    EXPECT_FALSE(w->isChanged());
}

TEST(DataEditor, RowsColumnsNamesAndUndo) {
    ScriptedUiServices ui;
    const TextTable start = grid(3, 3);
    std::unique_ptr<DataEditorWindow> w(editor(start));
    w->selectRect(1, 0, 1, 1);
    w->insertRowsAtSelection();
    w->selectRect(0, 1, 1, 1);
    w->deleteSelectedColumns();
    ui.inputAnswers = {QStringLiteral("Mass"), std::nullopt};
    EXPECT_TRUE(w->renameColumn(0));
    EXPECT_FALSE(w->renameColumn(0)); // cancelled: nothing changes
    ui.inputAnswers = {QStringLiteral("Sample 2")};
    EXPECT_TRUE(w->renameRow(1));
    EXPECT_EQ(rowsOf(w->table()), (QStringList{"Vexa|Mass", "R1|1.1", "Sample 2|", "R2|2.1"}));
    EXPECT_TRUE(w->isChanged());

    while (w->undo()) {
    }
    EXPECT_TRUE(w->table() == start);
    EXPECT_FALSE(w->isChanged());
}

TEST(DataEditor, TransposeSwapsNamesWithTheCells) {
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(3, 2)));
    w->transposeMatrix();
    EXPECT_EQ(rowsOf(w->table()), (QStringList{"Vexa|R1", "C1|1.1", "C2|1.2"}));
}

TEST(DataEditor, KeyboardEnterMovesDownAndDeleteClears) {
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(3, 4)));
    w->setCurrentCell(0, 1);
    press(w->view(), Qt::Key_Return);
    EXPECT_EQ(w->view()->currentIndex().row(), 1);
    press(w->view(), Qt::Key_Return);
    press(w->view(), Qt::Key_Return); // stays on the last row
    EXPECT_EQ(w->view()->currentIndex().row(), 2);
    EXPECT_EQ(w->result(), 0); // Enter never closed the dialog

    w->selectRect(0, 0, 2, 1);
    press(w->view(), Qt::Key_Delete);
    EXPECT_EQ(rowsOf(w->table()), (QStringList{"Vexa|C1|C2", "R1||1.2", "R2||2.2", "R3|3.1|3.2"}));
}

TEST(DataEditor, ClosingWithChangesAsksFirst) {
    struct Case {
        MsgButton answer;
        int finished; // -1: the window stays open
    };
    for (const Case c : {Case{Cancel, -1}, Case{No, QDialog::Rejected}, Case{Yes, QDialog::Accepted}}) {
        ScriptedUiServices ui;
        std::unique_ptr<DataEditorWindow> w(editor(grid(3, 3)));
        int finished = -1;
        QObject::connect(w.get(), &QDialog::finished, [&](int r) { finished = r; });
        w->model()->setData(w->model()->index(0, 0), QStringLiteral("x"));
        ui.messageAnswers = {c.answer};
        w->reject();
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(ui.messages.size(), 1u);
    }
    // Without changes the window closes without a question.
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(3, 3)));
    w->reject();
    EXPECT_TRUE(ui.messages.empty());
}

TEST(DataEditor, PrintsTheMatrixWhenPrintingIsAllowed) {
    ScriptedUiServices ui;
    TempRoot root;
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir(QStringLiteral("prints"));
    std::unique_ptr<DataEditorWindow> noPrint(editor(grid(3, 3), false));
    EXPECT_FALSE(noPrint->printMatrix());
    std::unique_ptr<DataEditorWindow> w(editor(grid(30, 80), true));
    EXPECT_TRUE(w->printMatrix());
    EXPECT_EQ(QDir(ui.printFolder).entryList({QStringLiteral("*.pdf")}).size(), 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(DataEditor, ListingKeepsEveryColumnInBlocks) {
    const QStringList lines = matrixListing(grid(30, 3), QStringLiteral("m.dat"), 80);
    // 29 columns do not fit 80 characters: several blocks, each listing the rows.
    int firstRows = 0;
    for (const QString& l : lines) {
        if (l.startsWith(QStringLiteral("R1"))) ++firstRows;
        EXPECT_LE(l.size(), 80) << l.toStdString();
    }
    EXPECT_GT(firstRows, 1);
    for (int c = 1; c < 30; ++c)
        EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("1.%1").arg(c))) << c;
}

TEST(DataEditor, AMillionCellsOpenWithoutSizingEveryRow) {
    ScriptedUiServices ui;
    std::unique_ptr<DataEditorWindow> w(editor(grid(1001, 1001)));
    EXPECT_EQ(w->model()->rowCount(), 1000);
    EXPECT_EQ(w->model()->columnCount(), 1000);
    w->setCurrentCell(999, 999);
    EXPECT_EQ(w->model()->data(w->view()->currentIndex()).toString(), QStringLiteral("1000.1000"));
}

TEST(DataEditor, ColumnNamesAreShownWholeFromTheirStart) {
    ScriptedUiServices ui;
    TextTable t = grid(4, 3);
    // Names as files store them, padded to 20 characters, and one wider
    // than a column's default width.
    t.setCell(1, 0, QStringLiteral("SepalLength         "));
    t.setCell(2, 0, QStringLiteral("Width of the petal, mm"));
    std::unique_ptr<DataEditorWindow> w(editor(t));
    const QAbstractItemModel* model = w->model();
    const QHeaderView* header = w->view()->horizontalHeader();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("SepalLength"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::EditRole).toString(),
              QStringLiteral("SepalLength         "));
    EXPECT_TRUE(header->defaultAlignment() & Qt::AlignLeft);
    QFont bold = header->font();
    bold.setBold(true); // the current column's name
    const QFontMetrics metrics(bold);
    auto fits = [&](int column) {
        return header->sectionSize(column) >
               metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
    };
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_TRUE(fits(c)) << c;

    // A longer name widens its column.
    ui.inputAnswers = {QStringLiteral("A name much longer than any column is wide")};
    ASSERT_TRUE(w->renameColumn(2));
    EXPECT_TRUE(fits(2));
}
