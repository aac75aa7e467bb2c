// The optimiser dialog driven through the scripted UiServices on the C++ line
// model: its controls, a method run on the model's thread with the controls
// blocked, closing with results, the keys, and the differences of the
// non-linear-mapping dialog.

#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "nonlinear/optimiser/core/StoredParameters.h"
#include "nonlinear/optimiser/tests/LineModel.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::nonlinear::fixtures::LineModel;
using tabulo::testing::ScriptedUiServices;

namespace {

// Plays the user of the optimiser dialog: widgets are found by object name, values go in through
// valueEntered() or sent events, and messages are read back from the scripted services. dialog()
// builds the input and a backend that shares the fixture's `model` switches, so a test can change
// the model's behaviour after the dialog exists. The usual order is openDialog(), a complete
// parameter vector, a method, waitForMethod(), then reject(), which delivers the fit to `results`.
// HeldModel takes the backend's place where a test has to watch the window's thread during a model
// call.
class OptimiserDialogTest : public ::testing::Test {
protected:
    // The source text supplies the parameter count, here two from p[1] and p[2]; the values come
    // from the C++ model.
    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        root.mkdir(QStringLiteral("Data/Compile"));
        root.mkdir(QStringLiteral("Data/Results"));
        root.writeBytes(QStringLiteral("Data/Compile/RegFce.txt"),
                        "library Funkce;\r\n    f[k]:=p[1]+p[2]*x[1,k];\r\n");
    }
    // `loadingsColCount` is one more than the number of factors, so the default 2 means a
    // one-factor model. The callbacks and the default backend refer to the fixture, so the dialog
    // must be gone before the fixture is.
    std::unique_ptr<OptimiserDialog> dialog(bool mapping = false, int loadingsColCount = 2,
                                            std::unique_ptr<ModelBackend> backend = nullptr) {
        OptimiserInput in =
            mapping ? mappingOptimiser(progDir, QStringLiteral("Results"), QStringLiteral("src.dat"),
                                       fixtures::lineModelData(), fixtures::lineModelRoles(), {2})
                    : factorModelOptimiser(progDir, QStringLiteral("Results"), QStringLiteral("data.dat"),
                                           fixtures::lineModelData(), fixtures::lineModelRoles(), {2},
                                           loadingsColCount, 3, {0.0, 0.5, 1.5});
        // Adds one vector per write, so the size of `results` tells how often results were
        // written.
        in.writeResults = [this](const FitOutcome& fit) {
            results.push_back(fit.p);
            return WrittenResults{};
        };
        in.opened = [this] { ++openedCalls; };
        if (!backend) backend = std::make_unique<LineModel>(model);
        return std::make_unique<OptimiserDialog>(std::move(in), std::move(backend));
    }
    // An ASSERT_ macro needs a void function, so a name that is not found is reported here and
    // comes back as null.
    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    static void enter(OptimiserDialog& d, const char* value) {
        child<QLineEdit>(d, "Edit8")->setText(QString::fromLatin1(value));
        d.valueEntered();
    }
    static QStringList items(OptimiserDialog& d, const char* list) {
        QStringList t;
        auto* l = child<QListWidget>(d, list);
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }

    ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    QString progDir;
    // Shared by reference with the backend. The switches changed after opening are atomic because
    // the model is evaluated on its own thread.
    LineModel::Switches model;
    std::vector<Eigen::VectorXd> results;
    int openedCalls = 0;
};

TEST_F(OptimiserDialogTest, ControlsAndHelp) {
    for (bool mapping : {false, true}) {
        SCOPED_TRACE(mapping);
        auto d = dialog(mapping);
        // Before openDialog() the title names no file; EnterRunAndClose shows the title that
        // replaces it.
        EXPECT_EQ(d->windowTitle(), mapping ? QStringLiteral("Non Linear Mapping - Optimization")
                                            : QStringLiteral("Modelling of Factors - Optimization"));
        const struct {
            const char* name;
            const char* caption;
        } buttons[] = {{"Button1", "Monte Carlo / Run"},
                       {"Button2", "Simplex / Run"},
                       {"Button3", "LevMar / Run"},
                       {"Button4", "InitialParam"}};
        for (const auto& b : buttons)
            EXPECT_EQ(child<QPushButton>(*d, b.name)->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(child<QGroupBox>(*d, "GroupBox3")->title(), QStringLiteral(" Simplex  "));
        EXPECT_EQ(child<QLabel>(*d, "Label12")->text(), QStringLiteral("New Parameters"));
        EXPECT_EQ(child<QLineEdit>(*d, "Edit5")->toolTip(), QStringLiteral("Hodnota parametru lambda"));
        EXPECT_EQ(child<QGroupBox>(*d, "GroupBox7")->toolTip(),
                  QString::fromUtf8("Vstup optimalizovaných parametrů (počet podle regresní funkce)"));
        EXPECT_EQ(child<QProgressBar>(*d, "Gauge1")->orientation(), Qt::Vertical);
        // Help: the factor dialog has the context itself, the mapping dialog only its controls.
        EXPECT_EQ(helpContext(d.get()), mapping ? 0 : 8500);
        EXPECT_EQ(nearestHelpContext(child<QLineEdit>(*d, "Edit8")), 8500);
    }
}

TEST_F(OptimiserDialogTest, EnterRunAndClose) {
    auto d = dialog();
    ASSERT_TRUE(d->openDialog());
    EXPECT_EQ(openedCalls, 1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("NonLinear Regression - Optimization, File: data.dat"));
    EXPECT_EQ(child<QLineEdit>(*d, "Edit1")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(*d, "Edit6")->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>(*d, "Edit7")->text(), QStringLiteral("1"));
    // Two empty items, one for each parameter counted in RegFce.txt.
    EXPECT_EQ(items(*d, "ListBox1"), QStringList({"", ""}));
    // The method stays locked until the parameter vector is complete.
    EXPECT_FALSE(child<QPushButton>(*d, "Button3")->isEnabled());
    EXPECT_EQ(child<QLabel>(*d, "Label13")->text(), QStringLiteral(" Set estimation of parameters "));

    enter(*d, "1");
    EXPECT_EQ(child<QLineEdit>(*d, "Edit8")->text(), QString());
    // Edit7 counts parameters from 1 and the list row counts from 0, so after the first value they
    // stand at 2 and 1.
    EXPECT_EQ(child<QLineEdit>(*d, "Edit7")->text(), QStringLiteral("2"));
    EXPECT_EQ(child<QListWidget>(*d, "ListBox3")->currentRow(), 1);
    // The comma key gives the decimal point.
    auto* value = child<QLineEdit>(*d, "Edit8");
    for (const char* key : {"2", ",", "0"}) {
        // The digits are told apart by the event's text; the key code is Key_0 for both.
        QKeyEvent press(QEvent::KeyPress, key[0] == ',' ? Qt::Key_Comma : Qt::Key_0, Qt::NoModifier,
                        QString::fromLatin1(key));
        QApplication::sendEvent(value, &press);
    }
    EXPECT_EQ(value->text(), QStringLiteral("2.0"));
    d->valueEntered();
    EXPECT_EQ(items(*d, "ListBox2"), QStringList({"1", "2.0"}));
    // At (1, 2) the line gives 3, 5, 7, 9, 11, 13 against the observed 3.1, 4.9, 7.2, 8.8, 11.1,
    // 13.0. The squares add up to 0.11, and sqrt(0.11 / (6 - 2)) = 0.1658312.
    EXPECT_EQ(child<QLineEdit>(*d, "Edit10")->text(), QStringLiteral("1.658312E-01"));
    ASSERT_TRUE(child<QPushButton>(*d, "Button3")->isEnabled());

    // The method runs on the model's thread; the dialog is blocked until it ends.
    child<QLineEdit>(*d, "Edit6")->setText(QStringLiteral("20"));
    child<QPushButton>(*d, "Button3")->click();
    // A fit this small may have ended by the time click() returns, so the blocked state is checked
    // only if the method is still running.
    if (d->methodRunning()) {
        EXPECT_FALSE(child<QGroupBox>(*d, "GroupBox1")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(*d, "BitBtn1")->isEnabled());
        d->reject(); // Esc: nothing happens while the method runs
        EXPECT_TRUE(results.empty());
    }
    // The lists and fields below show the result of a finished method, so they must not be read
    // before this returns.
    d->waitForMethod();
    EXPECT_FALSE(d->methodRunning());
    EXPECT_TRUE(child<QGroupBox>(*d, "GroupBox1")->isEnabled());
    // The gauge ends at the 20 iterations entered above.
    EXPECT_EQ(child<QProgressBar>(*d, "Gauge1")->value(), 20);
    EXPECT_EQ(items(*d, "ListBox1"), QStringList({"1.046667E+00", "1.991429E+00"}));
    EXPECT_EQ(child<QLineEdit>(*d, "Edit9")->text(), QStringLiteral("1.635907E-01"));
    // The change relative to the best value: (0.1635907 - 0.1658312) * 100 / 0.1658312 is about
    // -1.351, negative because the fit improved.
    EXPECT_EQ(child<QLineEdit>(*d, "Edit11")->text(), QStringLiteral("-1.35107266"));
    EXPECT_EQ(ui.messageTexts(), QStringList());

    // A click in the New list offers the item for editing.
    d->newListClicked(0);
    EXPECT_EQ(child<QLineEdit>(*d, "Edit7")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(*d, "Edit8")->text(), QStringLiteral("1.046667E+00"));

    // Once no method is running, the same call closes the dialog and delivers the result.
    d->reject();
    ASSERT_EQ(results.size(), 1u);
    // The tolerance tells the full-precision result from the text in the list: the rounded
    // 1.991429 is about 4.3e-7 away and would not pass.
    EXPECT_NEAR(results[0](1), 1.99142857142857, 1e-7); // numpy.linalg.lstsq
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Results/ZalPar.par")).left(3), QByteArray("2\r\n"));
}

// The line model, held at every load and evaluation until the window's
// thread lets it go (as a slow model holds the helper program), at most 2 s.
class HeldModel : public LineModel {
public:
    // Shared between two threads, hence the atomics: the model's thread sets `waiting` and counts,
    // the window's thread sets `released`.
    struct Hold {
        std::atomic<bool> waiting{false};
        std::atomic<bool> released{false};
        std::atomic<int> holds{0};
        std::atomic<int> timeouts{0};
    };
    HeldModel(Switches& switches, Hold& hold) : LineModel(switches), m_hold(hold) {}
    bool load(QString* reason) override {
        // Held before the real call, so the window's thread has to be free for the load to go on
        // at all within the time limit.
        wait();
        return LineModel::load(reason);
    }
    bool evaluate(const std::vector<double>& p, userfn::ModelValue& v, bool wantF, QString* reason) override {
        wait();
        return LineModel::evaluate(p, v, wantF, reason);
    }

private:
    // `released` is cleared before `waiting` is raised, so the releaser sees a hold only in its
    // fresh state. In the other order it could release, have that wiped out, and release again,
    // which would count one hold twice in busyAtRelease.
    void wait() {
        ++m_hold.holds;
        m_hold.released = false;
        m_hold.waiting = true;
        QElapsedTimer clock;
        clock.start();
        while (!m_hold.released) {
            // The limit turns a blocked window's thread into a failed count instead of a test that
            // hangs: the loop gives up and the model goes on.
            if (clock.elapsed() > 2000) {
                ++m_hold.timeouts;
                break;
            }
            QThread::msleep(1);
        }
        m_hold.waiting = false;
    }
    Hold& m_hold;
};

TEST_F(OptimiserDialogTest, TheDialogPaintsWhileTheModelIsEvaluated) {
    HeldModel::Hold hold;
    // The window's thread: its timers run only while it is not blocked.
    int busyAtRelease = 0;
    QTimer releaser;
    releaser.setInterval(5);
    QObject::connect(&releaser, &QTimer::timeout, [&] {
        // A hold that is already released may still show `waiting` until the model's thread wakes,
        // so it is passed over and not counted again.
        if (!hold.waiting || hold.released) return;
        if (ui.busyDepth > 0) ++busyAtRelease;
        hold.released = true;
    });
    // Must run before openDialog(), because loading the model is already the first hold.
    releaser.start();

    auto d = dialog(false, 2, std::make_unique<HeldModel>(model, hold));
    ASSERT_TRUE(d->openDialog()); // loads the model
    enter(*d, "1");
    enter(*d, "2");           // a complete vector: evaluated
    d->initialParamClicked(); // the stored start values: evaluated
    // The stored start values are items 1 and 2 of {0.0, 0.5, 1.5}; item 0 is not used.
    EXPECT_EQ(items(*d, "ListBox2"), QStringList({"5.000000E-01", "1.500000E+00"}));
    child<QLineEdit>(*d, "Edit2")->setText(QStringLiteral("0"));
    d->runMethod(OptimiserMethod::MonteCarlo);
    d->waitForMethod();
    d->reject(); // the model at the result, for the results
    ASSERT_EQ(results.size(), 1u);

    EXPECT_EQ(hold.timeouts, 0) << "the window's thread was blocked while the model ran";
    // A lower bound: the load, the entered vector, the stored vector and the closing evaluation
    // make four, and the method has to add at least one.
    EXPECT_GE(hold.holds, 5);
    // Equal counts mean that no hold was released without the wait cursor; a hold that timed out
    // would also break the equality.
    EXPECT_EQ(busyAtRelease, hold.holds) << "the wait cursor shows while the model runs";
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(" | ").toStdString();
}

TEST_F(OptimiserDialogTest, OpeningFailureCloses) {
    // The switch is read when the model is loaded, so it has to be set before openDialog().
    model.loads = false;
    auto d = dialog();
    EXPECT_FALSE(d->openDialog());
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList({"Library Funkce.so with function SFunkce was not loaded\n\nThe library is missing"}));
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(results.empty());
}

TEST_F(OptimiserDialogTest, SingularNormalMatrixClosesTheFactorDialog) {
    // Three loadings columns stand for two factors, the number the message below names.
    auto d = dialog(false, 3);
    ASSERT_TRUE(d->openDialog());
    enter(*d, "1");
    enter(*d, "2");
    // Set after the vector is entered, so opening and the first evaluation see the ordinary line.
    // From here f is x whatever p is; the derivatives by p are zero and so is the normal matrix.
    model.constant = true;
    d->runMethod(OptimiserMethod::LevenbergMarquardt);
    d->waitForMethod();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("For 2 factors is Hess matrix singular"));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Warning);
    // The dialog closes by itself after this message; the test does not call reject().
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(results.empty()); // no result was shown
}

TEST_F(OptimiserDialogTest, MappingDoubleClickSetsEveryParameter) {
    auto d = dialog(true);
    ASSERT_TRUE(d->openDialog());
    // The mapping dialog has its own default here, 2.00, where the one-factor dialog shows 1.
    EXPECT_EQ(child<QLineEdit>(*d, "Edit1")->text(), QStringLiteral("2.00"));
    auto* value = child<QLineEdit>(*d, "Edit8");
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), value->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, so the lists can be read on the next line without an event
    // loop.
    QApplication::sendEvent(value, &click);
    EXPECT_EQ(items(*d, "ListBox1"), QStringList({"0.1", "0.1"}));
    EXPECT_EQ(child<QLineEdit>(*d, "Edit7")->text(), QStringLiteral("2"));
    EXPECT_TRUE(child<QPushButton>(*d, "Button1")->isEnabled());
    // A click in the New list does nothing here.
    d->newListClicked(0);
    // The field stays empty, whereas the factor dialog would have offered the item's text for
    // editing.
    EXPECT_EQ(value->text(), QString());
}

} // namespace
