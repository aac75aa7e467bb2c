#pragma once
// The window of a module whose methods are not built yet: the module's
// caption and help context, a notice and a close button. It behaves as the
// real window does at its edges (what it hands back on close, whether Esc
// closes it, the point indices it writes back), so the main program can
// already call the module. One row of the table per window; a module that
// gets its real window loses its row.

#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QString>

#include <vector>

namespace tabulo {

// The row that serves every mode not listed before it.
inline constexpr int kAnyMode = -1;

struct PlaceholderWindow {
    const char* library;    // the module's library, e.g. "Quenby"
    const char* entryPoint; // the exported entry point that opens it
    int mode;               // the entry point's mode argument, or kAnyMode
    const char* caption;
    int helpContext;
    bool handsBackEmptyMatrix; // on close: the empty grid under an empty name
    bool escCloses;
    bool pointsBackToOne; // the point indices come back as 1, 1 (else unchanged)
};

const std::vector<PlaceholderWindow>& placeholderWindows();
// The row of `entryPoint` in `mode`; nullptr when it has none.
const PlaceholderWindow* findPlaceholderWindow(const char* entryPoint, int mode);

// The text that the window shows.
inline const QString kMethodsNotBuiltText = QStringLiteral("The methods of this module are not built yet.");

class PlaceholderModuleWindow : public HandBackDialog {
public:
    PlaceholderModuleWindow(const PlaceholderWindow& row, const ModuleArgs& args, QWidget* parent = nullptr);

    const PlaceholderWindow& row() const { return m_row; }

protected:
    void handBack() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PlaceholderWindow m_row;
    ModuleArgs m_args;
};

// The body of a placeholder module's entry point: shows the window of
// `entryPoint` in `mode` modally with the caller's help file and writes the
// point indices back (null pointers are neither read nor written). Nothing
// is thrown out of it.
void runPlaceholderEntry(const char* entryPoint, int mode, const char* helpFile, const char* progDir,
                         const char* resultsDir, const char* moduleFolder, const char* presentDir,
                         int* pointRow, int* pointCol, unsigned char canPrint) noexcept;

} // namespace tabulo
