// The optimiser dialog on the X server (xvfb-run), shown as its opener shows
// it: it opens once it stands on the screen, at the size its controls need,
// while its opening waits for the model.

#include "nonlinear/optimiser/tests/LineModel.h"
#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// The line model, slow to load as the helper program is.
class SlowToLoad : public fixtures::LineModel {
public:
    using LineModel::LineModel;
    bool load(QString* reason) override {
        QThread::msleep(300);
        return LineModel::load(reason);
    }
};

TEST(OptimiserDialogScreenTest, OpensOnTheScreenAtTheSizeOfItsControls) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    root.mkdir(QStringLiteral("Data/Compile"));
    root.mkdir(QStringLiteral("Data/Results"));
    root.writeBytes(QStringLiteral("Data/Compile/RegFce.txt"),
                    "library Funkce;\r\n    f[k]:=p[1]+p[2]*x[1,k];\r\n");
    fixtures::LineModel::Switches model;
    // Opened from a window, as the model windows open it.
    QDialog opener;
    opener.resize(600, 600);
    opener.show();
    OptimiserDialog d(factorModelOptimiser(progDir, QStringLiteral("Results"), QStringLiteral("data.dat"),
                                           fixtures::lineModelData(), fixtures::lineModelRoles(), {2}, 2, 3,
                                           {0.0, 0.5, 1.5}),
                      std::make_unique<SlowToLoad>(model), &opener);
    // Shown modally as its opener shows it; looked at once it has opened.
    bool opened = false;
    QSize size, needed;
    QTimer look;
    look.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    bool looked = false;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!looked) {
            if (d.session().parameterCount() == 0 && clock.elapsed() < 10000) return;
            looked = true;
            opened = d.session().parameterCount() == 2;
            size = d.size();
            needed = d.layout()->minimumSize();
        }
        // The count can be seen while the opening still waits for the model,
        // when the dialog refuses to close: asked again until it has closed.
        d.reject();
        if (!d.isVisible()) look.stop();
    });
    look.start();
    d.exec();
    ASSERT_TRUE(opened) << "the dialog did not open";
    EXPECT_GE(size.width(), needed.width());
    EXPECT_GE(size.height(), needed.height());
}

} // namespace
