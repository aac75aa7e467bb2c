#pragma once
// The latent-variable window: one window for the seven methods, chosen by mode.

#include "shared/core/TextTable.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::latent {

class ProgressDigits;

class TNLatent : public QDialog {
public:
    TNLatent(const ModuleArgs& args, int mode, QWidget* parent = nullptr);
    ~TNLatent() override;

    // The caption and help context of a mode; a mode outside 1..7 keeps the
    // form's caption and has no help context.
    static QString captionForMode(int mode);
    static int helpContextForMode(int mode);

    // The latent window that is open now (the progress exports act on it).
    static TNLatent* openWindow();

    int mode() const { return m_mode; }
    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const QString& sourceFile() const { return m_sourceFile; }
    const TextTable& dataMatrix() const { return m_xymat; }
    ProgressDigits* progress() const { return m_progress; }

protected:
    void done(int result) override;

private:
    ModuleArgs m_args;
    int m_mode;
    QString m_sourceFile;
    TextTable m_xymat{2, 2};
    ProgressDigits* m_progress;
    bool m_handedBack = false;
};

} // namespace tabulo::latent
