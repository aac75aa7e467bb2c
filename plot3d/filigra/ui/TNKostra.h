#pragma once
// The 3D-to-2D shapes window. It hands no matrix back.

#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::plot3d {

class TNKostra : public QDialog {
public:
    static constexpr int kHelpContext = 12200;

    explicit TNKostra(const ModuleArgs& args, QWidget* parent = nullptr);

    const ModuleArgs& args() const { return m_args; }

private:
    ModuleArgs m_args;
};

} // namespace tabulo::plot3d
