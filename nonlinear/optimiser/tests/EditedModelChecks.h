#pragma once
// "Compile function" of the factor-modelling and mapping windows on a model
// text the user edited: a directive that would bring in the compiling user's
// environment is refused before anything is written or compiled, and a text
// that does not compile says why below the window's message, placed in the
// memo's lines (the stand-in compiler, then Free Pascal).

#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tabulo::nonlinear::fixtures {

// `window` holds a created and compiled model; `settings` name the stand-in
// compiler; `failedText` is the window's own message.
template <typename Window>
void expectEditedModelCheckedAndErrorsPlaced(Window& window, userfn::UserFunctionSettings settings,
                                             const QString& progDir, const QString& failedText,
                                             testing::ScriptedUiServices& ui) {
    auto* memo = window.template findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    const QString model = memo->toPlainText();
    const QString compilerLog = progDir + QStringLiteral("compiler-log.txt");
    qputenv("FAKE_COMPILER_LOG", QFile::encodeName(compilerLog));
    const QString fake = settings.compilerPath;
    // The model with `thirdLine` after its uses clause, compiled by `compiler`.
    const auto compileWith = [&](const QString& thirdLine, const QString& compiler) {
        QStringList lines = model.split(QLatin1Char('\n'));
        lines.insert(2, thirdLine);
        memo->setPlainText(lines.join(QLatin1Char('\n')));
        settings.compilerPath = compiler;
        window.setUserFunctionSettings(settings);
        ui.messages.clear();
        QFile::remove(compilerLog);
        window.compileFunctionClicked();
    };

    compileWith(QStringLiteral("const Home = {$I %HOME%};"), fake);
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{
                  QStringLiteral("The function text must not use the compiler directive $I: a function may "
                                 "not define macros, bring in other files or change how its text is read"),
                  failedText}));
    EXPECT_FALSE(QFile::exists(compilerLog)) << "the compiler ran";
    for (const char* file : {"Funkce.dpr", "RegFce.txt", "Funkce.so"})
        EXPECT_FALSE(QFile::exists(progDir + "Data/Compile/" + file)) << file;
    EXPECT_FALSE(window.template findChild<QWidget*>(QStringLiteral("Button8"))->isEnabled()) << "Run";

    compileWith(QStringLiteral("// SYNTAX"), fake);
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{failedText + QStringLiteral("\n\nLine 3, column 4: Identifier not found \"SYNTAX\"")});

    compileWith(QStringLiteral("const Wrong = Undefined;"), QStringLiteral("/usr/bin/fpc"));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{failedText + QStringLiteral("\n\nLine 3, column 15: Identifier not "
                                                      "found \"Undefined\"\nLine 3, column 24: "
                                                      "Illegal expression")});
    EXPECT_FALSE(QFile::exists(progDir + "Data/Compile/Funkce.so"));
    qunsetenv("FAKE_COMPILER_LOG");
}

} // namespace tabulo::nonlinear::fixtures
