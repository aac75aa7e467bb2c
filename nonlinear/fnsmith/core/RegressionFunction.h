#pragma once
// The regression function as the editor keeps it: a ".fun" text (the body of
// the model procedure SFunkce, no header), the library source "Funkce.dpr"
// built from it, the check that its parameters P[1]..P[n] are all used, and
// the files of the editor ("LastPathRegFce.txt" in the compile folder).

#include <QString>
#include <QStringList>

namespace tabulo::nonlinear {

// The source has this many lines before the user's text.
inline constexpr int kFunctionHeaderLines = 12;
// Parameter numbers run from 1 to this.
inline constexpr int kMaxRegressionParameters = 500;

inline const QString kEditorCaption = QStringLiteral("Vexa regression function");

// "Vexa regression function, File package: <path>".
QString editorCaption(const QString& functionPath);

// The text a new function starts with: the Czech help comment and an example
// body.
QStringList regressionFunctionTemplate();

// A line that holds a character other than a blank; only these go into the
// library source, so they number the user's code lines.
bool isCodeLine(const QString& line);

// "Funkce.dpr": the fixed header, the code lines unchanged, the exports
// trailer.
QStringList regressionLibrarySource(const QStringList& functionLines);

struct ParameterCheck {
    bool ok = false;
    QStringList messages; // the lines of the message pane
};

// Checks the references "P[n]" outside comments (first line included): n is
// made of the digits between "[" and "]" ("P[k+1]" is parameter 1, "P[i]"
// none). Every number from 1 to the largest one must be used; 0 and numbers
// above 500 are refused.
ParameterCheck CheckParameters(const QStringList& functionLines);

// The ".fun" path that "LastPathRegFce.txt" of the compile folder names, or
// "" when the file is missing or names no existing ".fun" file.
QString lastFunctionPath(const QString& compileDir);
// Rewrites "LastPathRegFce.txt" with the path.
bool rememberFunctionPath(const QString& compileDir, const QString& functionPath);

// The path of a function not saved yet: "<data root>/Data/RegFce/*.fun".
QString newFunctionPath(const QString& progDir);

// Saves the editor's lines as a ".fun" file (Windows-1250, CR LF, trailing
// blanks trimmed), replacing the file atomically.
bool writeFunctionFile(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace tabulo::nonlinear
