#pragma once
// Helpers for the exported entry points of the module libraries: the text and
// Integer arguments as the callers pass them, the common window arguments, and
// the guard that keeps every exception inside the library.

#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"

#include <QApplication>
#include <QString>
#include <exception>

namespace tabulo {

// A text argument: UTF-8, NUL-terminated, copied; a null pointer reads as "".
inline QString entryText(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// An Integer passed by reference; a null pointer reads as `fallback` and is
// never written.
inline int entryInteger(const int* value, int fallback = 1) {
    return value ? *value : fallback;
}
inline void writeBackInteger(int* target, int value) {
    if (target) *target = value;
}

// The arguments that every module window takes from its caller.
struct ModuleArgs {
    QString helpFile;
    QString progDir;
    QString resultsDir;
    QString moduleFolder;
    QString presentDir;
    int pointRow = 1;
    int pointCol = 1;
    bool canPrint = false;

    // "<data root>/Data/<results folder>/": every result file goes there.
    QString resultsPath() const { return asFolder(joinPath(progDir, QStringLiteral("Data"), resultsDir)); }
    // "<data root>/Data/<module folder>/": the module's input folder.
    QString modulePath() const { return asFolder(joinPath(progDir, QStringLiteral("Data"), moduleFolder)); }
};

// The open dialog of a window's source matrix: a data matrix (.dat) from the
// module's input folder, `current` proposed.
inline FileDialogRequest sourceMatrixRequest(const ModuleArgs& args, const QString& current,
                                             const QString& title = QStringLiteral("Source Matrix")) {
    FileDialogRequest request;
    request.title = title;
    request.filters = {QStringLiteral("Vexa (*.dat)"), QStringLiteral("All (*)")};
    request.folder = args.modulePath();
    request.fileName = current;
    request.defaultSuffix = QStringLiteral("dat");
    return request;
}

inline ModuleArgs moduleArgs(const char* helpFile, const char* progDir, const char* resultsDir,
                             const char* moduleFolder, const char* presentDir, const int* pointRow,
                             const int* pointCol, unsigned char canPrint) {
    return ModuleArgs{entryText(helpFile),     entryText(progDir),    entryText(resultsDir),
                      entryText(moduleFolder), entryText(presentDir), entryInteger(pointRow),
                      entryInteger(pointCol),  canPrint != 0};
}

// What an entry point says when it cannot show its window.
inline QString windowSystemNeededText(const QString& entryName) {
    return entryName + QStringLiteral(" needs the window system.");
}

// Runs the body of an exported entry point. No exception leaves it: an error
// is shown in a message box and the call returns. Entry points need the
// window system; a caller without a QApplication gets a message instead of a
// crash.
template <typename Body> void runModuleEntry(const char* entryName, Body&& body) noexcept {
    const QString name = QString::fromLatin1(entryName);
    try {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            showError(windowSystemNeededText(name));
            return;
        }
        body();
    } catch (const std::exception& e) {
        try {
            showError(QString::fromUtf8(e.what()), name);
        } catch (...) {
        }
    } catch (...) {
        try {
            showError(QStringLiteral("Unexpected error in ") + name + QStringLiteral("."), name);
        } catch (...) {
        }
    }
}

} // namespace tabulo
