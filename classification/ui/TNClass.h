#pragma once
// The classification window.

#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::classification {

class TNClass : public HandBackDialog {
public:
    static constexpr int kHelpContext = 10000;

    TNClass(const ModuleArgs& args, int helpKind, QWidget* parent = nullptr);

    const ModuleArgs& args() const { return m_args; }
    int helpKind() const { return m_helpKind; }
    const QString& sourceFile() const { return m_sourceFile; }
    // The table handed back on close: the data matrix once a complete drive
    // vector is loaded, else the table that the implicit-curve and surface
    // windows handed over.
    const TextTable& handBackTable() const { return m_driveVectorOk ? m_dataTable : m_stringGrid1; }

protected:
    void handBack() override;

private:
    ModuleArgs m_args;
    int m_helpKind;
    QString m_sourceFile;
    TextTable m_dataTable{2, 2};
    TextTable m_stringGrid1{2, 2};
    bool m_driveVectorOk = false;
};

} // namespace tabulo::classification
