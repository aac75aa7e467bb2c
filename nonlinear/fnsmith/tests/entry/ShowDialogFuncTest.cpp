// ShowDialogFunc as a program outside the package calls it: libFnsmith.so
// loaded with dlopen (this test links nothing of it), the editor driven
// through the scripted UiServices. The library it builds from NIST's Misra1a
// model is called through the helper program at the certified parameters.

#include "shared/core/TextFile.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace tabulo;
using tabulo::testing::TempRoot;

namespace {

using ShowDialogFuncEntry = bool (*)(const char* helpFile, const char* progDir);

class ShowDialogFuncTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = ::dlopen(FNSMITH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        entry = reinterpret_cast<ShowDialogFuncEntry>(::dlsym(library, "ShowDialogFunc"));
        ASSERT_NE(entry, nullptr);
        progDir = root.path() + QLatin1Char('/');
        root.mkdir(QStringLiteral("Data/Compile"));
        root.mkdir(QStringLiteral("Data/RegFce"));
    }
    void TearDown() override {
        if (library) ::dlclose(library);
    }

    // Calls the entry; `act` runs once on the editor window when it is open.
    bool call(const std::function<void(QWidget*)>& act) {
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != QLatin1String("Form1")) return;
            timer.stop();
            act(w);
        });
        timer.start();
        return entry("", progDir.toUtf8().constData());
    }

    void* library = nullptr;
    ShowDialogFuncEntry entry = nullptr;
    tabulo::testing::ScriptedUiServices ui;
    TempRoot root;
    QString progDir;
};

// NIST StRD Misra1a: y = b1*(1-exp(-b2*x)), 14 observations (y, x).
userfn::ModelData misra1aData() {
    static const double observations[][2] = {{10.07, 77.6},  {14.73, 114.9}, {17.94, 141.1}, {23.93, 190.8},
                                             {29.61, 239.9}, {35.18, 289.0}, {40.02, 332.8}, {44.82, 378.4},
                                             {50.76, 434.8}, {55.05, 477.3}, {61.01, 536.8}, {66.40, 593.1},
                                             {75.47, 689.1}, {81.78, 760.0}};
    userfn::ModelData d;
    d.rad = 14;
    d.y.assign(15, 0.0);
    d.x.assign(2, std::vector<double>(15, 0.0));
    d.xIndex.assign(15, 0);
    for (int k = 1; k <= 14; ++k) {
        d.y[k] = observations[k - 1][0];
        d.x[1][k] = observations[k - 1][1];
        d.xIndex[k] = k;
    }
    d.fLength = 15;
    return d;
}

TEST_F(ShowDialogFuncTest, BuildsMisra1aAndReturnsTrueWithTheCertifiedSumOfSquares) {
    const QString fun = root.path(QStringLiteral("Data/RegFce/Misra1a.fun"));
    ASSERT_TRUE(
        writeTextLines(fun, {"  var", "    k:Integer;", "  begin", "    S:=0;", "    for k:=1 to Rad do",
                             "      begin", "        f[k]:=p[1]*(1-exp(-p[2]*x[1,k]));",
                             "        S:=S+sqr(f[k]-y[k]);", "      end;", "  end;"}));
    ASSERT_TRUE(writeTextLines(root.path(QStringLiteral("Data/Compile/LastPathRegFce.txt")), {fun}));
    // The reopened function counts as changed: the compile and the closing ask for its name.
    ui.saveAnswers = {fun, fun};
    const bool ok = call([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click(); });
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(ok);
    const QString library = root.path(QStringLiteral("Data/Compile/Funkce.so"));
    ASSERT_TRUE(QFile::exists(library));

    // NIST StRD Misra1a, certified values: b1 = 2.3894212918E+02, b2 = 5.5015643181E-04,
    // residual sum of squares 1.2455138894E-01 (11 significant digits certified).
    userfn::ModelFunction model;
    ASSERT_TRUE(model.load(library).loaded());
    ASSERT_TRUE(model.setData(misra1aData()).ok);
    const double p[] = {0.0, 2.3894212918E+02, 5.5015643181E-04};
    userfn::ModelValue value;
    ASSERT_TRUE(model.evaluate(p, 3, value).ok);
    EXPECT_TRUE(value.nk);
    EXPECT_NEAR(value.s, 1.2455138894E-01, 1e-9);
}

TEST_F(ShowDialogFuncTest, ClosedWithoutACompileReturnsFalse) {
    const bool ok = call([](QWidget* w) { w->close(); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/Compile/Funkce.dpr"))));
}

} // namespace
