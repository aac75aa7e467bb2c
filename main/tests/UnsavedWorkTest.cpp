// Work that no file holds (an edited matrix, a drive vector typed or not
// saved) is asked about before the program ends or another matrix or vector
// takes its place: "Save data ?" with Yes (the usual save dialog), No and
// Cancel. Driven in a started main window through the scripted UiServices.

#include "main/tests/MainFixture.h"
#include "main/ui/CalculatorPanel.h"
#include "main/ui/DataMenu.h"
#include "main/ui/DriVecMenu.h"
#include "main/ui/ModuleLauncherMenu.h"
#include "main/ui/TNRidVec.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>

namespace tabulo {
namespace {

TextTable sample(int cols, int rows, const QString& first) {
    TextTable t(cols, rows);
    t.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c < cols; ++c)
        t.setCell(c, 0, QStringLiteral("col%1").arg(c));
    for (int r = 1; r < rows; ++r) {
        t.setCell(0, r, QStringLiteral("row%1").arg(r));
        for (int c = 1; c < cols; ++c)
            t.setCell(c, r, QString::number(r * 10 + c));
    }
    t.setCell(1, 1, first);
    return t;
}

void sendKey(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

const QString kEdited = QStringLiteral("42"); // what the data manager typed into cell (1,1)

enum class Answer { Yes, No, Cancel, YesThenCancelledDialog };

const char* answerName(Answer a) {
    switch (a) {
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    case Answer::Cancel:
        return "Cancel";
    case Answer::YesThenCancelledDialog:
        return "Yes, then the save dialog cancelled";
    }
    return "";
}

MsgButton button(Answer a) {
    return a == Answer::No ? No : a == Answer::Cancel ? Cancel : Yes;
}

// Whether the work is given up: No, or Yes with a name chosen.
bool givesUp(Answer a) {
    return a == Answer::No || a == Answer::Yes;
}

class UnsavedWorkTest : public testing::MainFixture {
public:
    using MainFixture::ui;
    void SetUp() override {
        MainFixture::SetUp();
        makeCompletePackage();
        storeRoots();
        root.mkdir(QStringLiteral("pkg/Data/F0"));
        fileA = writeMatrix(QStringLiteral("a.dat"), sample(3, 3, QStringLiteral("1.5")));
        fileB = writeMatrix(QStringLiteral("b.dat"), sample(4, 2, QStringLiteral("7.5")));
    }

    QString data(const QString& name) const { return pkg() + QStringLiteral("Data/") + name; }
    QString writeMatrix(const QString& name, const TextTable& t) {
        const QString path = data(name);
        EXPECT_TRUE(WriteMatrixFile(path, t, path));
        return path;
    }

    // A main window with the Data and DriVec menus and the calculator; the
    // data manager types kEdited into cell (1,1) while `editing` is set.
    void startMain() {
        ui.messages.clear();
        ui.saveAnswers.clear();
        ui.openAnswers.clear();
        ui.messageAnswers.clear();
        main = startedWindow();
        ASSERT_TRUE(main->started());
        DataMenuCalls calls;
        calls.editData = [this](const ledgerly::EditDataArgs& args, int&, int&) {
            QString name;
            TextTable table;
            if (!GetMatrix(name, args.progDir, table)) return false;
            if (editing) table.setCell(1, 1, kEdited);
            PutMatrix(args.progDir, name, table);
            return editing;
        };
        calls.buildMatrix = [](const QString&, const QString& progDir) {
            PutMatrix(progDir, QStringLiteral("Built"), sample(2, 2, QStringLiteral("3")));
        };
        auto* data = new DataMenu(*main, calls, main.get());
        data->attach(main->menus());
        driVec = installDriVecMenu(*main);
        calculator = new CalculatorPanel(*main);
        main->activate();
        main->show();
    }

    void trigger(const char* id) { main->menus().trigger(QString::fromLatin1(id)); }

    // Open File & Edit with an edit, its "File Save As" cancelled.
    void makeUnsavedMatrix() {
        editing = true;
        ui.openAnswers = {fileA};
        ui.saveAnswers = {QString()};
        trigger("OpenFileEdit1Click");
        editing = false;
        ASSERT_EQ(main->state().matrix.cell(1, 1), kEdited);
        ASSERT_TRUE(main->state().matrixUnsaved);
        ui.messages.clear();
    }

    // DriVec > New, "x" typed and the window closed, its save cancelled.
    void makeUnsavedVector() {
        driVec->setShowWindow([](TNRidVec& w) {
            w.show();
            sendKey(w.StringGrid3(), Qt::Key_X, QStringLiteral("x"));
            w.BitBtn1()->click();
        });
        ui.saveAnswers = {QString()};
        trigger("RVNew1Click");
        ASSERT_EQ(main->state().driveVector.cell(1, 1), QStringLiteral("x"));
        ASSERT_TRUE(driVec->unsaved());
        ui.messages.clear();
    }

    int saveDataQuestions() const {
        int n = 0;
        for (const auto& m : ui.messages)
            if (m.text == QStringLiteral("Save data ?")) {
                EXPECT_EQ(m.caption, QStringLiteral("Confirm"));
                EXPECT_EQ(m.buttons, Yes | No | Cancel);
                ++n;
            }
        return n;
    }

    std::unique_ptr<TNVexa> main;
    DriVecMenu* driVec = nullptr;
    CalculatorPanel* calculator = nullptr;
    bool editing = false;
    QString fileA, fileB;
};

// Every way of ending the program, with nothing, an edited matrix or a drive
// vector unsaved, and every answer to "Save data ?".
TEST_F(UnsavedWorkTest, EveryWayOfEndingAsksAboutUnsavedWorkFirst) {
    enum class Way {
        CloseItem,
        EscInWindow,
        EscInCalculator,
        CloseButton,
        EscInTable,
        EscOnNewData,
        EscOnClose
    };
    const struct {
        Way way;
        const char* name;
        bool inDriveVectorWindow; // Esc while the drive-vector window is open
    } ways[] = {
        {Way::CloseItem, "Close", false},
        {Way::EscInWindow, "Esc in the main window", false},
        {Way::EscInCalculator, "Esc in the calculator's field", false},
        {Way::CloseButton, "the window's close button", false},
        {Way::EscInTable, "Esc in the drive-vector table", true},
        {Way::EscOnNewData, "Esc on NewData", true},
        {Way::EscOnClose, "Esc on the drive-vector window's Close", true},
    };
    enum class Work { Nothing, Matrix, DriveVector };
    const struct {
        Work work;
        const char* name;
    } works[] = {{Work::Nothing, "nothing unsaved"},
                 {Work::Matrix, "an edited matrix"},
                 {Work::DriveVector, "a drive vector"}};

    int caseNumber = 0;
    for (const auto& way : ways) {
        for (const auto& work : works) {
            for (const Answer answer :
                 {Answer::Yes, Answer::No, Answer::Cancel, Answer::YesThenCancelledDialog}) {
                if (work.work == Work::Nothing && answer != Answer::Yes) continue; // nothing is asked
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(QString::fromLatin1(way.name), QString::fromLatin1(work.name),
                                      QString::fromLatin1(answerName(answer)))
                                 .toStdString());
                startMain();
                if (work.work == Work::Matrix) makeUnsavedMatrix();
                // In the drive-vector window the vector is the one being typed.
                if (work.work == Work::DriveVector && !way.inDriveVectorWindow) makeUnsavedVector();

                const QString saved = work.work == Work::Matrix
                                          ? data(QStringLiteral("saved%1.dat").arg(++caseNumber))
                                          : data(QStringLiteral("saved%1.riv").arg(++caseNumber));
                if (work.work != Work::Nothing) {
                    ui.messageAnswers = {button(answer)};
                    if (answer == Answer::Yes) ui.saveAnswers = {saved};
                    if (answer == Answer::YesThenCancelledDialog) ui.saveAnswers = {QString()};
                }
                const bool ends = work.work == Work::Nothing || givesUp(answer);

                switch (way.way) {
                case Way::CloseItem:
                    trigger("Exit1Click");
                    break;
                case Way::EscInWindow:
                    sendKey(main.get(), Qt::Key_Escape);
                    break;
                case Way::EscInCalculator:
                    calculator->showCalculator();
                    sendKey(calculator->display(), Qt::Key_Escape);
                    break;
                case Way::CloseButton:
                    main->windowHandle()->close();
                    break;
                case Way::EscInTable:
                case Way::EscOnNewData:
                case Way::EscOnClose: {
                    bool keptWhileOpen = false;
                    driVec->setShowWindow([&](TNRidVec& w) {
                        w.show();
                        if (work.work == Work::DriveVector)
                            sendKey(w.StringGrid3(), Qt::Key_X, QStringLiteral("x"));
                        QWidget* target = way.way == Way::EscInTable ? static_cast<QWidget*>(w.StringGrid3())
                                          : way.way == Way::EscOnNewData ? w.Button1()
                                                                         : w.BitBtn1();
                        sendKey(target, Qt::Key_Escape);
                        keptWhileOpen = w.isVisible();
                        if (keptWhileOpen) {
                            // The typing goes on where it stopped.
                            if (work.work == Work::DriveVector) {
                                EXPECT_EQ(w.editor().character(1), "x");
                            }
                            EXPECT_FALSE(w.endRequested());
                            ui.messageAnswers.clear();
                            ui.saveAnswers = {QString()}; // "New Drive Vector Save As" after the close
                            w.BitBtn1()->click();
                        }
                    });
                    trigger("RVNew1Click");
                    EXPECT_EQ(keptWhileOpen, !ends);
                    break;
                }
                }

                EXPECT_EQ(saveDataQuestions(), work.work == Work::Nothing ? 0 : 1);
                EXPECT_EQ(main->isVisible(), !ends);
                if (answer == Answer::Yes && work.work == Work::Matrix) {
                    TextTable read, lines;
                    ASSERT_TRUE(ReadMatrixFile(saved, read, lines).ok);
                    EXPECT_EQ(read.cell(1, 1), kEdited);
                    EXPECT_EQ(ui.saveRequests.back().title, QStringLiteral("File Save As"));
                }
                if (answer == Answer::Yes && work.work == Work::DriveVector) {
                    TextTable read(2, 2);
                    ASSERT_TRUE(ReadDriveVectorFile(saved, read).ok);
                    EXPECT_EQ(read.cell(1, 1), QStringLiteral("x"));
                    EXPECT_EQ(ui.saveRequests.back().title, way.inDriveVectorWindow
                                                                ? QStringLiteral("New Drive Vector Save As")
                                                                : QStringLiteral("Drive Vector Save As"));
                }
                if (!ends && work.work == Work::Matrix) {
                    EXPECT_EQ(main->state().matrix.cell(1, 1), kEdited);
                    EXPECT_TRUE(main->state().matrixUnsaved);
                }
                main.reset();
            }
        }
    }
}

// Both unsaved: one question, and Yes saves both before the program ends;
// a saved matrix and vector end it at once.
TEST_F(UnsavedWorkTest, OneQuestionForAllUnsavedWorkAndNoneOnceSaved) {
    startMain();
    makeUnsavedMatrix();
    makeUnsavedVector();
    const QString matrix = data(QStringLiteral("both.dat"));
    const QString vector = data(QStringLiteral("both.riv"));
    ui.messageAnswers = {Yes};
    ui.saveAnswers = {matrix, QString()};
    trigger("Exit1Click");
    EXPECT_EQ(saveDataQuestions(), 1);
    EXPECT_TRUE(main->isVisible()) << "the vector's dialog was cancelled";
    EXPECT_FALSE(main->state().matrixUnsaved) << "the matrix was saved before";

    ui.messages.clear();
    ui.messageAnswers = {Yes};
    ui.saveAnswers = {vector};
    trigger("Exit1Click");
    EXPECT_EQ(saveDataQuestions(), 1);
    EXPECT_FALSE(main->isVisible());

    // Read back, both count as saved: nothing is asked.
    startMain();
    ui.openAnswers = {matrix};
    trigger("Open1Click");
    ui.openAnswers = {vector};
    trigger("RVOpen1Click");
    trigger("Exit1Click");
    EXPECT_EQ(saveDataQuestions(), 0);
    EXPECT_FALSE(main->isVisible());
}

// An incomplete vector cannot be saved: Yes says why and ends nothing.
TEST_F(UnsavedWorkTest, AnIncompleteVectorIsRefusedAndTheProgramStays) {
    startMain();
    ui.openAnswers = {fileA};
    driVec->setShowWindow([](TNRidVec& w) {
        w.show();
        w.Button1Click(); // NewData: a row per column of a.dat
        sendKey(w.StringGrid3(), Qt::Key_X, QStringLiteral("x"));
        w.BitBtn1()->click();
    });
    driVec->RVEditClick();
    ASSERT_TRUE(driVec->unsaved());
    ui.messages.clear();
    ui.messageAnswers = {Yes};
    trigger("Exit1Click");
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("Save data ?"), QStringLiteral("Error in drive vector")}));
    EXPECT_TRUE(main->isVisible());
    ui.messageAnswers = {No};
    trigger("Exit1Click");
    EXPECT_FALSE(main->isVisible());
}

// Every action that puts another matrix in place of an edited one asks
// first; Yes saves the edited one through "File Save As", Cancel (or a
// cancelled save) keeps it.
TEST_F(UnsavedWorkTest, ReplacingAnEditedMatrixAsksFirst) {
    // A module whose window hands back b.dat when it closes.
    static QString moduleProgDir;
    static TextTable moduleMatrix;
    static QString moduleName;
    const Std8Entry module = [](const char*, const char*, const char*, const char*, const char*, int*, int*,
                                unsigned char) { PutMatrix(moduleProgDir, moduleName, moduleMatrix); };
    moduleProgDir = pkg();
    moduleName = fileB;
    TextTable readB, lines;
    ASSERT_TRUE(ReadMatrixFile(fileB, readB, lines).ok);
    moduleMatrix = readB;

    const struct {
        const char* name;
        std::function<void(UnsavedWorkTest&)> act;
        QString cell; // cell (1,1) of the matrix that takes the place
        bool unsavedAfter;
    } actions[] = {
        {"Open File",
         [](UnsavedWorkTest& t) {
             t.ui.openAnswers.push_back(t.fileB);
             t.trigger("Open1Click");
         },
         QStringLiteral("7.5"), false},
        {"Open File & Edit",
         [](UnsavedWorkTest& t) {
             t.ui.openAnswers.push_back(t.fileB);
             t.trigger("OpenFileEdit1Click");
         },
         QStringLiteral("7.5"), false},
        {"New Data", [](UnsavedWorkTest& t) { t.trigger("New1Click"); }, QString(), false},
        {"BuildMat", [](UnsavedWorkTest& t) { t.trigger("BuildMat1Click"); }, QStringLiteral("3"), true},
        {"Copy from Clipboard",
         [](UnsavedWorkTest& t) {
             t.ui.clipboard = QStringLiteral("Vexa\tc1\r\nr1\t9\r\n");
             t.ui.saveAnswers.push_back(t.data(QStringLiteral("pasted.dat")));
             t.trigger("CopyformClipboard1Click");
         },
         QStringLiteral("9"), false},
        {"a module's hand-back",
         [module](UnsavedWorkTest& t) {
             EntryPoints points;
             points.PrgMulVyber = module;
             const ModuleLauncher* launcher = findModuleLauncher(QStringLiteral("miningMulRegClick"));
             ASSERT_TRUE(launcher);
             const MainConfig& c = t.main->config();
             int row = 1, col = 1;
             runModuleLauncher(*launcher, points, {c.helpFile, c.progDir, c.folders, c.helpKind, false}, row,
                               col, mainWindowLauncherHost(*t.main));
         },
         QStringLiteral("7.5"), false},
    };
    int caseNumber = 0;
    for (const auto& action : actions) {
        for (const Answer answer :
             {Answer::Yes, Answer::No, Answer::Cancel, Answer::YesThenCancelledDialog}) {
            SCOPED_TRACE(std::string(action.name) + ", " + answerName(answer));
            startMain();
            makeUnsavedMatrix();
            const QString saved = data(QStringLiteral("kept%1.dat").arg(++caseNumber));
            ui.messageAnswers = {button(answer)};
            ui.saveAnswers = {answer == Answer::Yes ? saved : QString()};
            if (answer == Answer::No) ui.saveAnswers.clear();
            const std::size_t openDialogs = ui.openRequests.size();
            action.act(*this);
            EXPECT_EQ(saveDataQuestions(), 1);
            if (givesUp(answer)) {
                EXPECT_EQ(main->state().matrix.cell(1, 1), action.cell);
                EXPECT_EQ(main->state().matrixUnsaved, action.unsavedAfter);
            } else {
                EXPECT_EQ(main->state().matrix.cell(1, 1), kEdited);
                EXPECT_EQ(main->state().dataFileName, fileA);
                EXPECT_TRUE(main->state().matrixUnsaved);
                // Asked before the file is chosen: nothing more is shown.
                if (std::string(action.name).rfind("Open", 0) == 0) {
                    EXPECT_EQ(ui.openRequests.size(), openDialogs);
                }
            }
            if (answer == Answer::Yes) {
                TextTable read, l;
                ASSERT_TRUE(ReadMatrixFile(saved, read, l).ok);
                EXPECT_EQ(read.cell(1, 1), kEdited);
            }
            main.reset();
        }
    }
    // With nothing unsaved nothing is asked.
    startMain();
    ui.openAnswers = {fileA};
    trigger("Open1Click");
    ui.openAnswers = {fileB};
    trigger("Open1Click");
    EXPECT_EQ(saveDataQuestions(), 0);
    EXPECT_EQ(main->state().dataFileName, fileB);
}

// A vector typed and not saved is asked about before "New" or "From File"
// replaces it.
TEST_F(UnsavedWorkTest, ReplacingAnUnsavedVectorAsksFirst) {
    const QString riv = data(QStringLiteral("other.riv"));
    TextTable other(2, 3);
    other.setCell(1, 1, QStringLiteral("y"));
    other.setCell(1, 2, QStringLiteral("y"));
    ASSERT_TRUE(WriteDriveVectorFile(riv, other));
    for (const char* item : {"RVOpen1Click", "RVNew1Click"}) {
        SCOPED_TRACE(item);
        startMain();
        makeUnsavedVector();
        ui.messageAnswers = {Cancel};
        ui.openAnswers = {riv};
        trigger(item);
        EXPECT_EQ(saveDataQuestions(), 1);
        EXPECT_EQ(main->state().driveVector.cell(1, 1), QStringLiteral("x"));
        EXPECT_TRUE(ui.openAnswers.size() == 1) << "no dialog after Cancel";
        main.reset();
    }
}

} // namespace
} // namespace tabulo
