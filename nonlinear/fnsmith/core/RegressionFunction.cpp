/*
 * Holds the text side of the regression function: the starting template, the Pascal library built
 * around the user's lines, the check of the parameter numbers, and the files that keep the
 * function and its last path. The user's lines are the declarations and body of the procedure
 * SFunkce, whose heading regressionLibrarySource supplies. isCodeLine decides which of them reach
 * the source, and so fixes the numbering by which compiler messages find their way back.
 */
#include "nonlinear/fnsmith/core/RegressionFunction.h"

#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/userfn/ParameterReferences.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace tabulo::nonlinear {

QString editorCaption(const QString& functionPath) {
    return kEditorCaption + QStringLiteral(", File package: ") + functionPath;
}

QStringList regressionFunctionTemplate() {
    // The help stands in one Pascal comment, from the opening brace to the brace after the row of
    // # signs, so the template compiles with it still there. The sample formula uses p[1] to p[3]
    // without a gap, as CheckParameters demands.
    return {
        QStringLiteral("{ Za čarou napište program v Pascalu pro regresní funkci f[k]"),
        QStringLiteral("  f[k] ...... hodnota regresní funkce v k-tém řádku dat, závisí na parametrech"),
        QStringLiteral("              p[1], p[2], ... a na nezávisle proměnných x[1,k], x[2,k], ..."),
        QStringLiteral("  S ......... součet čtverců odchylek f[k] od naměřených hodnot y[k]"),
        QStringLiteral("  Xindex[k] . řádek zdrojové matice, ze kterého je k-tý řádek dat"),
        QStringLiteral("              (řádky s chybějícími hodnotami se do číslování nepočítají)"),
        QStringLiteral("  NK ........ nastavte na False, když funkci nelze vyhodnotit (předem je True)"),
        QStringLiteral("  Rad ....... počet řádků dat, k = 1..Rad"),
        QStringLiteral("        NÁPOVĚDU PŘED ULOŽENÍM VYMAŽTE !!!!"),
        QString(68, QLatin1Char('#')) + QLatin1Char('}'),
        QStringLiteral("  var"),
        QStringLiteral("    k:Integer;"),
        QString(),
        QStringLiteral("  begin"),
        QStringLiteral("    S:=0;"),
        QStringLiteral("    for k:=1 to Rad do"),
        QStringLiteral("      begin"),
        QStringLiteral("        f[k]:=p[1]+p[2]*exp(-p[3]*x[1,k]);"),
        QStringLiteral("        S:=S+sqr(f[k]-y[k]);"),
        QStringLiteral("      end;"),
        QStringLiteral("  end;"),
    };
}

// Only the space counts as blank: a line holding just a tab is a code line. The library source and
// the placing of messages both rely on this answer, so they count alike.
bool isCodeLine(const QString& line) {
    for (const QChar c : line)
        if (c != QLatin1Char(' ')) return true;
    return false;
}

QStringList regressionLibrarySource(const QStringList& functionLines) {
    // Twelve lines, the blank ones included; kFunctionHeaderLines has to change with them, or
    // every message moves to another line.
    QStringList source{
        QStringLiteral("library Funkce;"),
        QStringLiteral("  uses SysUtils, Dialogs, Controls, Math;"),
        QStringLiteral("  type"),
        QStringLiteral("    TFce=array of Double;"),
        QStringLiteral("    TYmat=array of Double;"),
        QStringLiteral("    TXmat=array of array of Double;"),
        QStringLiteral("    TXindex=array of Integer;"),
        QStringLiteral("    TParamsFunction = array of Double;"),
        QString(),
        QStringLiteral("procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; XIndex:TXIndex;"),
        QStringLiteral("P:TParamsFunction; var S:Double; var NK:Boolean; var f:TFce);stdcall;"),
        QString(),
    };
    for (const QString& line : functionLines)
        if (isCodeLine(line)) source << line;
    source << QStringLiteral("exports ") << QStringLiteral("SFunkce;") << QStringLiteral("begin")
           << QStringLiteral("end.");
    return source;
}

ParameterCheck CheckParameters(const QStringList& functionLines) {
    ParameterCheck check;
    // One element more than the limit, so that a parameter's number is its index; element 0 stays
    // unused.
    std::vector<bool> used(kMaxRegressionParameters + 1, false);
    int largest = 0;
    QStringList refused;
    bool any = false;
    for (const userfn::ParameterReference& ref :
         userfn::parameterReferences(functionLines, 0, userfn::CommentRule::Skip)) {
        QString digits;
        for (const QChar c : ref.index)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
        if (digits.isEmpty()) continue; // "P[i]": an index, not a parameter
        // Set before the range test, so a function whose only parameter is out of range does not
        // also get the message that it has none.
        any = true;
        // Leading zeros dropped; a long digit string is out of range whatever it says.
        while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
            digits.remove(0, 1);
        // Length is tested after the zeros are gone: "007" is 7, while "1234" becomes the limit
        // plus one and is refused without being converted.
        const int n = digits.size() <= 3 ? digits.toInt() : kMaxRegressionParameters + 1;
        if (n < 1 || n > kMaxRegressionParameters) {
            // Refused numbers leave `largest` alone, so p[600] gives one message and not a row of
            // missing parameters.
            if (!refused.contains(digits)) refused << digits;
            continue;
        }
        used[n] = true;
        largest = std::max(largest, n);
    }
    for (const QString& n : refused)
        check.messages << QStringLiteral("Error: Parameter ") + n + QStringLiteral(" is out of range 1..500");
    if (!any) check.messages << QStringLiteral("Error: No parameters in regression function");
    // Numbers must run from 1 without gaps: with p[1] and p[4] used, 2 and 3 are reported.
    for (int i = 1; i < largest; ++i)
        if (!used[i])
            check.messages << QStringLiteral("Error: Parameter ") + QString::number(i) +
                                  QStringLiteral(" is missing in regression function");
    check.ok = check.messages.isEmpty();
    return check;
}

namespace {

QString lastPathFile(const QString& compileDir) {
    return asFolder(compileDir) + QStringLiteral("LastPathRegFce.txt");
}

} // namespace

QString lastFunctionPath(const QString& compileDir) {
    const QString file = lastPathFile(compileDir);
    // An empty result means there is no function to reopen: no record, an unreadable or empty one,
    // another extension, or a function file that is gone.
    if (!QFileInfo(file).isFile()) return {};
    const TextReadResult read = readTextLines(file, 64 * 1024);
    if (!read.ok || read.lines.isEmpty()) return {};
    const QString path = read.lines.first();
    if (!hasExtension(path, QStringLiteral("fun")) || !QFileInfo(path).isFile()) return {};
    return path;
}

bool rememberFunctionPath(const QString& compileDir, const QString& functionPath) {
    return writeTextLinesKeepingText(lastPathFile(compileDir), {functionPath});
}

QString newFunctionPath(const QString& progDir) {
    // The result is a pattern in the folder "Data/RegFce", not the name of a file.
    return asFolder(
               resolveCaseInsensitive(joinPath(progDir, QStringLiteral("Data"), QStringLiteral("RegFce")))) +
           QStringLiteral("*.fun");
}

bool writeFunctionFile(const QString& path, const QStringList& lines, QString* error) {
    QStringList trimmed;
    trimmed.reserve(lines.size());
    // Each line is taken by value because it is cut; the caller's list stays as it was.
    // Indentation is kept, so "  S:=0; " becomes "  S:=0;", and a line of tabs alone becomes
    // empty.
    for (QString line : lines) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t')))
            --end;
        line.truncate(end);
        trimmed << line;
    }
    return writeTextLinesKeepingText(path, trimmed, error);
}

} // namespace tabulo::nonlinear
