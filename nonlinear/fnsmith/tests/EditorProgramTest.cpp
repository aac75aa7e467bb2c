// The editor's program as the entry runs it for a caller without a
// QApplication: a stand-in program (a shell script) ends as the real one can
// end, and writes down what it was given.

#include "nonlinear/fnsmith/core/EditorProgram.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tabulo::nonlinear;
using tabulo::testing::TempRoot;

namespace {

// An executable script whose body follows the shell line.
QString writeProgram(const TempRoot& root, const QByteArray& body) {
    const QString path = root.writeBytes(QStringLiteral("editor"), "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

TEST(EditorProgramTest, TheProgramsEndIsTheResult) {
    const struct {
        const char* body;
        EditorOutcome outcome;
    } cases[] = {
        {"exit 0", EditorOutcome::Compiled},
        {"exit 10", EditorOutcome::NotCompiled},
        // Qt ends a program with 1 when its display connection breaks.
        {"exit 1", EditorOutcome::Failed},
        {"exit 11", EditorOutcome::Failed},
        {"exit 12", EditorOutcome::Failed},
        // Qt aborts when no platform can start.
        {"kill -ABRT $$", EditorOutcome::Failed},
        {"kill -KILL $$", EditorOutcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TempRoot root;
        const EditorRun run = runEditorProgram(writeProgram(root, c.body), "help", "/data/");
        EXPECT_EQ(run.outcome, c.outcome);
        EXPECT_TRUE(run.startError.isEmpty());
    }
}

TEST(EditorProgramTest, TheTextsArriveAsTheTwoArgumentsAndNoOtherDescriptorIsOpen) {
    // A descriptor of the caller that is not closed on exec, at a number the
    // shell leaves alone.
    const int opened = ::open("/dev/null", O_RDONLY);
    const int leaked = ::fcntl(opened, F_DUPFD, 40);
    ::close(opened);
    ASSERT_EQ(leaked, 40);
    const struct {
        QByteArray helpFile, progDir;
    } cases[] = {
        {"", "relative/root/"},
        {"-platform", "offscreen"},
        {"a b 'c' \"d\" $(true) `true`; | *", "/tmp/\xC4\x8C \xC5\x98/Data & more/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helpFile.constData());
        TempRoot root;
        const QString program = writeProgram(root, "cd \"$(dirname \"$0\")\"\n"
                                                   "printf '%s\\0' \"$@\" > arguments\n"
                                                   "[ -e /proc/$$/fd/40 ] && echo open > descriptor\n"
                                                   "exit 10");
        const EditorRun run = runEditorProgram(program, c.helpFile, c.progDir);
        EXPECT_EQ(run.outcome, EditorOutcome::NotCompiled);
        EXPECT_EQ(root.readBytes(QStringLiteral("arguments")), c.helpFile + '\0' + c.progDir + '\0');
        EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("descriptor"))));
    }
    ::close(leaked);
}

TEST(EditorProgramTest, AMissingProgramIsNamed) {
    TempRoot root;
    const QString program = root.path(QStringLiteral("tabulo-fnsmith"));
    const EditorRun run = runEditorProgram(program, "", "/data/");
    EXPECT_EQ(run.outcome, EditorOutcome::Failed);
    EXPECT_TRUE(run.startError.startsWith(program + QStringLiteral(": "))) << run.startError.toStdString();
}

} // namespace
