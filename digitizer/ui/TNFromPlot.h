#pragma once
// The digitiser window. It has no Esc key.

#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::digitizer {

class TNFromPlot : public QDialog {
public:
    static constexpr int kHelpContext = 525;

    explicit TNFromPlot(const ModuleArgs& args, QWidget* parent = nullptr);

    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModuleArgs m_args;
};

} // namespace tabulo::digitizer
