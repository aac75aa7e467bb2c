// The editor as a user sees it on an X server (xvfb-run) without a window
// manager: maximised, the template with a mistyped function name, compiled
// by Free Pascal, its message placed under the line. The window is saved as
// "Fnsmith.png" in the folder named by TABULO_TEST_OUTPUT (the build's test
// output).

#include "nonlinear/fnsmith/core/RegressionFunction.h"
#include "nonlinear/fnsmith/ui/TForm1.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

TEST(EditorScreenshot, TemplateWithAPlacedCompilerMessage) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    root.mkdir(QStringLiteral("Data/Compile"));
    root.mkdir(QStringLiteral("Data/RegFce"));
    userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    settings.compilerPath = QStringLiteral("/usr/bin/fpc");
    ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
        << "Free Pascal (package fp-compiler) is missing";

    TForm1 w(root.path() + QLatin1Char('/'));
    w.setUserFunctionSettings(settings);
    w.show();
    // Maximised, although no window manager maximises it here.
    EXPECT_EQ(w.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    QStringList text = regressionFunctionTemplate();
    text.replaceInStrings(QStringLiteral("*exp("), QStringLiteral("*exq("));
    w.findChild<QsciScintilla*>(QStringLiteral("mProgram"))->setText(text.join(QLatin1Char('\n')));
    ui.saveAnswers.push_back(root.path(QStringLiteral("Data/RegFce/Template.fun")));
    w.findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();

    ASSERT_EQ(w.placedMessageLines().size(), 1);
    EXPECT_EQ(w.editorLines().at(w.placedMessageLines().first()),
              QStringLiteral(" Error: Identifier not found \"exq\""));
    EXPECT_EQ(w.messagePaneLines(), QStringList{QStringLiteral("Error messages in code text")});

    const QString folder = qEnvironmentVariable("TABULO_TEST_OUTPUT");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/Fnsmith.png"), "PNG"));
    }
}

} // namespace
