#pragma once
// The pattern-model window: latent variables defined by pattern columns.

#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::latent {

class ProgressDigits;

class TNModLat : public HandBackDialog {
public:
    static constexpr int kHelpContext = 9500;

    explicit TNModLat(const ModuleArgs& args, QWidget* parent = nullptr);
    ~TNModLat() override;

    // The pattern-model window that is open now (the progress exports act on it).
    static TNModLat* openWindow();

    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const QString& sourceFile() const { return m_sourceFile; }
    const TextTable& dataMatrix() const { return m_xymat; }
    ProgressDigits* progress() const { return m_progress; }

protected:
    void handBack() override;

private:
    ModuleArgs m_args;
    QString m_sourceFile;
    TextTable m_xymat{2, 2};
    ProgressDigits* m_progress;
};

} // namespace tabulo::latent
