#include "plot3d/montaro/core/LandModes.h"

namespace tabulo::montaro {

LandMode landMode(int mode) {
    LandMode m;
    m.mode = mode;
    switch (mode) {
    case 1:
        m.caption = QStringLiteral("3D-Plot-Interpol - xyzTab");
        m.helpContext = 12700;
        break;
    case 2:
        m.caption = QStringLiteral("3D-Plot-Interpol");
        m.helpContext = 12750;
        break;
    case 3:
        m.caption = QStringLiteral("3D-Plot-Aprox - xyzTab");
        m.helpContext = 12800;
        break;
    case 4:
        m.caption = QStringLiteral("3D-Plot-Aprox");
        m.helpContext = 12850;
        break;
    default:
        m.caption = QStringLiteral("3D-Plot");
        return m;
    }
    m.tableInput = mode == 1 || mode == 3;
    m.approximation = mode == 3 || mode == 4;
    if (m.approximation) {
        m.fitGroupCaption = QStringLiteral(" Aproximation ");
        m.fitGroupHint = QStringLiteral("Aproximace zadaných bodů plochou");
        m.calculateHint = QStringLiteral("Aproximuje zadané body plochou a nakreslí obrázek");
        m.spinHint = QStringLiteral("Stupeň Bézierovy plochy použité k aproximaci, lze měnit připojeným "
                                    "přepínačem nebo zadáním čísla");
    } else {
        m.fitGroupCaption = QStringLiteral(" Interpolation ");
        m.fitGroupHint = QStringLiteral("Interpolace zadaných bodů plochou");
        m.calculateHint = QStringLiteral("Interpoluje zadané body plochou a nakreslí obrázek");
        m.spinHint = QStringLiteral(
            "Hustota bodů interpolované plochy, lze měnit připojeným přepínačem nebo zadáním čísla");
    }
    return m;
}

} // namespace tabulo::montaro
