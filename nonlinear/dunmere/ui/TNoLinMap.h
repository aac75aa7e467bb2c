#pragma once
// The non-linear mapping window.

#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::nonlinear {

class TNoLinMap : public HandBackDialog {
public:
    static constexpr int kHelpContext = 10300;

    explicit TNoLinMap(const ModuleArgs& args, QWidget* parent = nullptr);

    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const QString& sourceFile() const { return m_sourceFile; }
    const TextTable& dataMatrix() const { return m_data; }

protected:
    void handBack() override;

private:
    ModuleArgs m_args;
    QString m_sourceFile;
    TextTable m_data{2, 2};
};

} // namespace tabulo::nonlinear
