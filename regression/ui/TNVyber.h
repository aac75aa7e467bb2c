#pragma once
// The best-subset window: the best small sets of regressors for one Y.

#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::regression {

class TNVyber : public HandBackDialog {
public:
    static constexpr int kHelpContext = 7500;

    explicit TNVyber(const ModuleArgs& args, QWidget* parent = nullptr);

    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const QString& sourceFile() const { return m_sourceFile; }
    const TextTable& dataMatrix() const { return m_xymat; }

protected:
    void handBack() override;

private:
    ModuleArgs m_args;
    QString m_sourceFile;
    TextTable m_xymat{2, 2};
};

} // namespace tabulo::regression
