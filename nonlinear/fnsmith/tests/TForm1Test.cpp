// The regression-function editor driven through the scripted UiServices:
// activation, loading and saving ".fun" files, the parameter check, the
// compiler's troubles, the keys, and (with the real Free Pascal compiler)
// the messages placed under the user's lines.

#include "nonlinear/fnsmith/ui/TForm1.h"
#include "nonlinear/fnsmith/core/RegressionFunction.h"
#include "shared/core/TextFile.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionHost.h"
#include "shared/userfn/UserTextCheck.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

class TForm1Test : public ::testing::Test {
protected:
    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        compileDir = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
        root.mkdir(QStringLiteral("Data/RegFce"));
        settings = userfn::UserFunctionSettings::load();
        settings.compilerPath = QStringLiteral("/usr/bin/fpc");
    }

    std::unique_ptr<TForm1> open() {
        auto w = std::make_unique<TForm1>(progDir);
        w->setUserFunctionSettings(settings);
        w->show();
        return w;
    }
    static QsciScintilla* editor(TForm1& w) {
        return w.findChild<QsciScintilla*>(QStringLiteral("mProgram"));
    }
    static QPushButton* button(TForm1& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The user's typing: a change of the text while the window's events are on.
    static void type(TForm1& w, const QStringList& lines) {
        editor(w)->setText(lines.join(QLatin1Char('\n')));
    }
    QString fun(const char* name) const {
        return root.path(QStringLiteral("Data/RegFce/")) + QString::fromLatin1(name);
    }
    QString compiled(const char* name) const { return compileDir + QString::fromLatin1(name); }
    // Compiles the typed text under the name `path` (the save dialog's answer).
    void compileAs(TForm1& w, const QString& path) {
        ui.saveAnswers.push_back(path);
        button(w, "BitBtn4")->click();
    }
    static void key(QObject* target, QEvent::Type type, int k, const QString& text = {}) {
        QKeyEvent event(type, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &event);
    }

    ScriptedUiServices ui;
    TempRoot root;
    QString progDir, compileDir;
    userfn::UserFunctionSettings settings;
};

// The file-deleting, shell-running ".fun" of the fixtures, aimed at files of
// the test's own folder.
QStringList hostileFunction(const TempRoot& root) {
    QFile file(TempRoot::sourceDir() + QStringLiteral("/nonlinear/fnsmith/tests/fixtures/Hostile.fun"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QStringLiteral("@VICTIM@"), root.path(QStringLiteral("victim.txt")))
        .replace(QStringLiteral("@MARKER@"), root.path(QStringLiteral("marker")));
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

const QStringList kTwoParameters{QStringLiteral("  begin"), QStringLiteral("    S:=p[1]+p[2];"),
                                 QStringLiteral("  end;")};

TEST_F(TForm1Test, ActivationReopensOnlyARememberedFunctionFile) {
    const QString path =
        root.writeBytes(QStringLiteral("Data/RegFce/Exp.fun"), "  begin\r\n    S:=p[1];\r\n  end;\r\n");
    const struct {
        const char* name;
        QByteArray lastPath; // "": no LastPathRegFce.txt
        bool reopened;
    } cases[] = {
        {"remembered", path.toUtf8() + "\r\n", true},
        {"no file", "", false},
        {"missing function", fun("Gone.fun").toUtf8() + "\r\n", false},
        {"not a function file", compiled("LastPathRegFce.txt").toUtf8() + "\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(compiled("LastPathRegFce.txt"));
        if (!c.lastPath.isEmpty())
            root.writeBytes(QStringLiteral("Data/Compile/LastPathRegFce.txt"), c.lastPath);
        auto w = open();
        EXPECT_EQ(helpContext(w.get()), 8300);
        EXPECT_EQ(helpContext(button(*w, "BitBtn4")), 8300);
        EXPECT_FALSE(button(*w, "BitBtn3")->isEnabled());
        EXPECT_EQ(button(*w, "BitBtn4")->isEnabled(), c.reopened);
        if (c.reopened) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Vexa regression function, File package: ") + path);
            EXPECT_EQ(w->functionPath(), path);
            EXPECT_EQ(w->editorLines(), (QStringList{"  begin", "    S:=p[1];", "  end;"}));
        } else {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Vexa regression function"));
            EXPECT_EQ(w->functionPath(), fun("*.fun"));
            EXPECT_EQ(w->editorLines(), regressionFunctionTemplate());
        }
        if (!c.reopened) {
            EXPECT_FALSE(w->isModified()) << "the template is no change of the user's";
        }
        // A change of the user's enables saving and compiling.
        type(*w, kTwoParameters);
        EXPECT_TRUE(button(*w, "BitBtn3")->isEnabled());
        EXPECT_TRUE(button(*w, "BitBtn4")->isEnabled());
    }
    // F1 in the editor shows the editor's page of the package's help.
    const QString previous = helpFile();
    setHelpFile(helpFileForPackageRoot(TempRoot::sourceDir() + QStringLiteral("/package")));
    auto w = open();
    EXPECT_TRUE(helpPage(nearestHelpContext(editor(*w))).endsWith(QStringLiteral("/8300.html")));
    setHelpFile(previous);
}

TEST_F(TForm1Test, LoadFunctionOpensTheChosenFileOrSaysItIsMissing) {
    auto w = open();
    ui.openAnswers.push_back(fun("Gone.fun"));
    button(*w, "BitBtn2")->click();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("File ") + fun("Gone.fun") + QStringLiteral(" not found")});
    ASSERT_EQ(ui.openRequests.size(), 1u);
    const FileDialogRequest& r = ui.openRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("Open Vexa regression function"));
    EXPECT_EQ(r.filters, QStringList{QStringLiteral("Vexa regression function (*.fun)")});
    EXPECT_EQ(QDir(r.folder), QDir(root.path(QStringLiteral("Data/RegFce"))));
    EXPECT_EQ(r.fileName, QStringLiteral("*.fun"));
    EXPECT_EQ(w->editorLines(), regressionFunctionTemplate());
    EXPECT_TRUE(editor(*w)->isEnabled());

    // Windows-1250 from the original package.
    const QString path = root.writeBytes(QStringLiteral("Data/RegFce/Cz.fun"), "{ \xe8\x9a } S:=p[1];\r\n");
    ui.openAnswers.push_back(path);
    button(*w, "BitBtn2")->click();
    EXPECT_EQ(w->editorLines(), QStringList{QStringLiteral("{ čš } S:=p[1];")});
    EXPECT_EQ(ui.openRequests.back().fileName, QStringLiteral("Gone.fun"));
    EXPECT_TRUE(button(*w, "BitBtn4")->isEnabled());
    EXPECT_EQ(lastFunctionPath(compileDir), path);
}

TEST_F(TForm1Test, SavingAsksForANameWhileModifiedAndANewFunctionWithoutOneIsNotCompiled) {
    auto w = open();
    type(*w, {QStringLiteral("  begin   "), QStringLiteral("    S:=p[1];"), QStringLiteral("  end;")});
    // Cancelled: the new function keeps its "*" path, nothing is written or compiled.
    compileAs(*w, QString());
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].title, QStringLiteral("Vexa regression function Save as"));
    EXPECT_EQ(ui.saveRequests[0].defaultSuffix, QStringLiteral("*.fun"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFile::exists(compiled("Funkce.dpr")));
    EXPECT_EQ(QDir(root.path(QStringLiteral("Data/RegFce"))).entryList(QDir::Files), QStringList());

    // Named: written in Windows-1250 with CR LF, trailing blanks trimmed, and remembered.
    type(*w, {QStringLiteral("  begin   "), QStringLiteral("    S:=p[1]; { č }"), QStringLiteral("  end;")});
    ui.saveAnswers.push_back(fun("New.fun"));
    button(*w, "BitBtn3")->click();
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/RegFce/New.fun")),
              QByteArray("  begin\r\n    S:=p[1]; { \xe8 }\r\n  end;\r\n"));
    EXPECT_EQ(lastFunctionPath(compileDir), fun("New.fun"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vexa regression function, File package: ") + fun("New.fun"));
    EXPECT_FALSE(w->isModified());
    // Unchanged: saved again without asking.
    button(*w, "BitBtn3")->click();
    EXPECT_EQ(ui.saveRequests.size(), 2u);
}

TEST_F(TForm1Test, ClosingANewFunctionWhoseNameIsNotGivenKeepsTheWindowAndTheText) {
    auto w = open();
    const QStringList text{QStringLiteral("  begin"), QStringLiteral("    S:=p[1];"),
                           QStringLiteral("  end;")};
    type(*w, text);
    ui.saveAnswers.push_back(QString()); // cancelled
    w->close();
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->editorLines(), text);
    // The next close asks again; named, the function is written and the window closes.
    ui.saveAnswers.push_back(fun("Kept.fun"));
    w->close();
    ASSERT_EQ(ui.saveRequests.size(), 2u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/RegFce/Kept.fun")),
              QByteArray("  begin\r\n    S:=p[1];\r\n  end;\r\n"));

    // A new function nobody changed closes without a question.
    QFile::remove(compiled("LastPathRegFce.txt"));
    auto untouched = open();
    untouched->close();
    EXPECT_EQ(ui.saveRequests.size(), 2u);
    EXPECT_FALSE(untouched->isVisible());
}

TEST_F(TForm1Test, ParameterCheckFailureStopsBeforeTheCompiler) {
    auto w = open();
    root.writeBytes(QStringLiteral("Data/Compile/Funkce.so"), "an earlier library");
    type(*w, {QStringLiteral("  begin"), QStringLiteral("    S:=p[1]+p[3];"), QStringLiteral("  end;")});
    compileAs(*w, fun("Gap.fun"));
    EXPECT_EQ(w->messagePaneLines(),
              QStringList{QStringLiteral("Error: Parameter 2 is missing in regression function")});
    EXPECT_TRUE(QFile::exists(compiled("Funkce.dpr")));
    EXPECT_FALSE(QFile::exists(compiled("Funkce.so"))) << "no library of an earlier compile survives";
    EXPECT_FALSE(QFile::exists(compiled("Error.txt"))) << "the compiler did not run";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(editor(*w)->isEnabled());
    EXPECT_FALSE(w->success());
    EXPECT_TRUE(ui.messages.empty());
}

// A text that ends the library itself is refused before anything is written:
// no source, no library of an earlier compile; the editor stays open.
TEST_F(TForm1Test, AFunctionThatEndsTheLibraryIsRefused) {
    EXPECT_FALSE(userfn::endsLibraryEarly(regressionFunctionTemplate()))
        << "the editor's own template passes";
    root.writeBytes(QStringLiteral("Data/Compile/Funkce.so"), "an earlier library");
    auto w = open();
    const QStringList hostile = hostileFunction(root);
    ASSERT_FALSE(hostile.isEmpty());
    type(*w, hostile);
    compileAs(*w, fun("Hostile.fun"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("The function text must not end the library")});
    for (const char* name : {"Funkce.dpr", "RegFce.txt", "Funkce.so", "Error.txt"})
        EXPECT_FALSE(QFile::exists(compiled(name))) << name;
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(editor(*w)->isEnabled());
    EXPECT_FALSE(w->success());
    EXPECT_EQ(w->editorLines(), hostile);
}

TEST_F(TForm1Test, CompilerTroubles) {
    const auto script = [this](const QString& name, const QByteArray& text) {
        const QString path = root.writeBytes(QStringLiteral("bin/") + name, text);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    };
    // A compiler that cannot be started: a script whose interpreter is missing.
    const QString unstartable = script(QStringLiteral("unstartable"), "#!/nonexistent/sh\n");
    // Free Pascal under a lowered limit (prlimit on the compiler alone).
    const auto limited = [&](const char* limit) {
        return script(QString::fromLatin1(limit).section(QLatin1Char('='), 0, 0).mid(2),
                      QByteArray("#!/bin/sh\nexec prlimit ") + limit + " /usr/bin/fpc \"$@\"\n");
    };
    const struct {
        const char* name;
        QString compiler;
        bool errorFileIsFolder;
        QString message;
        bool closes; // the compiler gave no error code but built nothing
    } cases[] = {
        {"missing compiler", root.path(QStringLiteral("bin/fpc")), false, QStringLiteral("Missing DCC32.Exe"),
         true},
        {"not started", unstartable, false, QStringLiteral("Error in compilation process"), true},
        {"exit code 0 without a library", QStringLiteral("/bin/true"), false, QString(), true},
        {"no error file", QStringLiteral("/bin/true"), true, QStringLiteral("I can not create ErrorFile"),
         false},
        // The real compiler under a limit too low for its linker: which limit
        // stops it, and nothing of the linker's is left in the compile folder.
        {"open files", limited("--nofile=16"), false, userfn::kOpenFilesLimitText, false},
        {"file size", limited("--fsize=500000"), false, userfn::kFileSizeLimitText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(compiled("Error.txt"));
        QDir(compiled("Error.txt")).removeRecursively();
        if (c.errorFileIsFolder) root.writeBytes(QStringLiteral("Data/Compile/Error.txt/inside"), "x");
        ui.messages.clear();
        settings.compilerPath = c.compiler;
        auto w = open();
        type(*w, kTwoParameters);
        compileAs(*w, fun("Two.fun"));
        EXPECT_EQ(ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_FALSE(w->success());
        EXPECT_TRUE(editor(*w)->isEnabled());
        EXPECT_EQ(w->editorLines(), kTwoParameters);
        EXPECT_EQ(QDir(compileDir).entryList({QStringLiteral("link*"), QStringLiteral("*.so")}, QDir::Files),
                  QStringList());
    }
}

TEST_F(TForm1Test, KeysOfTheEditorAndTheCloseButton) {
    auto w = open();
    type(*w, {QStringLiteral("    f[k]:=p[1];"), QString()});
    // Tab goes to the next word start of the line above.
    editor(*w)->setCursorPosition(1, 0);
    key(editor(*w), QEvent::KeyPress, Qt::Key_Tab, QStringLiteral("\t"));
    int line = 0, index = 0;
    editor(*w)->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(w->editorLines(), (QStringList{"    f[k]:=p[1];", "    "}));

    // F9 released in the editor presses "Compile func" (which first asks for a name).
    key(editor(*w), QEvent::KeyRelease, Qt::Key_F9);
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].title, QStringLiteral("Vexa regression function Save as"));

    // Esc does not close the editor.
    key(w.get(), QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());

    // A character key on the close button saves the lines as they stand under a new name.
    ui.saveAnswers.push_back(fun("Copy.fun"));
    key(button(*w, "BitBtn1"), QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
    ASSERT_EQ(ui.saveRequests.size(), 2u);
    EXPECT_EQ(ui.saveRequests[1].title, QStringLiteral("Save functions"));
    EXPECT_EQ(ui.saveRequests[1].filters, QStringList{QStringLiteral("function (*.fun)")});
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/RegFce/Copy.fun")), QByteArray("    f[k]:=p[1];\r\n\r\n"));
    EXPECT_EQ(lastFunctionPath(compileDir), QString()) << "LastPathRegFce.txt is not touched";
    EXPECT_TRUE(w->isVisible());

    // Space presses the button: the window closes (saving under the current name).
    key(button(*w, "BitBtn1"), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    key(button(*w, "BitBtn1"), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

// The real compiler: each compile costs about half a second.
class TForm1CompileTest : public TForm1Test {
protected:
    void SetUp() override {
        TForm1Test::SetUp();
        ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
            << "Free Pascal (package fp-compiler) is missing";
    }
};

TEST_F(TForm1CompileTest, ErrorsStandUnderTheirLinesAndSavingDropsOnlyThem) {
    auto w = open();
    // Source line 15 is the third code line; the blank lines before it do not count.
    type(*w, {QStringLiteral("  var"), QString(), QStringLiteral("    k:Integer;"), QStringLiteral("   "),
              QStringLiteral("  begin S:=zz;"), QStringLiteral("    // error: this comment stays"),
              QStringLiteral("    for k:=1 to Rad do f[k]:=p[1];")});
    // The final "end;" is missing: the compiler stops at the exports, below the user's text.
    compileAs(*w, fun("Broken.fun"));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->editorLines(),
              (QStringList{"  var", "", "    k:Integer;", "", "  begin S:=zz;",
                           " Error: Identifier not found \"zz\"", "    // error: this comment stays",
                           "    for k:=1 to Rad do f[k]:=p[1];"}));
    EXPECT_EQ(w->placedMessageLines(), QList<int>{5});
    EXPECT_EQ(w->messagePaneLines(),
              (QStringList{"Error messages in code text, other errors:", " Error: Illegal expression",
                           " Error: Syntax error, \";\" expected but \"identifier SFUNKCE\" found"}));
    const TextReadResult errorFile = readTextLines(compiled("Error.txt"));
    ASSERT_TRUE(errorFile.ok);
    EXPECT_EQ(errorFile.lines,
              (QStringList{"Funkce.dpr(15) Error: Identifier not found \"zz\"",
                           "Funkce.dpr(18) Error: Illegal expression",
                           "Funkce.dpr(19) Error: Syntax error, \";\" expected but \"identifier "
                           "SFUNKCE\" found"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->success());
    EXPECT_FALSE(QFile::exists(compiled("Funkce.so")));
    EXPECT_EQ(readTextLines(compiled("RegFce.txt")).lines, readTextLines(compiled("Funkce.dpr")).lines);

    // Saving drops the inserted message, keeps the user's comment with "error:".
    ui.saveAnswers.push_back(fun("Broken.fun"));
    button(*w, "BitBtn3")->click();
    EXPECT_EQ(readTextLines(fun("Broken.fun")).lines,
              (QStringList{"  var", "", "    k:Integer;", "", "  begin S:=zz;",
                           "    // error: this comment stays", "    for k:=1 to Rad do f[k]:=p[1];"}));
    EXPECT_EQ(w->editorLines(), readTextLines(fun("Broken.fun")).lines);

    // A failed compile: closing returns false.
    w->close();
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

// The hostile ".fun" built anyway (by hand, or by a program that does not
// check): its main block runs when the library is loaded, in the confined
// helper, which ends at the first refused call. The file survives, no shell
// starts, and the library counts as not loaded.
TEST_F(TForm1CompileTest, AHostileLibraryBuiltAnywayCannotDeleteOrStartAnything) {
    root.writeBytes(QStringLiteral("victim.txt"), "keep me");
    ASSERT_TRUE(writeTextLines(compiled("Funkce.dpr"), regressionLibrarySource(hostileFunction(root))));
    const userfn::CompileResult built = userfn::RunCompiler(compileDir, settings);
    ASSERT_TRUE(built.built()) << built.output.toStdString();

    userfn::ModelFunction model(settings);
    const userfn::LoadResult loaded = model.load(built.libraryPath);
    EXPECT_FALSE(loaded.loaded());
    EXPECT_EQ(loaded.reason, QStringLiteral("a refused system call (a user function may not start programs, "
                                            "reach the network or change files)"));
    EXPECT_EQ(root.readBytes(QStringLiteral("victim.txt")), QByteArray("keep me"));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("marker"))));
}

TEST_F(TForm1CompileTest, HintsOnlyKeepTheWindowOpenAndClosingReturnsTrue) {
    auto w = open();
    type(*w, {QStringLiteral("  var"), QStringLiteral("    k,j:Integer;"), QStringLiteral("  begin"),
              QStringLiteral("    S:=0;"), QStringLiteral("    for k:=1 to Rad do f[k]:=p[1];"),
              QStringLiteral("  end;")});
    compileAs(*w, fun("Hint.fun"));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->messagePaneLines(), QStringList{QStringLiteral("Warnings or hints in code text")});
    EXPECT_EQ(w->editorLines().at(2), QStringLiteral(" Hint: Local variable \"j\" not used"));
    EXPECT_TRUE(w->success());
    EXPECT_TRUE(QFile::exists(compiled("Funkce.so")));
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->success());
}

} // namespace
