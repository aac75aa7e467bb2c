// "Export and run" of the implicit-curve window into the real picture
// editor (no stand-in): the curve around the plotted points is shown as
// render_picture draws the exported files, and "A-Save", "A-New", "A-Open"
// bring it back pixel for pixel.

#include "plot2d/tests/PlotWindowFixture.h"
#include "plot2d/veldrin/core/VeldrinState.h"
#include "plot2d/veldrin/ui/TNImplicit.h"

#include "presentation/tests/EditorRoundTrip.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using namespace tabulo::presentation::testing;

namespace {

struct ImplicitRoundTrip : PlotWindowFixture {
    void SetUp() override {
        veldrinState().reset();
        PlotWindowFixture::SetUp();
    }
    void TearDown() override {
        PlotWindowFixture::TearDown();
        veldrinState().reset();
    }
};

TEST_F(ImplicitRoundTrip, TheCurveAroundThePointsComesBack) {
    TNImplicit w(args(), kTestScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    auto trip = driveEditorRoundTrip(root.path(QStringLiteral("Data/Presentation")));
    ui.messageAnswers.push_back(No); // "Save data ?"
    child<QPushButton>(w, "BitBtn2")->click();

    expectThePictureCameBack(*trip);
    EXPECT_TRUE(trip->axisAfterReopen);
    EXPECT_GT(pixelsOtherThan(trip->shown, qRgb(255, 255, 255)), 1000) << "the exported curve shows";
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
}

} // namespace
