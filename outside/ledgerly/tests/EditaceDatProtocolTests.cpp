// The data-editor call as the program and the modules make it: the caller
// puts a matrix on the hand-off channel, calls the editor, then takes the
// matrix back. These tests drive the editor window instead of a user.

#include "outside/ledgerly/DataEditorWindow.h"
#include "outside/ledgerly/Ledgerly.h"
#include "outside/ledgerly/MatrixBuilderWindow.h"
#include "outside/ledgerly/MatrixTableView.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextHelpers.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::ledgerly;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// A matrix as the program holds it after taking one from the channel: names
// of 20 characters, cells of at most 10, so the hand-off text keeps it exact.
TextTable sampleMatrix(int cols, int rows) {
    TextTable t(cols, rows);
    t.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c < cols; ++c)
        t.setCell(c, 0, PadTo20(QStringLiteral("var") + QString::number(c)));
    for (int r = 1; r < rows; ++r) {
        t.setCell(0, r, PadTo20(QStringLiteral("obj") + QString::number(r)));
        for (int c = 1; c < cols; ++c)
            t.setCell(c, r, QString::number(r * 1000 + c));
    }
    return t;
}

struct ProtocolCase {
    const char* label;
    int cols;
    int rows;
    // The name the caller puts; "%root%" stands for the data root.
    QString name;
    // What the user does in the window; returns whether the window is accepted.
    std::function<bool(DataEditorWindow&)> user;
    // The matrix the caller must get back, from the one it put.
    std::function<TextTable(TextTable)> expected;
    bool modified;
    bool throughWorkingFile;
};

const auto unchanged = [](TextTable t) { return t; };

QString caseName(const ProtocolCase& c, const QString& root) {
    QString n = c.name;
    return n.replace(QStringLiteral("%root%"), root);
}

class EditaceDatProtocol : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(EditaceDatProtocol, HandsBackTheMatrixUnderTheSameName) {
    const ProtocolCase& tc = GetParam();
    ScriptedUiServices ui;
    TempRoot root;
    root.mkdir(QStringLiteral("Data"));
    const QString progDir = root.path() + QLatin1Char('/');
    const QString name = caseName(tc, progDir);
    const TextTable put = sampleMatrix(tc.cols, tc.rows);
    ASSERT_TRUE(PutMatrix(progDir, name, put));

    int pointRow = 2, pointCol = 1;
    const bool modified =
        editData(EditDataArgs{QString(), progDir, QStringLiteral("Results"), QString(), false}, pointRow,
                 pointCol, tc.user);

    EXPECT_EQ(modified, tc.modified);
    EXPECT_EQ(QFile::exists(workingFilePath(progDir)), tc.throughWorkingFile);
    QString back;
    TextTable got;
    ASSERT_TRUE(GetMatrix(back, progDir, got));
    EXPECT_EQ(back, name);
    EXPECT_TRUE(got == tc.expected(put)) << "size " << got.colCount() << " x " << got.rowCount();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditaceDatProtocol,
    ::testing::Values(
        ProtocolCase{"EditAndAccept", 4, 5, QStringLiteral("%root%Data/iris.dat"),
                     [](DataEditorWindow& w) {
                         w.model()->setData(w.model()->index(0, 0), QStringLiteral("42.5"));
                         return true;
                     },
                     [](TextTable t) {
                         t.setCell(1, 1, QStringLiteral("42.5"));
                         return t;
                     },
                     true, false},
        ProtocolCase{"NoChange", 4, 5, QStringLiteral("New"), [](DataEditorWindow&) { return true; },
                     unchanged, false, false},
        ProtocolCase{"EditedBackToTheSame", 4, 5, QStringLiteral("New"),
                     [](DataEditorWindow& w) {
                         const QModelIndex i = w.model()->index(1, 1);
                         const QString old = i.data().toString();
                         w.model()->setData(i, QStringLiteral("7"));
                         w.model()->setData(i, old);
                         return true;
                     },
                     unchanged, false, false},
        ProtocolCase{"CancelHandsBackTheOriginal", 4, 5, QStringLiteral("%root%Data/NumerBank 1"),
                     [](DataEditorWindow& w) {
                         w.model()->setData(w.model()->index(0, 0), QStringLiteral("9"));
                         w.model()->insertRows(0, 2);
                         return false;
                     },
                     unchanged, false, false},
        ProtocolCase{"RenameColumn", 3, 3, QStringLiteral("%root%Data/NumerBank 1"),
                     [](DataEditorWindow& w) {
                         w.model()->setHeaderData(1, Qt::Horizontal, PadTo20(QStringLiteral("weight")));
                         return true;
                     },
                     [](TextTable t) {
                         t.setCell(2, 0, PadTo20(QStringLiteral("weight")));
                         return t;
                     },
                     true, false},
        ProtocolCase{"DeleteRow", 3, 4, QStringLiteral("New"),
                     [](DataEditorWindow& w) {
                         w.model()->removeRows(0, 1);
                         return true;
                     },
                     [](TextTable t) {
                         TextTable out(t.colCount(), t.rowCount() - 1);
                         for (int r = 0; r < out.rowCount(); ++r)
                             for (int c = 0; c < out.colCount(); ++c)
                                 out.setCell(c, r, t.cell(c, r == 0 ? 0 : r + 1));
                         return out;
                     },
                     true, false},
        ProtocolCase{"NameWithEqualsSign", 3, 3, QStringLiteral("%root%Data/a=b.dat"),
                     [](DataEditorWindow&) { return true; }, unchanged, false, false},
        // 10 * 100 * 496 + 40 * 100 = 500000: the working file.
        ProtocolCase{"LargeNoChange", 496, 100, QStringLiteral("%root%Data/big.dat"),
                     [](DataEditorWindow&) { return true; }, unchanged, false, true},
        ProtocolCase{"LargeEditAndAccept", 496, 100, QStringLiteral("%root%Data/big.dat"),
                     [](DataEditorWindow& w) {
                         // A long cell survives the working file uncut.
                         w.model()->setData(w.model()->index(98, 494), QStringLiteral("123456789012345"));
                         return true;
                     },
                     [](TextTable t) {
                         t.setCell(495, 99, QStringLiteral("123456789012345"));
                         return t;
                     },
                     true, true},
        ProtocolCase{"LargeCancel", 496, 100, QStringLiteral("%root%Data/big.dat"),
                     [](DataEditorWindow& w) {
                         w.model()->removeColumns(0, 10);
                         return false;
                     },
                     unchanged, false, true},
        // A name longer than the hand-off text can carry.
        ProtocolCase{"LongName", 3, 3, QStringLiteral("%root%Data/") + QString(300, QLatin1Char('n')),
                     [](DataEditorWindow&) { return true; }, unchanged, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// A name or cell typed longer than the hand-off text's field is cut there
// as the matrix goes back, and the user is told which and to how many
// characters (a large matrix goes through the working file uncut: nothing
// to say).
TEST(EditaceDat, TypedTextsLongerThanTheirFieldsAreNamedWhenTheyGoBack) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    ASSERT_TRUE(PutMatrix(progDir, QStringLiteral("New"), sampleMatrix(3, 3)));
    const QString longName = QStringLiteral("Absorbance at 1200 nm (AU)");
    int row = 1, col = 1;
    EXPECT_TRUE(editData(EditDataArgs{QString(), progDir, QString(), QString(), false}, row, col,
                         [&](DataEditorWindow& w) {
                             w.model()->setHeaderData(0, Qt::Horizontal, longName);
                             w.model()->setData(w.model()->index(1, 1), QStringLiteral("not measured"));
                             return true;
                         }));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Names and cells longer than their fields were shortened as the matrix went back:\n"
                          "column 1 name \"" +
                          longName +
                          "\" to 20 characters\n"
                          "column 2, row 2: \"not measured\" to 10 characters, \"not measur\""});
    QString name;
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(back.cell(1, 0), longName.left(20));
}

TEST(EditaceDat, StartsAtThePointAndWritesTheCurrentCellBack) {
    struct Case {
        int row, col;           // given
        int startRow, startCol; // body cell the editor starts at
    };
    // The body is 4 rows x 3 columns; the point is clipped into it.
    const Case cases[] = {{2, 3, 1, 2}, {1, 1, 0, 0}, {0, -5, 0, 0}, {999, 999, 3, 2}};
    for (const Case& c : cases) {
        ScriptedUiServices ui;
        TempRoot root;
        const QString progDir = root.path() + QLatin1Char('/');
        ASSERT_TRUE(PutMatrix(progDir, QStringLiteral("New"), sampleMatrix(4, 5)));
        int row = c.row, col = c.col;
        editData(EditDataArgs{QString(), progDir, QString(), QString(), false}, row, col,
                 [&](DataEditorWindow& w) {
                     const QModelIndex i = w.view()->currentIndex();
                     EXPECT_EQ(i.row(), c.startRow) << c.row;
                     EXPECT_EQ(i.column(), c.startCol) << c.col;
                     w.setCurrentCell(2, 1);
                     return false;
                 });
        EXPECT_EQ(row, 3);
        EXPECT_EQ(col, 2);
    }
}

TEST(EditaceDat, NothingHandedOverHandsNothingBackUnlessEdited) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    ClearHandoff(progDir);
    int row = 1, col = 1;
    EXPECT_FALSE(editData(EditDataArgs{QString(), progDir, QString(), QString(), false}, row, col,
                          [](DataEditorWindow&) { return true; }));
    EXPECT_FALSE(HandoffChannel::instance().hasText());

    EXPECT_TRUE(editData(EditDataArgs{QString(), progDir, QString(), QString(), false}, row, col,
                         [](DataEditorWindow& w) {
                             w.model()->setData(w.model()->index(0, 0), QStringLiteral("5"));
                             return true;
                         }));
    QString name;
    TextTable got;
    ASSERT_TRUE(GetMatrix(name, progDir, got));
    EXPECT_EQ(got.cell(1, 1), QStringLiteral("5"));
    EXPECT_TRUE(got.hasValidData());
}

// The exported entry point runs the window modally; a timer plays the user.
TEST(EditaceDat, EntryPointRunsModallyAndWritesBackTheReferences) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    const QString name = progDir + QStringLiteral("Data/NumerBank 1");
    const TextTable put = sampleMatrix(3, 4);
    struct Step {
        bool edit;
        bool accept;
        unsigned char modified;
    };
    for (const Step step : {Step{true, true, 1}, Step{false, true, 0}, Step{true, false, 0}}) {
        ASSERT_TRUE(PutMatrix(progDir, name, put));
        // "Keep the changes?" answered No when the window is cancelled after an edit.
        ui.messageAnswers = {No};
        QTimer::singleShot(0, [step] {
            auto* w = qobject_cast<DataEditorWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            if (step.edit) w->model()->setData(w->model()->index(0, 1), QStringLiteral("-1"));
            w->setCurrentCell(1, 0);
            if (step.accept)
                w->accept();
            else
                w->reject();
        });
        int row = 1, col = 1;
        unsigned char modified = 7;
        EditaceDat("", progDir.toUtf8().constData(), "Results", "Present", &row, &col, 0, &modified);
        EXPECT_EQ(modified, step.modified);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(col, 1);
        QString back;
        TextTable got;
        ASSERT_TRUE(GetMatrix(back, progDir, got));
        EXPECT_EQ(back, name);
        EXPECT_EQ(got.cell(2, 1), step.modified ? QStringLiteral("-1") : put.cell(2, 1));
    }
}

TEST(StaveniMatic, BuildsAnEmptyNamedMatrix) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    ASSERT_TRUE(buildMatrix(QString(), progDir, [](MatrixBuilderWindow& w) {
        EXPECT_EQ(w.nameField()->text(), QStringLiteral("New"));
        w.rowsField()->setValue(3);
        w.columnsField()->setValue(2);
        w.columnPrefixField()->setText(QStringLiteral("x"));
        return true;
    }));
    QString name;
    TextTable got;
    ASSERT_TRUE(GetMatrix(name, progDir, got));
    EXPECT_EQ(name, QStringLiteral("New"));
    ASSERT_EQ(got.colCount(), 3);
    ASSERT_EQ(got.rowCount(), 4);
    EXPECT_EQ(got.cell(0, 0), kValidDataMarker);
    EXPECT_EQ(got.cell(1, 0).trimmed(), QStringLiteral("x1"));
    EXPECT_EQ(got.cell(2, 0).trimmed(), QStringLiteral("x2"));
    EXPECT_EQ(got.cell(0, 3).trimmed(), QStringLiteral("3"));
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 3; ++c)
            EXPECT_TRUE(got.cell(c, r).isEmpty());
}

TEST(StaveniMatic, CancelHandsOffNothingNotEvenAStaleMatrix) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    root.mkdir(QStringLiteral("Data"));
    // A module left a large matrix behind that nobody took back.
    ASSERT_TRUE(PutMatrix(progDir, QStringLiteral("stale"), sampleMatrix(496, 100)));
    ASSERT_TRUE(QFile::exists(workingFilePath(progDir)));
    EXPECT_FALSE(buildMatrix(QString(), progDir, [](MatrixBuilderWindow&) { return false; }));
    QString name;
    TextTable got;
    EXPECT_FALSE(GetMatrix(name, progDir, got));
    EXPECT_TRUE(name.isEmpty());
}

TEST(StaveniMatic, RefusesAnEmptyNameAndAHugeSize) {
    ScriptedUiServices ui;
    MatrixBuilderWindow w{QString(), QString()};
    w.nameField()->setText(QStringLiteral("  "));
    EXPECT_FALSE(w.validate());
    w.nameField()->setText(QStringLiteral("Big"));
    w.rowsField()->setValue(1'000'000);
    w.columnsField()->setValue(100);
    EXPECT_FALSE(w.validate());
    w.columnsField()->setValue(10);
    EXPECT_TRUE(w.validate());
    EXPECT_EQ(ui.messages.size(), 2u);
}

} // namespace
