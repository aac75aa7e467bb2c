#pragma once
// Ledgerly: the data manager. Edits the data matrix handed over on the
// hand-off channel and builds new matrices. The C entry points are what the
// program and the modules call; the C++ functions below serve callers inside
// the process and tests.

#include <QString>
#include <functional>

extern "C" {
// Edits the matrix on the hand-off channel and hands it back under the same
// name (the original when the user cancels). Modified becomes 1 exactly when
// a cell, a name or the size changed; PointRow/PointCol get the current cell.
void EditaceDat(const char* helpFile, const char* progDir, const char* resultsDir, const char* presentDir,
                int* pointRow, int* pointCol, unsigned char canPrint, unsigned char* modified);
// Builds a new matrix and hands it off; a cancelled build hands off nothing.
void StaveniMatic(const char* helpFile, const char* progDir);
}

namespace tabulo::ledgerly {

class DataEditorWindow;
class MatrixBuilderWindow;

// Help contexts of the windows (the "Edit" and "BuildMat" topics).
inline constexpr int kEditorHelpContext = 560;
inline constexpr int kBuilderHelpContext = 600;

struct EditDataArgs {
    QString helpFile;
    QString progDir;
    QString resultsDir;
    QString presentDir;
    bool canPrint = false;
};

// Runs a window and says whether the user accepted it; the default runs it
// modally. Tests pass their own to drive the window.
using EditorRunner = std::function<bool(DataEditorWindow&)>;
using BuilderRunner = std::function<bool(MatrixBuilderWindow&)>;

// The whole data-editor call. Returns true when the matrix was changed.
bool editData(const EditDataArgs& args, int& pointRow, int& pointCol, const EditorRunner& run = {});
// The whole build call. Returns true when a matrix was handed off.
bool buildMatrix(const QString& helpFile, const QString& progDir, const BuilderRunner& run = {});

} // namespace tabulo::ledgerly
