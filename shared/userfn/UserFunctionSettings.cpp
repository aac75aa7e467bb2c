/*
 * Locates the tools beside the binary that contains this code, then lays the stored settings over
 * the struct's defaults, taking a stored value only when it is usable.
 */
#include "shared/userfn/UserFunctionSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <dlfcn.h>

namespace tabulo::userfn {

QString programFolder() {
    Dl_info info{};
    // Looking up this function's own address yields the library it was linked into, not the
    // running executable; dladdr returns 0 on failure.
    if (::dladdr(reinterpret_cast<void*>(&programFolder), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

UserFunctionSettings UserFunctionSettings::load() {
    UserFunctionSettings s;
    const QString folder = programFolder();
    s.unitsFolder = folder + QStringLiteral("/compile-units");
    s.helperPath = folder + QStringLiteral("/tabulo-userfn");
    QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
    settings.beginGroup(QStringLiteral("UserFunctions"));
    const QString compiler = settings.value(QStringLiteral("CompilerPath")).toString().trimmed();
    if (!compiler.isEmpty()) s.compilerPath = compiler;
    bool ok = false;
    const int compileSeconds = settings.value(QStringLiteral("CompileSeconds")).toInt(&ok);
    // Missing, non-numeric, zero or negative values keep the default: "abc" clears ok, "0" fails
    // the range test, and both leave 60.
    if (ok && compileSeconds > 0) s.compileSeconds = compileSeconds;
    const int evaluationSeconds = settings.value(QStringLiteral("EvaluationSeconds")).toInt(&ok);
    if (ok && evaluationSeconds > 0) s.evaluationSeconds = evaluationSeconds;
    return s;
}

} // namespace tabulo::userfn
