#pragma once
// The regression window: ordinary, weighted and self-consistent weighted
// multiple linear regression.

#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::regression {

class TNMulreg : public HandBackDialog {
public:
    static constexpr int kHelpContext = 7000;

    TNMulreg(const ModuleArgs& args, int regressionMode, QWidget* parent = nullptr);

    // The caption of the window in a regression mode (the form's own caption
    // for a mode outside 1..3).
    static QString captionForMode(int regressionMode);

    int regressionMode() const { return m_mode; }
    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const QString& sourceFile() const { return m_sourceFile; }
    const TextTable& dataMatrix() const { return m_xymat; }

protected:
    // Every way of closing ends here: the data matrix goes back to the caller.
    void handBack() override;

private:
    ModuleArgs m_args;
    int m_mode;
    QString m_sourceFile;
    TextTable m_xymat{2, 2};
    bool m_workColumnAppended = false;
};

} // namespace tabulo::regression
