#pragma once
// The 3D plot window.

#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::plot3d {

class TNLand : public HandBackDialog {
public:
    TNLand(const ModuleArgs& args, int helpKind, int mode, QWidget* parent = nullptr);

    // Caption and help context of a mode; a mode outside 1..4 keeps the
    // form's caption and has no help context.
    static QString captionForMode(int mode);
    static int helpContextForMode(int mode);

    const ModuleArgs& args() const { return m_args; }
    int helpKind() const { return m_helpKind; }
    int mode() const { return m_mode; }
    const QString& inputFileName() const { return m_inputFileName; }
    // The surface table, handed back on close.
    const TextTable& surfaceTable() const { return m_surface; }

protected:
    void handBack() override;

private:
    ModuleArgs m_args;
    int m_helpKind;
    int m_mode;
    QString m_inputFileName;
    TextTable m_surface{2, 2};
};

} // namespace tabulo::plot3d
