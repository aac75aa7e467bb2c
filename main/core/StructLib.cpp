#include "main/core/StructLib.h"

namespace tabulo {

const QStringList& structLibTags() {
    static const QStringList tags = {
        QStringLiteral("###Results"),      QStringLiteral("###1DNumCal"),
        QStringLiteral("###2DNumCal"),     QStringLiteral("###1DStatAnal"),
        QStringLiteral("###/mDStatAnal"),  QStringLiteral("###Anova"),
        QStringLiteral("###MulReg"),       QStringLiteral("###omegaMulreg"),
        QStringLiteral("###miMulreg"),     QStringLiteral("###Optim"),
        QStringLiteral("###PCA"),          QStringLiteral("###omegaPCA"),
        QStringLiteral("###FA"),           QStringLiteral("###CDA"),
        QStringLiteral("###RivEzU"),       QStringLiteral("###ModFac"),
        QStringLiteral("###CCA"),          QStringLiteral("###PLS"),
        QStringLiteral("###CA,LDA"),       QStringLiteral("###NonLinearMapping"),
        QStringLiteral("###Calibration"),  QStringLiteral("###3D->2DGraphic"),
        QStringLiteral("###3D-Graphic"),   QStringLiteral("###3DGraphic_xyzTab"),
        QStringLiteral("###Presentation"),
    };
    return tags;
}

PackageConfig parseStructLib(const QStringList& lines) {
    qsizetype next = 0;
    auto readLine = [&]() -> QString {
        if (next >= lines.size()) return {};
        return lines.at(next++).left(StructLibLineLimit);
    };

    PackageConfig config;
    config.folders.fill(QString(), FolderCount);
    bool mismatch = false;
    const QStringList& tags = structLibTags();
    for (int k = 0; k < FolderCount; ++k) {
        if (readLine() == tags.at(k))
            config.folders[k] = readLine();
        else
            mismatch = true;
    }
    if (readLine() == QLatin1String("###Printer") && readLine() == QLatin1String("No"))
        config.printingOn = false;
    config.configComplete = !mismatch;
    return config;
}

} // namespace tabulo
