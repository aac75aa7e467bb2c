#pragma once
// Where the user-function tools are and how long they may take. The compiler
// is Free Pascal; its path and the time limits are settings of the program
// (organisation "Program Vexa", application "Tabulo", group "UserFunctions"):
//   CompilerPath       the compiler path, default "/usr/bin/fpc"
//   CompileSeconds     default 60
//   EvaluationSeconds  default 10 (one batch of samples, or one model call, also
//                      within a batch of them)
// The helper "tabulo-userfn" and the stub units "compile-units/" lie in the
// program folder ExeS, beside the program and its libraries.

#include <QProcessEnvironment>
#include <QString>

namespace tabulo::userfn {

struct UserFunctionSettings {
    QString compilerPath = QStringLiteral("/usr/bin/fpc");
    QString unitsFolder; // "<ExeS>/compile-units"
    QString helperPath;  // "<ExeS>/tabulo-userfn"
    int compileSeconds = 60;
    int evaluationSeconds = 10;
    // Tests: variables the helper gets besides the few it inherits of the
    // program's environment (see UserFunctionHost.h); the program sets none.
    QProcessEnvironment extraHelperEnvironment;

    // Defaults, then the stored settings, with the tools of programFolder().
    static UserFunctionSettings load();
};

// The program folder ExeS: the folder that holds this library.
QString programFolder();

} // namespace tabulo::userfn
