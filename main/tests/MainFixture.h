#pragma once
// A temporary package root and an isolated settings folder for driving the
// main window in tests.

#include "main/core/StructLib.h"
#include "main/ui/TNVexa.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QImage>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

namespace tabulo::testing {

class MainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const QString config = root.mkdir(QStringLiteral("config"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
        setHelpViewer([this](int context, const QString&) { helpShown.push_back(context); });
    }
    void TearDown() override {
        setHelpViewer({});
        setHelpFile({});
    }

    // The package root "pkg/" (with the slash).
    QString pkg() const { return root.path(QStringLiteral("pkg/")); }

    static QStringList completeStructLib() {
        QStringList lines;
        for (int k = 0; k < FolderCount; ++k)
            lines << structLibTags().at(k) << QStringLiteral("F%1").arg(k);
        return lines;
    }

    // A package root with "Data/Compile", "ExeS/StructLib.txt" (unless
    // `structLib` is null) and a splash picture.
    void makePackage(const QStringList* structLib, bool withCompile = true) {
        root.mkdir(QStringLiteral("pkg/ExeS/help"));
        root.mkdir(QStringLiteral("pkg/Data"));
        if (withCompile) root.mkdir(QStringLiteral("pkg/Data/Compile"));
        if (structLib)
            root.writeBytes(QStringLiteral("pkg/ExeS/StructLib.txt"),
                            (structLib->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        QImage picture(16, 16, QImage::Format_RGB888);
        picture.fill(Qt::darkBlue);
        picture.save(root.path(QStringLiteral("pkg/IkonaVexa.BMP")), "BMP");
    }
    void makeCompletePackage() {
        const QStringList lines = completeStructLib();
        makePackage(&lines);
    }

    // Settings as after an earlier start.
    void storeRoots() {
        QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
        settings.setValue(QStringLiteral("ExeS"), pkg());
        settings.setValue(QStringLiteral("Data"), pkg());
    }

    MainWindowOptions options(const QString& programFolder = QString()) const {
        MainWindowOptions o;
        o.programFolder = programFolder.isEmpty() ? root.path(QStringLiteral("pkg/ExeS")) : programFolder;
        o.splash = false;
        o.cpuMHz = [] { return 3000.0; };
        o.connectionPossible = [] { return true; };
        o.screenSize = QSize(1000, 800);
        return o;
    }

    std::unique_ptr<TNVexa> startedWindow() {
        auto w = std::make_unique<TNVexa>(options());
        EXPECT_TRUE(w->start());
        return w;
    }

    ScriptedUiServices ui;
    TempRoot root;
    std::vector<int> helpShown;
};

} // namespace tabulo::testing
