// The "Results  " items in a started main window on a temporary package
// root: the dialogs they ask, the captions they show meanwhile, the copy of
// the results text with its 80-character cut, and the outside programs.

#include "main/ui/ResultsMenu.h"
#include "main/core/DataMenuRules.h"
#include "main/tests/MainFixture.h"
#include "shared/core/TextFile.h"

#include <QFile>
#include <QSettings>

namespace tabulo {
namespace {

// Records the main window's caption whenever a dialog opens; can refuse to
// start programs.
class CaptionRecordingUi : public testing::ScriptedUiServices {
public:
    // Stays null until the fixture has its window; a dialog opened before that is recorded with an
    // empty caption.
    QWidget* window = nullptr;
    QStringList captionsAtDialogs;
    bool startFails = false;

    QString openFileName(const FileDialogRequest& request) override {
        // Recorded before the scripted answer is given, so it is the caption the user would see
        // behind the open dialog, not the one set after it closes.
        record();
        return ScriptedUiServices::openFileName(request);
    }
    QString saveFileName(const FileDialogRequest& request) override {
        record();
        return ScriptedUiServices::saveFileName(request);
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        // The base call is made for its recording and its result is dropped. A start that is made
        // to fail therefore still appears in startedPrograms.
        ScriptedUiServices::startProgram(program, arguments);
        return !startFails;
    }

private:
    void record() { captionsAtDialogs << (window ? window->windowTitle() : QString()); }
};

// Starts a real main window with the results menu attached, but replaces the report window and the
// printout by callbacks that note the file. Tests call startMain themselves because the printer
// has to be decided before the window starts.
class ResultsMenuTest : public testing::MainFixture {
protected:
    void startMain(bool printer = false) {
        // Set before the window starts, since the print item is enabled or disabled according to
        // it.
        rec.hasPrinter = printer;
        makeCompletePackage();
        storeRoots();
        root.mkdir(QStringLiteral("pkg/Data/F0"));
        main = startedWindow();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(main->started());
        rec.window = main.get();
        ResultsMenuCalls calls;
        // The callbacks keep the file name alone and hold a pointer to the fixture, so a trigger
        // opens no report and the lists show how often and for which file one was asked.
        calls.showReport = [this](const QString&, const QString&, const QString& f) { shown << f; };
        calls.printReport = [this](const QString&, const QString&, const QString& f) { printed << f; };
        menu = new ResultsMenu(*main, calls, main.get());
        menu->attach(main->menus());
        main->activate();
        // A caption no results item sets. It lets the tests tell an item that leaves the caption
        // alone from one that empties it.
        main->setCaption(QStringLiteral("Tabulo, File: x"));
    }
    void trigger(const char* id) { main->menus().trigger(QString::fromLatin1(id)); }
    // Without a name this gives the folder itself with its trailing slash, which is the form the
    // dialogs expect as their folder.
    QString results(const QString& name = QString()) const {
        return pkg() + QStringLiteral("Data/F0/") + name;
    }

    CaptionRecordingUi rec; // installed over the fixture's
    // Declared after rec, so it is destroyed first and the recording services still exist while
    // the window goes away.
    std::unique_ptr<TNVexa> main;
    ResultsMenu* menu = nullptr;
    QStringList shown;
    QStringList printed;
};

TEST_F(ResultsMenuTest, ListOpensTheChosenResultsFile) {
    startMain();
    const QString initial = main->state().resultsFileName;
    EXPECT_EQ(initial, results(QStringLiteral("TempResult.txt")));
    // No answer is scripted, which counts as a cancel: no report is shown and the remembered
    // results file stays the same.
    trigger("ResMonitorClick");
    EXPECT_TRUE(shown.isEmpty()) << "cancelled";
    EXPECT_EQ(main->state().resultsFileName, initial);

    const QString chosen = results(QStringLiteral("other.txt"));
    rec.openAnswers = {chosen};
    trigger("ResMonitorClick");
    // The cancelled dialog was recorded too, so the request to check is the second one.
    ASSERT_EQ(rec.openRequests.size(), 2u);
    const FileDialogRequest& r = rec.openRequests[1];
    EXPECT_EQ(r.title, QStringLiteral("Results List"));
    EXPECT_EQ(r.folder, results());
    EXPECT_EQ(r.fileName, QStringLiteral("TempResult.txt"));
    EXPECT_EQ(r.filters, resultsFilters());
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("*.txt"));
    EXPECT_EQ(shown, QStringList{chosen});
    EXPECT_EQ(main->state().resultsFileName, chosen);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: x")) << "List leaves the caption";
}

TEST_F(ResultsMenuTest, PrintListNeedsAPrinterAndShowsItsCaption) {
    startMain(false);
    EXPECT_FALSE(main->menus().isEnabled(QStringLiteral("ResPrintClick")));
    // The printer is taken into account at the start, so the first window has to go and a second
    // one is started with a printer.
    main.reset();
    startMain(true);
    ASSERT_TRUE(main->menus().isEnabled(QStringLiteral("ResPrintClick")));
    rec.openAnswers = {results(QStringLiteral("TempResult.txt"))};
    trigger("ResPrintClick");
    EXPECT_EQ(rec.openRequests.back().title, QStringLiteral("Print of Results"));
    // The caption names the file without its folder.
    EXPECT_EQ(rec.captionsAtDialogs.back(), QStringLiteral("Print Results, File: TempResult.txt"));
    EXPECT_EQ(printed, QStringList{results(QStringLiteral("TempResult.txt"))});
    // Unlike the List item, printing replaces the caption and leaves it empty instead of restoring
    // the earlier one.
    EXPECT_EQ(main->windowTitle(), QString());
    EXPECT_FALSE(main->paused());
}

TEST_F(ResultsMenuTest, CopyProposesTheDataFileAsTextAndCutsLinesTo80) {
    startMain();
    main->state().dataFileName = pkg() + QStringLiteral("Data/x.dat");
    const QString long100(100, QLatin1Char('7'));
    // The source uses bare line feeds, starts with two empty lines and has no line end after
    // "end". The copy has to keep the empty lines, write carriage return and line feed everywhere,
    // close the last line and cut the 100 sevens to 80.
    root.writeBytes(QStringLiteral("pkg/Data/F0/TempResult.txt"),
                    "\n\nDate: 5.3.2024\n" + long100.toLatin1() + "\nend");
    const QString target = pkg() + QStringLiteral("Data/x.txt");
    rec.saveAnswers = {target};
    trigger("ResCopyClick");
    ASSERT_EQ(rec.saveRequests.size(), 1u);
    const FileDialogRequest& r = rec.saveRequests[0];
    // Proposed from the data file, not from the results file: x.dat turns into x.txt in the same
    // folder.
    EXPECT_EQ(r.title, QStringLiteral("File Copy"));
    EXPECT_EQ(r.fileName, pkg() + QStringLiteral("Data/x.txt"));
    EXPECT_EQ(r.folder, results());
    EXPECT_EQ(r.filters, QStringList{QStringLiteral("Vexa Results (*.txt)")});
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("*.txt"));
    EXPECT_EQ(rec.captionsAtDialogs, QStringList{QStringLiteral("Copy Results, File: TempResult.txt")});
    EXPECT_EQ(main->windowTitle(), QString());
    // The copy becomes the current results file, so later items propose it.
    EXPECT_EQ(main->state().resultsFileName, target);

    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(),
              QByteArray("\r\n\r\nDate: 5.3.2024\r\n") + QByteArray(80, '7') + QByteArray("\r\nend\r\n"));
}

// A results text with names Windows-1250 cannot carry is copied whole; a
// line cut to 80 characters counts a character of two UTF-16 units once.
TEST_F(ResultsMenuTest, CopyKeepsNamesWindows1250CannotCarry) {
    startMain();
    main->state().dataFileName = pkg() + QStringLiteral("Data/x.dat");
    const QString names = QStringLiteral("   1 λ (nm)  Длина");
    // 79 letters and the flower make 80 characters but 81 UTF-16 units. Counting units would cut
    // the flower in half, while counting characters keeps the line whole.
    const QString lastPlace = QString(79, QLatin1Char('a')) + QStringLiteral("🌸");
    // Here the flower is character 81, so it is dropped completely and the 80 letters remain.
    const QString beyond = QString(80, QLatin1Char('b')) + QStringLiteral("🌸");
    // The byte order mark in front tells the reader that the text is UTF-8.
    root.writeBytes(QStringLiteral("pkg/Data/F0/TempResult.txt"), "\xEF\xBB\xBF" + names.toUtf8() + "\r\n" +
                                                                      lastPlace.toUtf8() + "\r\n" +
                                                                      beyond.toUtf8() + "\r\n");
    const QString target = pkg() + QStringLiteral("Data/x.txt");
    rec.saveAnswers = {target};
    trigger("ResCopyClick");
    EXPECT_EQ(readTextLines(target).lines, QStringList({names, lastPlace, QString(80, QLatin1Char('b'))}));
    // The copy carries the mark as well, so the Greek and Cyrillic letters can be read back from
    // it.
    EXPECT_TRUE(root.readBytes(QStringLiteral("pkg/Data/x.txt")).startsWith("\xEF\xBB\xBF"));
}

TEST_F(ResultsMenuTest, CopyWithoutAResultsTextReportsIt) {
    startMain();
    // This name has no suffix to swap for the text one, so ".txt" is appended to the whole of it,
    // giving "*.*.txt".
    main->state().dataFileName = QStringLiteral("*.*");
    const QString target = pkg() + QStringLiteral("Data/y.txt");
    rec.saveAnswers = {target};
    trigger("ResCopyClick");
    EXPECT_EQ(rec.saveRequests[0].fileName, QStringLiteral("*.*.txt"));
    EXPECT_EQ(rec.messages.size(), 1u);
    // The failed copy must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ResultsMenuTest, NotePadAndWordPadStartTheConfiguredPrograms) {
    startMain();
    const QString file = results(QStringLiteral("TempResult.txt"));
    // One answer for each of the two items, since both ask for the file before they start a
    // program.
    rec.openAnswers = {file, file};
    trigger("NotePad1Click");
    trigger("WordPad1Click");
    ASSERT_EQ(rec.startedPrograms.size(), 2u);
    EXPECT_EQ(rec.startedPrograms[0].first, QStringLiteral("xdg-open"));
    EXPECT_EQ(rec.startedPrograms[0].second, QStringList{file});
    // Asked from the same function instead of being written out, so the test does not depend on
    // which word processor is chosen. Its own arguments come first and the file last.
    const ExternalProgram writer = wordProcessorProgram();
    EXPECT_EQ(rec.startedPrograms[1].first, writer.program);
    EXPECT_EQ(rec.startedPrograms[1].second, writer.arguments + QStringList{file});
    EXPECT_EQ(rec.captionsAtDialogs, QStringList({QStringLiteral("Results, File: TempResult.txt"),
                                                  QStringLiteral("Results, File: TempResult.txt")}));
    EXPECT_EQ(rec.openRequests[0].title, QStringLiteral("Results List"));
    EXPECT_EQ(main->windowTitle(), QString());

    {
        // The first entry of the stored list is the program and the rest are its arguments, so the
        // start is "kate" with "-n" and the file. The block ends the settings object, which writes
        // the value out before the next trigger.
        QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
        settings.setValue(QStringLiteral("Programs/TextEditor"), QStringList{"kate", "-n"});
    }
    // The start is attempted and recorded as the third, then refused, and the user gets exactly
    // one error message.
    rec.startFails = true;
    rec.openAnswers = {file};
    trigger("NotePad1Click");
    ASSERT_EQ(rec.startedPrograms.size(), 3u);
    EXPECT_EQ(rec.startedPrograms[2].first, QStringLiteral("kate"));
    EXPECT_EQ(rec.startedPrograms[2].second, QStringList({QStringLiteral("-n"), file}));
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].icon, MsgIcon::Error);

    // With no answer left the dialog counts as cancelled, so the count stays at three.
    rec.openAnswers = {};
    trigger("NotePad1Click");
    EXPECT_EQ(rec.startedPrograms.size(), 3u) << "cancelled: nothing started";
}

} // namespace
} // namespace tabulo
