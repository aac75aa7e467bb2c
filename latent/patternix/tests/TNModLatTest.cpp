// The pattern-model window: its opening state, the flow from source matrix to
// results, the drive vectors it accepts and refuses, the weighting entries,
// the result buttons and the exported entry point.

#include "latent/patternix/ui/TNModLat.h"
#include "latent/common/ProgressDigits.h"
#include "latent/patternix/Patternix.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::patternix;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

template <typename W> W* child(QWidget& w, const QString& name) {
    W* found = w.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}
QPushButton* button(QWidget& w, int n) {
    return child<QPushButton>(w, QStringLiteral("Button%1").arg(n));
}
QCheckBox* check(QWidget& w, int n) {
    return child<QCheckBox>(w, QStringLiteral("CheckBox%1").arg(n));
}
QString labelText(QWidget& w, int n) {
    return child<QLabel>(w, QStringLiteral("Label%1").arg(n))->text();
}
// List, PrintList, Plots Score, Plots Loadings, Plots Residuals.
std::vector<bool> resultButtons(QWidget& w) {
    std::vector<bool> on;
    for (int n : {8, 9, 10, 11, 12})
        on.push_back(button(w, n)->isEnabled());
    return on;
}

// A matrix file of `columns` data columns, `rows` objects and the cell values
// that `cell(c, i)` gives; a drive vector with the roles.
QByteArray matrixFile(int columns, int rows, const std::function<QString(int c, int i)>& cell) {
    QByteArray b = "test matrix\r\n" + QString::number(columns).rightJustified(10).toLatin1() + "\r\n" +
                   QString::number(rows).rightJustified(10).toLatin1() + "\r\n";
    for (int c = 1; c <= columns; ++c) {
        b += QStringLiteral("C%1").arg(c).leftJustified(20).toLatin1() + "\r\n";
        for (int i = 1; i <= rows; ++i)
            b += cell(c, i).rightJustified(10).toLatin1() + "#\r\n";
    }
    for (int i = 1; i <= rows; ++i)
        b += QStringLiteral("O%1").arg(i).leftJustified(20).toLatin1() + "#\r\n";
    return b;
}
QByteArray driveVectorFile(const QString& roles) {
    QByteArray b = "Data/RivEzU/ridvec/x.riv\r\n" + QByteArray::number(roles.size()) + "\r\n";
    for (int c = 1; c <= roles.size(); ++c)
        b += QString(roles[c - 1]).toLatin1() + "     " + QByteArray::number(c) + "     C" +
             QByteArray::number(c) + "\r\n";
    return b;
}

class TNModLatTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString data = TempRoot::sourceDir() + QStringLiteral("/latent/patternix/tests/data/");
        for (const auto& [from, to] :
             {std::pair{"IrisPatterns.dat", "Data/RivEzU/IrisPatterns.dat"},
              std::pair{"IrisPatterns.riv", "Data/RivEzU/ridvec/IrisPatterns.riv"}}) {
            QFile f(data + QString::fromLatin1(from));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            root.writeBytes(QString::fromLatin1(to), f.readAll());
        }
        root.mkdir(QStringLiteral("Data/Results"));
        ClearHandoff(progDir());
    }
    QString progDir() const { return root.path() + QLatin1Char('/'); }
    ModuleArgs args() const {
        return ModuleArgs{QString(),
                          progDir(),
                          QStringLiteral("Results"),
                          QStringLiteral("RivEzU"),
                          QStringLiteral("Presentation"),
                          4,
                          7,
                          false};
    }
    void attach(TNModLat& w) {
        latent::LatentWindowServices s;
        s.showReport = [this](const QString&, const QString&, const QString& f) { reports << f; };
        s.printReport = s.showReport;
        s.ploty = [this](const latent::PlotWindowCall& c, int& row, int& col) {
            plots << c.fileName;
            row = plotRow;
            col = 9;
        };
        w.setServices(s);
    }
    void load(TNModLat& w, const QString& dat, const QString& riv) {
        ui.openAnswers = {root.path(dat), root.path(riv)};
        w.sourceMatrixClicked();
        w.driveVectorClicked();
    }
    void loadIris(TNModLat& w) {
        load(w, QStringLiteral("Data/RivEzU/IrisPatterns.dat"),
             QStringLiteral("Data/PracRidVec/IrisPatterns.riv"));
    }

    ScriptedUiServices ui;
    TempRoot root;
    QStringList reports, plots;
    int plotRow = 1;
};

TEST_F(TNModLatTest, FlowFromSourceToResults) {
    TNModLat w(args());
    attach(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modelling of Latent Variables"));
    for (const char* name : {"GroupBox5", "BitBtn1", "Button12", "Edit5", "RadioButton7", "CheckBox4"})
        EXPECT_EQ(helpContext(w.findChild<QWidget*>(QString::fromLatin1(name))), 9500) << name;
    EXPECT_EQ(helpContext(&w), 9500);
    EXPECT_TRUE(labelText(w, 2).isEmpty());
    EXPECT_TRUE(labelText(w, 6).isEmpty());
    EXPECT_EQ(labelText(w, 1), QStringLiteral(" Select file of source matrix "));
    EXPECT_FALSE(button(w, 2)->isEnabled());
    EXPECT_FALSE(button(w, 3)->isEnabled());
    EXPECT_EQ(resultButtons(w), std::vector<bool>(5, false));
    EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("GroupBox3"))->isHidden());
    EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("GroupBox4"))->isHidden());
    EXPECT_EQ((std::vector<bool>{check(w, 1)->isChecked(), check(w, 2)->isChecked(), check(w, 3)->isChecked(),
                                 check(w, 4)->isChecked()}),
              (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(check(w, 3)->text(), QStringLiteral("Standardiazation "));
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("RadioButton6"))->isChecked());

    loadIris(w);
    EXPECT_EQ(ui.openRequests.front().folder, progDir() + QStringLiteral("Data/RivEzU/"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modelling of Latent Variables, File: ") +
                                   root.path(QStringLiteral("Data/RivEzU/IrisPatterns.dat")));
    EXPECT_EQ(labelText(w, 2), QStringLiteral("Required Number of"));
    EXPECT_EQ(labelText(w, 6), QStringLiteral("ModLat Variable = 2"));
    EXPECT_EQ(labelText(w, 1), QStringLiteral(" Set Run "));
    EXPECT_TRUE(button(w, 3)->isEnabled());

    w.runClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(resultButtons(w), (std::vector<bool>{true, false, true, true, true}));
    EXPECT_TRUE(button(w, 3)->isEnabled()); // the user may change the conditions and run again
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("Data/Results/LatResid.plt"))));

    button(w, 8)->click();
    EXPECT_EQ(reports, QStringList{progDir() + QStringLiteral("Data/Results/TempResult.txt")});
    plotRow = 7;
    button(w, 10)->click(); // scores: the row is the object, the column goes back to 1
    EXPECT_EQ(w.pointRow(), 7);
    EXPECT_EQ(w.pointCol(), 1);
    plotRow = 3;
    button(w, 11)->click(); // loadings: the row is a data column
    EXPECT_EQ(w.pointRow(), 1);
    EXPECT_EQ(w.pointCol(), 3);
    plotRow = 151; // residuals: cell 151 is object 1 of the second analysed column
    button(w, 12)->click();
    EXPECT_EQ(w.pointRow(), 1);
    EXPECT_EQ(w.pointCol(), 2);
    plotRow = 601; // beyond the 600 cells: the point stays
    button(w, 12)->click();
    EXPECT_EQ(w.pointRow(), 1);
    EXPECT_EQ(w.pointCol(), 2);
    EXPECT_EQ(plots.back(), progDir() + QStringLiteral("Data/Results/LatResid.plt"));

    // Both blocks off: error 5, and the results of the run before are gone.
    check(w, 1)->setChecked(false);
    w.runClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList{patternErrorText(5)});
    EXPECT_EQ(resultButtons(w), std::vector<bool>(5, false));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/Results/LatResid.plt"))));
}

TEST_F(TNModLatTest, PatternCountsAcceptedAndRefused) {
    // One analysed column and 15 or 16 patterns.
    root.writeBytes(QStringLiteral("Data/RivEzU/wide.dat"), matrixFile(17, 40, [](int c, int i) {
                        return QString::number((c * 7 + i * i) % 11 + (c == 1 ? i : 0));
                    }));
    root.writeBytes(QStringLiteral("Data/RivEzU/ridvec/p15.riv"),
                    driveVectorFile(QStringLiteral("xx") + QString(15, QLatin1Char('p'))));
    root.writeBytes(QStringLiteral("Data/RivEzU/ridvec/p16.riv"),
                    driveVectorFile(QStringLiteral("x") + QString(16, QLatin1Char('p'))));
    root.writeBytes(QStringLiteral("Data/RivEzU/ridvec/none.riv"),
                    driveVectorFile(QString(17, QLatin1Char('x'))));
    root.writeBytes(QStringLiteral("Data/RivEzU/four.riv"), driveVectorFile(QStringLiteral("xxpp")));
    TNModLat w(args());
    load(w, QStringLiteral("Data/RivEzU/wide.dat"), QStringLiteral("Data/PracRidVec/p16.riv"));
    EXPECT_EQ(ui.messageTexts(), QStringList{patternErrorText(10)});
    EXPECT_FALSE(button(w, 3)->isEnabled());
    EXPECT_EQ(labelText(w, 1), QStringLiteral(" Select file of drive vector "));

    // Each refused drive vector after an accepted one: the error, "Run" off,
    // the instruction asking for another drive vector, and neither the model
    // size nor the variance of a run before shown.
    const struct {
        const char* file;
        int error;
    } refused[] = {
        {"Data/PracRidVec/p16.riv", 10},
        {"Data/PracRidVec/none.riv", 8},
        {"Data/RivEzU/four.riv", 6}, // another width
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file);
        ui.messages.clear();
        ui.openAnswers = {root.path(QStringLiteral("Data/PracRidVec/p15.riv"))};
        w.driveVectorClicked();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(button(w, 3)->isEnabled());
        EXPECT_EQ(labelText(w, 2), QStringLiteral("Required Number of"));
        EXPECT_EQ(labelText(w, 6), QStringLiteral("ModLat Variable = 15"));
        EXPECT_EQ(labelText(w, 1), QStringLiteral(" Set Run "));
        w.progress()->setVariance(57, false); // as a run leaves it

        ui.openAnswers = {root.path(QString::fromLatin1(r.file))};
        w.driveVectorClicked();
        EXPECT_EQ(ui.messageTexts(), QStringList{patternErrorText(r.error)});
        EXPECT_FALSE(button(w, 3)->isEnabled());
        EXPECT_EQ(labelText(w, 1), QStringLiteral(" Select file of drive vector "));
        EXPECT_TRUE(labelText(w, 2).isEmpty());
        EXPECT_TRUE(labelText(w, 6).isEmpty());
        EXPECT_EQ(w.progress()->varianceGauge()->value(), 0);
    }

    // A cancelled dialog leaves the accepted drive vector in force: "Run"
    // on, as the instruction says.
    ui.messages.clear();
    ui.openAnswers = {root.path(QStringLiteral("Data/PracRidVec/p15.riv"))};
    w.driveVectorClicked();
    ui.openAnswers = {QString()};
    w.driveVectorClicked();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(button(w, 3)->isEnabled());
    EXPECT_EQ(labelText(w, 1), QStringLiteral(" Set Run "));
    EXPECT_EQ(labelText(w, 6), QStringLiteral("ModLat Variable = 15"));

    // A drive vector that does not read: the source matrix is to be loaded
    // again before anything else.
    root.writeBytes(QStringLiteral("Data/RivEzU/ridvec/broken.riv"), "no drive vector\r\nx\r\n");
    ui.openAnswers = {root.path(QStringLiteral("Data/RivEzU/ridvec/broken.riv"))};
    w.driveVectorClicked();
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_FALSE(button(w, 3)->isEnabled());
    EXPECT_EQ(labelText(w, 1), QStringLiteral(" Select file of source matrix "));
}

TEST_F(TNModLatTest, MissingAndWeightedPatterns) {
    QByteArray data = root.readBytes(QStringLiteral("Data/RivEzU/IrisPatterns.dat"));
    TNModLat w(args());
    attach(w);
    double width = -1, exponent = -1;
    w.setCore([&](const ModelRequest& r) {
        width = r.options.width;
        exponent = r.options.exponent;
        return outsidePatternCore()(r);
    });
    root.writeBytes(QStringLiteral("Data/RivEzU/ridvec/weighted.riv"),
                    driveVectorFile(QStringLiteral("xxxxpw")));
    load(w, QStringLiteral("Data/RivEzU/IrisPatterns.dat"), QStringLiteral("Data/PracRidVec/weighted.riv"));
    EXPECT_TRUE(w.weighted());
    EXPECT_FALSE(child<QGroupBox>(w, QStringLiteral("GroupBox3"))->isHidden());
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Edit4"))->text(), QStringLiteral("10.0"));
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Edit5"))->text(), QStringLiteral("2.0"));
    EXPECT_EQ(labelText(w, 1), QStringLiteral(" Set Width and Exponent and/or Run "));
    w.runClicked();
    EXPECT_EQ(width, 10.0);
    EXPECT_EQ(exponent, 2.0);

    // Then a drive vector without a weighted pattern: the model gets 0.5 and 0.5.
    ui.openAnswers = {root.path(QStringLiteral("Data/PracRidVec/IrisPatterns.riv"))};
    w.driveVectorClicked();
    EXPECT_FALSE(w.weighted());
    w.runClicked();
    EXPECT_EQ(width, 0.5);
    EXPECT_EQ(exponent, 0.5);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();

    // "-" in a pattern column: no t-test.
    check(w, 4)->setChecked(true);
    const QByteArray one = "\r\n         1#\r\n";
    data.replace(data.indexOf(one), one.size(), "\r\n         -#\r\n");
    root.writeBytes(QStringLiteral("Data/RivEzU/missing.dat"), data);
    load(w, QStringLiteral("Data/RivEzU/missing.dat"), QStringLiteral("Data/PracRidVec/IrisPatterns.riv"));
    EXPECT_TRUE(w.missingPattern());
    EXPECT_FALSE(check(w, 4)->isChecked());
    EXPECT_FALSE(check(w, 4)->isEnabled());
    w.runClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(resultButtons(w), (std::vector<bool>{true, false, true, true, true}));
}

TEST_F(TNModLatTest, EntryPointOpensTheWindowAndHandsBackItsMatrix) {
    const QByteArray dir = progDir().toUtf8();
    const auto call = tabulo::testing::callEntryWindow(progDir(), [&](int* row, int* col) {
        PrgModLat("", dir.constData(), "Results", "RivEzU", "Presentation", row, col, 0);
    });
    ASSERT_TRUE(call.seen);
    EXPECT_EQ(call.title, QStringLiteral("Modelling of Latent Variables"));
    EXPECT_EQ(call.helpContext, 9500);
    EXPECT_TRUE(call.openAfterEsc); // Esc closes only from the standardisation box
    EXPECT_EQ(call.pointRow, 4);
    EXPECT_EQ(call.pointCol, 7);
    EXPECT_TRUE(tabulo::testing::handedBackEmptyGrid(progDir()));
    // No window open: the progress exports do nothing.
    InfoModLat(0);
    InfoModLatVV(50);
    InfoModLatProgr(50);
}

} // namespace
