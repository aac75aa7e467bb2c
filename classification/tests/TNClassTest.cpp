// The classification window: the guided sequence as a table of handler
// sequences and the controls they leave open, the texts that lead the user,
// the weights and the exponent, Calculate and Run through the window, the
// close hand-back, Esc and the entry point.

#include "classification/ui/TNClass.h"
#include "classification/Sorvald.h"
#include "classification/core/ClassTexts.h"
#include "classification/core/SimilarityFile.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

using namespace tabulo;
using namespace tabulo::classification;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// A package root with a "Class" module folder: data matrices of four
// objects (x1 x2 o1 b1 b2 class) and drive vectors of six entries.
class Root {
public:
    Root() {
        m_root.mkdir("Data/Class/ridvec");
        m_root.mkdir("Data/PracRidVec");
        m_root.mkdir("Data/Results");
        const std::vector<QStringList> good{{"1", "2", "1", "1", "0", "1"},
                                            {"2", "2", "2", "0", "1", "1"},
                                            {"4", "1", "3", "0", "1", "2"},
                                            {"3", "5", "1", "1", "1", ""}};
        writeData("Mixed.dat", good);
        auto holes = good;
        holes[1][0] = "";
        writeData("Holes.dat", holes);
        auto badNominal = good;
        badNominal[2][3] = "2";
        writeData("BadNominal.dat", badNominal);
        auto flat = good;
        for (auto& row : flat)
            row[0] = "5";
        writeData("Flat.dat", flat);
        writeData("Classes.dat", {{"1", "2", "1", "1", "0", "1"},
                                  {"2", "3", "2", "0", "1", "1"},
                                  {"3", "1", "3", "0", "1", "1"},
                                  {"5", "4", "1", "1", "1", "2"},
                                  {"6", "7", "1", "1", "1", "2"},
                                  {"8", "5", "1", "1", "1", "2"},
                                  {"4", "3", "1", "1", "1", " "}});
        writeDrive("Mixed.riv", "xxobbc");
        writeDrive("NoMetric.riv", "--obbc");
        writeDrive("MetricOnly.riv", "xx---c");
        writeDrive("Short.riv", "xxobb");
    }

    ModuleArgs args() const {
        return ModuleArgs{QString(), m_root.path() + "/", "Results", "Class", "Presentation", 1, 1, false};
    }
    QString data(const QString& name) const { return m_root.path("Data/Class/" + name); }
    // The drive vector as the dialog offers it: the copy in the work folder.
    QString drive(const QString& name) const { return m_root.path("Data/PracRidVec/" + name); }
    QString results(const QString& name) const { return m_root.path("Data/Results/" + name); }

private:
    void writeData(const QString& name, const std::vector<QStringList>& rows) {
        TextTable t(7, int(rows.size()) + 1);
        const QStringList columns{"x1", "x2", "o1", "b1", "b2", "class"};
        for (int j = 0; j < 6; ++j)
            t.setCell(j + 1, 0, columns[j]);
        for (int i = 0; i < int(rows.size()); ++i) {
            t.setCell(0, i + 1, QStringLiteral("Obj%1").arg(i + 1));
            for (int j = 0; j < 6; ++j)
                t.setCell(j + 1, i + 1, rows[size_t(i)][j]);
        }
        ASSERT_TRUE(WriteMatrixFile(data(name), t, name));
    }
    void writeDrive(const QString& name, const QString& roles) {
        QStringList lines{"Data/Class/ridvec/" + name, QString::number(roles.size())};
        for (int j = 0; j < roles.size(); ++j)
            lines << QString(roles[j]) + QStringLiteral("     %1     col%1").arg(j + 1);
        ASSERT_TRUE(writeTextLines(m_root.path("Data/Class/ridvec/" + name), lines));
    }

    TempRoot m_root;
};

// The sequence's controls that are open, as letters: D drive vector, T
// transformation, S scales, X exponent, W weights, C Calculate, L method
// list (filled and enabled), R Run.
QString openControls(TNClass& w) {
    QString open;
    auto on = [&w](const char* name) {
        return w.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
    };
    if (on("Button2") && on("Edit2")) open += 'D';
    if (on("ComboBox1")) open += 'T';
    if (on("ComboBox2")) open += 'S';
    auto* exponent = w.findChild<QLineEdit*>("Edit3");
    if (exponent->isEnabled() && !exponent->isHidden()) open += 'X';
    if (on("Edit4") && on("SpinButton1")) open += 'W';
    if (on("Button3")) open += 'C';
    auto* methods = w.findChild<QListWidget*>("ListBox1");
    if (methods->isEnabled() && methods->count() == 10) open += 'L';
    if (on("Button6")) open += 'R';
    return open;
}

using Step = std::function<void(TNClass&, ScriptedUiServices&, const Root&)>;

Step source(const QString& name) {
    return [name](TNClass& w, ScriptedUiServices& ui, const Root& root) {
        ui.openAnswers.push_back(name.isEmpty() ? QString() : root.data(name));
        w.sourceMatrixClicked();
    };
}
Step driveVector(const QString& name) {
    return [name](TNClass& w, ScriptedUiServices& ui, const Root& root) {
        ui.openAnswers.push_back(name.isEmpty() ? QString() : root.drive(name));
        w.driveVectorClicked();
    };
}
Step transformation(int line) {
    return [line](TNClass& w, ScriptedUiServices&, const Root&) { w.transformationChosen(line); };
}
Step measure(int line) {
    return [line](TNClass& w, ScriptedUiServices&, const Root&) {
        w.scalesDoubleClicked();
        w.measureChosen(line);
    };
}
Step exponent(const QString& text) {
    return [text](TNClass& w, ScriptedUiServices&, const Root&) {
        w.findChild<QLineEdit*>("Edit3")->setText(text);
        w.exponentEntered();
    };
}
Step weight(const QString& text) {
    return [text](TNClass& w, ScriptedUiServices&, const Root&) {
        w.findChild<QLineEdit*>("Edit4")->setText(text);
        w.weightEdited(text);
    };
}
const Step calculate = [](TNClass& w, ScriptedUiServices&, const Root&) { w.calculateClicked(); };
Step method(int line) {
    return [line](TNClass& w, ScriptedUiServices&, const Root&) { w.methodClicked(line); };
}
const Step run = [](TNClass& w, ScriptedUiServices&, const Root&) { w.clusterRunClicked(); };

// Mixed data, all three types chosen (ordinal by Minkowski), ready to calculate.
std::vector<Step> readyToCalculate() {
    return {source("Mixed.dat"), driveVector("Mixed.riv"),
            transformation(1),   measure(0),
            measure(2),          exponent("3"),
            measure(0)};
}
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TNClassTest, TheSequenceOpensItsControlsStepByStep) {
    const std::vector<Step> ready = readyToCalculate();
    const std::vector<Step> calculated = ready + std::vector<Step>{calculate};
    const std::vector<Step> chosen = calculated + std::vector<Step>{method(2)};
    const std::vector<Step> ran = chosen + std::vector<Step>{run};
    const struct {
        const char* name;
        std::vector<Step> steps;
        QString open;
        bool driveVectorOk; // the discrimination Run and the close hand-back follow it
        QStringList messages;
    } cases[] = {
        {"fresh window", {}, "", false, {}},
        {"source cancelled", {source("")}, "", false, {}},
        {"source read", {source("Mixed.dat")}, "D", false, {}},
        {"drive vector", {source("Mixed.dat"), driveVector("Mixed.riv")}, "DT", true, {}},
        {"transformation",
         {source("Mixed.dat"), driveVector("Mixed.riv"), transformation(1)},
         "DS",
         true,
         {}},
        {"metric measure",
         {source("Mixed.dat"), driveVector("Mixed.riv"), transformation(1), measure(0)},
         "DSW",
         true,
         {}},
        {"Minkowski asks for the exponent",
         {source("Mixed.dat"), driveVector("Mixed.riv"), transformation(1), measure(0), measure(2)},
         "DXW",
         true,
         {}},
        {"exponent entered",
         {source("Mixed.dat"), driveVector("Mixed.riv"), transformation(1), measure(0), measure(2),
          exponent("3")},
         "DSW",
         true,
         {}},
        {"all chosen", ready, "DWC", true, {}},
        {"calculated", calculated, "DTWL", true, {}},
        {"method chosen", chosen, "DTWR", true, {}},
        {"run", ran, "DTWL", true, {}},
        // An empty line of the method list chooses nothing.
        {"empty method line", calculated + std::vector<Step>{method(5)}, "DTWL", true, {}},
        // Cancelled dialogs: the resets before the dialog, the Runs as they were.
        {"source cancelled after a method", chosen + std::vector<Step>{source("")}, "DR", true, {}},
        {"drive vector cancelled after a method",
         chosen + std::vector<Step>{driveVector("")},
         "DR",
         true,
         {}},
        {"source cancelled after a run", ran + std::vector<Step>{source("")}, "D", true, {}},
        // A chosen file closes both Runs before it is read, read or not.
        {"source chosen after a method", chosen + std::vector<Step>{source("Mixed.dat")}, "D", false, {}},
        {"unreadable source after a method",
         chosen + std::vector<Step>{source("Missing.dat")},
         "D",
         false,
         {"File not found: MISSING"}},
        {"new drive vector after a method",
         chosen + std::vector<Step>{driveVector("Mixed.riv")},
         "DT",
         true,
         {}},
        // Drive vectors.
        {"no metric columns", {source("Mixed.dat"), driveVector("NoMetric.riv")}, "DS", true, {}},
        {"metric only: the measures open at once",
         {source("Mixed.dat"), driveVector("MetricOnly.riv"), transformation(0)},
         "DS",
         true,
         {}},
        {"incomplete",
         {source("Holes.dat"), driveVector("Mixed.riv")},
         "D",
         false,
         {"Source matrix is not complete"}},
        {"bad nominal cell",
         {source("BadNominal.dat"), driveVector("Mixed.riv")},
         "D",
         false,
         {"Bad symbol for nominal data in Source matrix"}},
        // The nominal check stops before the method list is emptied.
        {"bad nominal cell after Calculate",
         {source("BadNominal.dat"), driveVector("MetricOnly.riv"), transformation(0), measure(0), calculate,
          driveVector("Mixed.riv")},
         "DL",
         false,
         {"Bad symbol for nominal data in Source matrix"}},
        {"short drive vector",
         {source("Mixed.dat"), driveVector("Short.riv")},
         "D",
         false,
         {"Number of columns in Source matrix and Drive vector are not agreeing"}},
        // Calculate that fails keeps Save, the list and Run closed.
        {"weight not a number",
         ready + std::vector<Step>{weight("abc"), calculate},
         "DWC",
         true,
         {"'abc' is not a valid floating point value"}},
        {"zero standard deviation",
         {source("Flat.dat"), driveVector("MetricOnly.riv"), transformation(1), measure(0), calculate},
         "DWC",
         true,
         {"Standard deviation of column x1 is zero"}},
        {"Minkowski exponent not a whole number",
         {source("Mixed.dat"), driveVector("MetricOnly.riv"), transformation(0), measure(2), exponent("2.5")},
         "DXW",
         true,
         {"'2.5' is not a valid integer value"}},
        {"Minkowski exponent below 1",
         {source("Mixed.dat"), driveVector("MetricOnly.riv"), transformation(0), measure(2), exponent("0")},
         "DXW",
         true,
         {"The exponent of Minkowski must be a whole number of at least 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiServices ui;
        const Root root;
        TNClass w(6, root.args());
        for (const Step& step : c.steps)
            step(w, ui, root);
        EXPECT_EQ(openControls(w), c.open);
        QStringList messages = ui.messageTexts();
        for (QString& m : messages)
            if (m.startsWith("File not found: ")) m = "File not found: MISSING";
        EXPECT_EQ(messages, c.messages);
        for (const auto& m : ui.messages)
            EXPECT_EQ(m.buttons, MsgButtons(Ok));
        EXPECT_EQ(w.steps().driveVectorOk(), c.driveVectorOk);
    }
}

TEST(TNClassTest, ErrorMessagesOfTheModule) {
    const std::pair<int, const char*> texts[] = {
        {6, "Number of columns in Source matrix and Drive vector are not agreeing"},
        {10, "Error at inversion for Mahalanobis distance"},
        {11, "Bad symbol for nominal data in Source matrix"},
        {12, "Error at reading of Matrix of similarity"},
        {13, "Linear discrimination analysis is useable only for Metric data"},
        {14, "No symbol 'c' in Drive vector"},
        {16, "Source matrix is not complete"},
        {17, "Only one object in class"},
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(classErrorText(code), QString::fromUtf8(text));
}

TEST(TNClassTest, InstructionsListsAndCaptionsLeadTheUser) {
    ScriptedUiServices ui;
    const Root root;
    TNClass w(6, root.args());
    auto* scales = w.findChild<QComboBox*>("ComboBox2");
    auto* scaleGroup = w.findChild<QGroupBox*>("GroupBox4");
    auto items = [scales] {
        QStringList l;
        for (int k = 0; k < scales->count(); ++k)
            l << scales->itemText(k);
        return l;
    };
    EXPECT_EQ(w.windowTitle(), "Classification Methods");
    EXPECT_EQ(w.instruction(), " Select source matrix ");
    source("Mixed.dat")(w, ui, root);
    EXPECT_EQ(w.windowTitle(), "Classification Methods, File: " + root.data("Mixed.dat"));
    EXPECT_EQ(w.instruction(), " Select drive vector ");
    driveVector("Mixed.riv")(w, ui, root);
    EXPECT_EQ(w.instruction(), " Select transformation of data ");
    // The file of that name in the library is read, not the work copy.
    EXPECT_EQ(w.driveFile(), QFileInfo(root.data("ridvec/Mixed.riv")).absoluteFilePath());
    auto* transformations = w.findChild<QComboBox*>("ComboBox1");
    EXPECT_EQ(transformations->currentText(), "None");
    EXPECT_EQ(transformations->count(), 4);
    w.transformationChosen(1);
    EXPECT_EQ(w.instruction(), " Double click on Edit in Scales ");
    w.scalesDoubleClicked();
    EXPECT_EQ(scaleGroup->title(), " Metric scale ");
    EXPECT_EQ(w.instruction(), " Select metric scale ");
    EXPECT_EQ(items(), metricMeasureNames());
    EXPECT_EQ(scales->currentText(), "Euclidean distance");
    w.measureChosen(0);
    EXPECT_EQ(w.instruction(), " Double click on Edit in Scales ");
    EXPECT_EQ(w.weightTexts(), (std::array<QString, 3>{"1.000", "1.000", "1.000"}));
    // Weights: the spin button steps through the present types; edits go to
    // the shown one, "," becoming ".".
    w.findChild<QLineEdit*>("Edit4")->setText("2,5");
    w.weightEdited("2,5");
    EXPECT_EQ(w.weightTexts()[0], "2.5");
    w.spinUp();
    EXPECT_EQ(w.instruction(), " Set Weight for Ordinar data or click on Run ");
    EXPECT_EQ(w.findChild<QGroupBox*>("GroupBox5")->title(), " Weight for Ordinar data");
    w.spinUp();
    w.spinUp();
    EXPECT_EQ(w.weightIndex(), 3);
    EXPECT_EQ(w.instruction(), " Set Weight for Nominal data or click on Run ");
    w.spinDown();
    w.spinDown();
    w.spinDown();
    EXPECT_EQ(w.weightIndex(), 1);
    EXPECT_EQ(w.findChild<QLineEdit*>("Edit4")->text(), "2.5");
    w.scalesDoubleClicked();
    EXPECT_EQ(scaleGroup->title(), " Ordinar scale ");
    EXPECT_EQ(w.instruction(), " Select ordinary scale ");
    EXPECT_EQ(items(), ordinalMeasureNames());
    // A measure choice starts every weight again.
    w.measureChosen(2);
    EXPECT_EQ(w.weightTexts()[0], "1.000");
    EXPECT_EQ(w.instruction(), " Set exponent of Minkowski ");
    w.findChild<QLineEdit*>("Edit3")->setText("4");
    w.exponentEntered();
    EXPECT_EQ(w.minkowskiExponent(), 4);
    EXPECT_EQ(w.instruction(), " Double click on Edit in Scales ");
    w.scalesDoubleClicked();
    EXPECT_EQ(scaleGroup->title(), " Nominal scale ");
    EXPECT_EQ(w.instruction(), " Select nominal scale ");
    EXPECT_EQ(items(), nominalMeasureNames());
    EXPECT_EQ(scales->currentText(), "Sokal-Michener");
    w.measureChosen(1);
    EXPECT_EQ(scaleGroup->title(), " Scales ");
    EXPECT_EQ(w.instruction(), " Set Weight for Metric (and continued type) data or click on Run ");
    w.calculateClicked();
    EXPECT_EQ(w.instruction(), " Click on Save to file or select Method of clustering ");
    w.methodClicked(3);
    EXPECT_EQ(w.findChild<QLineEdit*>("Edit5")->text(), "MacNaughton-Smith");
    EXPECT_EQ(w.instruction(), " Click on Run ");
    w.clusterRunClicked();
    EXPECT_EQ(w.instruction(), " Select Method of clustering ");
    EXPECT_EQ(w.findChild<QLineEdit*>("Edit5")->text(), QString());
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();

    // With only ordinal and nominal columns the first weight is the ordinal one.
    TNClass w2(6, root.args());
    source("Mixed.dat")(w2, ui, root);
    driveVector("NoMetric.riv")(w2, ui, root);
    EXPECT_TRUE(w2.findChild<QGroupBox*>("GroupBox3")->isHidden());
    measure(0)(w2, ui, root);
    measure(0)(w2, ui, root);
    EXPECT_EQ(w2.instruction(), " Set Weight for Ordinar (and continued type) data or click on Run ");
}

// Whether a choice list shows `text` whole in its field.
bool showsWhole(const QComboBox* list, const QString& text) {
    const QLineEdit* field = list->lineEdit();
    // The field keeps a margin of 2 pixels on each side of its text.
    return field->fontMetrics().horizontalAdvance(text) <= field->contentsRect().width() - 4;
}

TEST(TNClassTest, EveryNameInTheChoiceListsIsReadable) {
    // The window as small as its layout allows, and as large as a 1600 x 1200
    // screen: the transformation and scale lists show each of their lines
    // whole, as offered and as a similarity file names its settings.
    for (const QSize size : {QSize(), QSize(1600, 1200)}) {
        SCOPED_TRACE(size.width());
        ScriptedUiServices ui;
        const Root root;
        TNClass w(6, root.args());
        w.setWindowState(Qt::WindowNoState);
        w.show();
        w.resize(size.isValid() ? size : w.minimumSizeHint());
        QApplication::processEvents();
        auto* transformations = w.findChild<QComboBox*>("ComboBox1");
        auto* scales = w.findChild<QComboBox*>("ComboBox2");
        const auto expectWhole = [](const QComboBox* list) {
            ASSERT_GT(list->count(), 0);
            for (int k = 0; k < list->count(); ++k)
                EXPECT_TRUE(showsWhole(list, list->itemText(k)))
                    << list->itemText(k).toStdString() << " in " << list->lineEdit()->width() << " pixels";
        };
        for (const Step& step : {source("Mixed.dat"), driveVector("Mixed.riv")})
            step(w, ui, root);
        expectWhole(transformations);
        transformation(1)(w, ui, root);
        w.scalesDoubleClicked(); // the metric measures
        expectWhole(scales);
        for (const Step& step : {measure(0), measure(0)})
            step(w, ui, root);
        w.scalesDoubleClicked(); // the nominal indices
        expectWhole(scales);

        // The settings of a similarity file, the longest names among them.
        for (const Step& step : readyToCalculate() + std::vector<Step>{calculate})
            step(w, ui, root);
        const QString file = root.data("MatSim/Saved.sim");
        QDir().mkpath(root.data("MatSim"));
        ui.saveAnswers.push_back(file);
        w.saveClicked();
        QStringList lines = readTextLines(file).lines;
        lines[lines.size() - 8] = "2"; // Standardiazation
        lines[lines.size() - 7] = "5"; // Correlation coefficient
        ASSERT_TRUE(writeTextLines(file, lines));
        ui.openAnswers.push_back(file);
        w.fromFileClicked();
        ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
        ASSERT_EQ(scales->itemText(0), "m: Correlation coefficient");
        expectWhole(transformations);
        expectWhole(scales);
        EXPECT_TRUE(showsWhole(scales, scales->currentText()));
    }
}

TEST(TNClassTest, CalculateAndRunWriteTheResultsWithTheSettingsOfTheMatrix) {
    ScriptedUiServices ui;
    const Root root;
    TNClass w(6, root.args());
    for (const Step& step : readyToCalculate())
        step(w, ui, root);
    calculate(w, ui, root);
    ASSERT_TRUE(w.dissimilarities().isSet());
    EXPECT_EQ(w.dissimilarities().objects(), 4);
    // New choices after Calculate do not relabel the matrix of the old ones.
    transformation(3)(w, ui, root);
    method(0)(w, ui, root);
    run(w, ui, root);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
    const QStringList report = readTextLines(root.results("TempResult.txt")).lines;
    EXPECT_TRUE(report.contains("Preprocessing: Standardiazation"));
    EXPECT_TRUE(report.contains("Ordinary data similarity measure: Minkowski distance"));
    EXPECT_TRUE(report.contains("Method of clustering: Nearest neighbour (Single linkage)"));
    EXPECT_TRUE(QFile::exists(root.results("ClsFunc.plt")));
    EXPECT_TRUE(QFile::exists(root.results("ClassMat.dat")));
    const ClassificationTable& t = w.classificationTable();
    ASSERT_EQ(t.objects(), 4);
    EXPECT_EQ(t.cell(2, 0), "Cls 2");
    EXPECT_EQ(t.cell(1, 3), "1");
    EXPECT_EQ(t.cell(4, 4), "4");
    // A new source matrix leaves no matrix of the old one behind.
    source("Mixed.dat")(w, ui, root);
    EXPECT_FALSE(w.dissimilarities().isSet());
}

TEST(TNClassTest, CloseHandsBackTheDataOnlyWithACompleteDriveVector) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool dataBack;
    } cases[] = {
        {"nothing loaded", {}, false},
        {"source only", {source("Mixed.dat")}, false},
        {"incomplete drive vector", {source("Holes.dat"), driveVector("Mixed.riv")}, false},
        {"complete drive vector", {source("Mixed.dat"), driveVector("Mixed.riv")}, true},
        // A drive vector chosen again and not read any more: no longer good.
        {"drive vector chosen, then a short one",
         {source("Mixed.dat"), driveVector("Mixed.riv"), driveVector("Short.riv")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiServices ui;
        const Root root;
        {
            TNClass w(6, root.args());
            for (const Step& step : c.steps)
                step(w, ui, root);
            w.reject();
        }
        QString name = "x";
        TextTable back;
        ASSERT_TRUE(GetMatrix(name, root.args().progDir, back));
        if (c.dataBack) {
            EXPECT_EQ(name, root.data("Mixed.dat"));
            EXPECT_EQ(back.cell(1, 1), "1");
            EXPECT_EQ(back.colCount(), 7);
        } else {
            EXPECT_EQ(name, QString());
            EXPECT_EQ(back.colCount(), 2);
            EXPECT_EQ(back.rowCount(), 2);
            EXPECT_EQ((back.cell(0, 1) + back.cell(1, 0) + back.cell(1, 1)).trimmed(), QString());
        }
    }
}

TEST(TNClassTest, EscClosesFromTheListedControlsOnly) {
    ScriptedUiServices ui;
    const Root root;
    for (const char* name : {"Button1", "Button3", "ComboBox2", "ListBox1", "Edit3", "Edit4", "Button13"}) {
        TNClass w(6, root.args());
        w.show();
        QWidget* target = w.findChild<QWidget*>(name);
        target->setEnabled(true);
        target->setVisible(true);
        target->setFocus();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &esc);
        const bool closes =
            QString(name) != "Edit3" && QString(name) != "Edit4" && QString(name) != "Button13";
        EXPECT_EQ(w.isVisible(), !closes) << name;
        w.close();
    }
    ClearHandoff(root.args().progDir);
}

TEST(TNClassTest, EntryPointOpensTheWindowWithItsHelp) {
    ScriptedUiServices ui;
    const Root root;
    const QByteArray progDir = root.args().progDir.toUtf8();
    HandoffChannel::instance().put(buildHandoffText("stale.dat", TextTable(3, 3)));
    int context = -1;
    QStringList contexts;
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) {
        context = helpContext(w);
        for (const char* name : {"Button1", "ComboBox2", "ListBox1", "Edit4", "Gauge1"})
            if (helpContext(w->findChild<QWidget*>(name)) != kClassHelpContext) contexts << name;
    });
    PrgClass(6, "", progDir.constData(), "Results", "Class", "Presentation", 0);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, "Classification Methods");
    EXPECT_EQ(context, kClassHelpContext);
    EXPECT_TRUE(contexts.isEmpty()) << contexts.join(",").toStdString();
    QString name = "x";
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, root.args().progDir, back));
    EXPECT_EQ(name, QString());
    EXPECT_TRUE(ui.messages.empty());
}

// ------------------------------------------------- similarity files, results

QStringList comboItems(TNClass& w, const char* name) {
    auto* combo = w.findChild<QComboBox*>(name);
    QStringList items;
    for (int k = 0; k < combo->count(); ++k)
        items << combo->itemText(k);
    return items;
}

bool enabled(TNClass& w, const char* name) {
    return w.findChild<QWidget*>(name)->isEnabled();
}

TEST(TNClassTest, SaveAndFromFileBringBackTheMatrixWithItsSettings) {
    ScriptedUiServices ui;
    const Root root;
    const QString sim = root.data("MatSim/Mixed.sim");
    QDir().mkpath(root.data("MatSim"));
    TNClass saved(6, root.args());
    for (const Step& step : readyToCalculate() + std::vector<Step>{weight("2,5"), calculate})
        step(saved, ui, root);
    ui.saveAnswers.push_back(sim);
    saved.saveClicked();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
    EXPECT_EQ(ui.saveRequests.back().title, "Saving of Matrix of Similarity");
    EXPECT_EQ(ui.saveRequests.back().folder, root.data("MatSim/"));
    EXPECT_EQ(saved.simFile(), sim);

    TNClass w(6, root.args());
    ui.openAnswers.push_back(sim);
    w.fromFileClicked();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
    EXPECT_EQ(ui.openRequests.back().title, "Matrix of Similarity");
    EXPECT_EQ(ui.openRequests.back().fileName, QString());
    EXPECT_EQ(w.sourceFile(), root.data("Mixed.dat"));
    EXPECT_EQ(w.driveFile(), saved.driveFile());
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(w.dissimilarities().at(i, j),
                      parseNumber(similarityValueText(saved.dissimilarities().at(i, j))))
                << i << "," << j;
    // The lists show the file's settings; choosing from them changes nothing.
    EXPECT_EQ(w.findChild<QComboBox*>("ComboBox1")->currentText(), "Input value HERE");
    EXPECT_EQ(comboItems(w, "ComboBox1"), QStringList{"Standardiazation"});
    EXPECT_EQ(w.findChild<QComboBox*>("ComboBox2")->currentText(), "Input values HERE");
    EXPECT_EQ(comboItems(w, "ComboBox2"),
              (QStringList{"m: Euclidean distance", "o: Minkowski distance", "b: Sokal-Michener index"}));
    auto* weightField = w.findChild<QLineEdit*>("Edit4");
    EXPECT_EQ(weightField->text(), "Input values HERE");
    EXPECT_EQ(w.weightTexts(), (std::array<QString, 3>{"m: 2.500", "o: 1.000", "b: 1.000"}));
    w.spinUp();
    EXPECT_EQ(weightField->text(), "o: 1.000");
    weight("7")(w, ui, root);
    w.transformationChosen(0);
    w.scalesDoubleClicked();
    w.measureChosen(0);
    EXPECT_EQ(w.weightTexts(), (std::array<QString, 3>{"m: 2.500", "o: 1.000", "b: 1.000"}));
    EXPECT_EQ(w.instruction(), " Click on Save to file or select Method of clustering ");
    // The drive vector must be checked again before the discrimination.
    EXPECT_FALSE(w.steps().driveVectorOk());
    EXPECT_FALSE(enabled(w, "Button7"));
    EXPECT_TRUE(enabled(w, "Button5"));
    EXPECT_TRUE(enabled(w, "Button2"));
    EXPECT_EQ(openControls(w), "DTSWL");
    // The run names the file's settings.
    method(1)(w, ui, root);
    run(w, ui, root);
    const QStringList report = readTextLines(root.results("TempResult.txt")).lines;
    EXPECT_TRUE(report.contains("Preprocessing: Standardiazation"));
    EXPECT_TRUE(report.contains("Metric data weight:  2.500"));
    EXPECT_TRUE(report.contains("Nominal data similarity measure: Sokal-Michener index"));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
}

TEST(TNClassTest, FromFileIsOneTransaction) {
    ScriptedUiServices ui;
    const Root root;
    QDir().mkpath(root.data("MatSim"));
    TNClass w(6, root.args());
    // Cancelled on a fresh window: Save and the method list open all the same.
    ui.openAnswers.push_back(QString());
    w.fromFileClicked();
    EXPECT_TRUE(enabled(w, "Button5"));
    EXPECT_EQ(openControls(w), "L");

    for (const Step& step : readyToCalculate() + std::vector<Step>{calculate})
        step(w, ui, root);
    const QString good = root.data("MatSim/Good.sim");
    ui.saveAnswers.push_back(good);
    w.saveClicked();
    const double before = w.dissimilarities().at(1, 2);
    const QString source = w.sourceFile();
    const QStringList lines = readTextLines(good).lines;
    // Counts of six objects in a file of four: the lines run out.
    QStringList sixObjects = lines;
    sixObjects[1] = sixObjects[2] = "6";
    const struct {
        const char* name;
        QStringList lines;
        QStringList messages;
    } cases[] = {
        {"no trailer", lines.mid(0, lines.size() - 9), {"Error at reading of Matrix of similarity"}},
        {"counts beyond its lines", sixObjects, {"Error at reading of Matrix of similarity"}},
        {"a missing data matrix",
         QStringList{root.data("Gone.dat")} + lines.mid(1),
         {"File not found: MISSING"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = root.data("MatSim/Bad.sim");
        ASSERT_TRUE(writeTextLines(bad, c.lines));
        ui.messages.clear();
        ui.openAnswers.push_back(bad);
        w.fromFileClicked();
        QStringList messages = ui.messageTexts();
        for (QString& m : messages)
            if (m.startsWith("File not found: ")) m = "File not found: MISSING";
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(w.sourceFile(), source);
        EXPECT_EQ(w.dissimilarities().at(1, 2), before);
        EXPECT_EQ(w.simFile(), good);
        EXPECT_TRUE(w.steps().driveVectorOk());
        EXPECT_EQ(w.findChild<QLineEdit*>("Edit1")->text(), source);
    }
    // A drive vector of another length: said, and the file still taken.
    QStringList shortDrive = lines;
    shortDrive[shortDrive.size() - 9] = root.data("ridvec/Short.riv");
    const QString other = root.data("MatSim/Other.sim");
    ASSERT_TRUE(writeTextLines(other, shortDrive));
    ui.messages.clear();
    ui.openAnswers.push_back(other);
    w.fromFileClicked();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Number of columns in Source matrix and Drive vector are not agreeing"});
    EXPECT_EQ(w.simFile(), other);
    EXPECT_EQ(w.driveFile(), root.data("ridvec/Short.riv"));

    // A file read into a fresh window names its data matrix in the caption.
    TNClass fresh(6, root.args());
    ui.messages.clear();
    ui.openAnswers.push_back(good);
    fresh.fromFileClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
    EXPECT_EQ(fresh.sourceFile(), source);
    EXPECT_EQ(fresh.windowTitle().toStdString(), ("Classification Methods, File: " + source).toStdString());
}

// The outside windows as recording fakes.
struct Calls {
    QStringList log;
    // What the fake 3D or implicit-curve window hands back ("" nothing).
    QString handBack;
    TextTable channelAtEdit;
    QString channelNameAtEdit;

    void install(TNClass& w) {
        ClassWindowServices& s = w.services();
        s.showReport = [this](const ModuleArgs&, const QString& file) { log << "VyslMan " + file; };
        s.printReport = [this](const ModuleArgs&, const QString& file) { log << "VysTisk " + file; };
        s.ploty = [this](const ModuleArgs& a, const QString& file, int& row, int& col) {
            log << QStringLiteral("Ploty %1 %2 %3 %4 %5")
                       .arg(file, a.resultsDir)
                       .arg(row)
                       .arg(col)
                       .arg(a.canPrint);
            row = 7;
            col = 8;
        };
        s.implicitCurve = [this](const ModuleArgs& a, const QString& file, int& row, int& col) {
            log << QStringLiteral("ImplicKriv %1 %2 %3").arg(file).arg(row).arg(col);
            handOver(a);
        };
        s.planety = [this](int helpKind, const ModuleArgs& a) {
            log << QStringLiteral("Planety %1 %2 %3 %4")
                       .arg(helpKind)
                       .arg(a.moduleFolder, a.presentDir)
                       .arg(a.canPrint);
            handOver(a);
        };
        s.editData = [this](const ModuleArgs& a, int& row, int& col) {
            log << QStringLiteral("EditaceDat %1 %2").arg(row).arg(col);
            GetMatrix(channelNameAtEdit, a.progDir, channelAtEdit);
            // The data manager hands its edit back on the channel.
            PutMatrix(a.progDir, channelNameAtEdit, channelAtEdit);
        };
    }
    void handOver(const ModuleArgs& a) const {
        if (handBack.isEmpty()) return;
        TextTable t(3, 2);
        t.setCell(1, 1, handBack);
        PutMatrix(a.progDir, handBack + ".dat", t);
    }
};

TEST(TNClassTest, ResultButtonsOpenTheOutsideWindowsWithTheirArguments) {
    ScriptedUiServices ui;
    const Root root;
    ModuleArgs args = root.args();
    args.canPrint = true;
    TNClass w(4, args);
    Calls calls;
    calls.install(w);
    // At opening List, PrintList (printing possible) and Plots; Cls Matrix not.
    EXPECT_TRUE(enabled(w, "Button8") && enabled(w, "Button9") && enabled(w, "Button10"));
    EXPECT_FALSE(enabled(w, "Button13"));
    EXPECT_TRUE(enabled(w, "Button11") && enabled(w, "Button12"));
    for (const Step& step : readyToCalculate() + std::vector<Step>{calculate, method(2), run})
        step(w, ui, root);
    ASSERT_TRUE(enabled(w, "Button13"));
    const QString results = args.resultsPath();
    w.listClicked();
    w.printListClicked();
    w.plotsClicked();
    w.plotsClicked();
    w.classMatrixClicked();
    EXPECT_EQ(calls.log,
              (QStringList{"VyslMan " + results + "TempResult.txt", "VysTisk " + results + "TempResult.txt",
                           "Ploty " + results + "ClsFunc.plt Results 0 0 1",
                           "Ploty " + results + "ClsFunc.plt Results 7 8 1", "EditaceDat 1 1"}));
    // The data manager got the classification table under ClassMat.dat; its
    // hand-back is not taken.
    EXPECT_EQ(calls.channelNameAtEdit, results + "ClassMat.dat");
    EXPECT_EQ(calls.channelAtEdit.cell(3, 0).trimmed(), "Cls 3");
    EXPECT_EQ(calls.channelAtEdit.cell(1, 4), "1");
    EXPECT_EQ(calls.channelAtEdit.cell(0, 1).trimmed(), "Obj1");
    EXPECT_FALSE(HandoffChannel::instance().hasText());

    // Run 2D: cancelled changes nothing; chosen, the result buttons close.
    calls.log.clear();
    ui.openAnswers.push_back(QString());
    w.run2DClicked();
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_TRUE(enabled(w, "Button8"));
    ui.openAnswers.push_back(root.data("Holes.dat"));
    w.run2DClicked();
    EXPECT_EQ(calls.log, QStringList{"ImplicKriv " + root.data("Holes.dat") + " 7 8"});
    EXPECT_EQ(ui.openRequests.back().title, "Source Matrix");
    EXPECT_FALSE(enabled(w, "Button8") || enabled(w, "Button9") || enabled(w, "Button10"));
    EXPECT_EQ(w.pointRow(), 1);
    EXPECT_EQ(w.pointCol(), 1);
    EXPECT_EQ(w.sourceFile(), root.data("Mixed.dat"));
    // Run 3D after the report: a stale matrix on the channel never comes back.
    HandoffChannel::instance().put(buildHandoffText("stale.dat", TextTable(3, 3)));
    calls.log.clear();
    w.run3DClicked();
    EXPECT_EQ(calls.log, QStringList{"Planety 4 Class Presentation 1"});
    EXPECT_TRUE(w.takenBack().isEmpty());
    calls.handBack = "surface";
    w.run3DClicked();
    EXPECT_EQ(w.takenBackName(), "surface.dat");
    EXPECT_EQ(w.takenBack().cell(1, 1), "surface");
    // Nothing handed back: the matrix taken before stays.
    calls.handBack.clear();
    w.run3DClicked();
    EXPECT_EQ(w.takenBackName(), "surface.dat");
    EXPECT_EQ(w.sourceFile(), root.data("Mixed.dat"));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
    w.reject();
    ClearHandoff(args.progDir);

    // Without printing, PrintList stays closed and prints nothing.
    TNClass noPrint(4, root.args());
    calls.install(noPrint);
    calls.log.clear();
    EXPECT_FALSE(enabled(noPrint, "Button9"));
    noPrint.printListClicked();
    EXPECT_TRUE(calls.log.isEmpty());
    noPrint.reject();
    ClearHandoff(args.progDir);
}

TEST(TNClassTest, CloseHandsBackTheDataOrWhatRun3DTookBack) {
    const struct {
        const char* name;
        bool complete; // a complete drive vector was loaded
        QString taken; // what Run 3D took back
        QString name_; // the name handed back
        QString cell;  // its cell (1, 1)
    } cases[] = {
        {"data with a complete drive vector", true, "surface", "DATA", "1"},
        {"what Run 3D took back", false, "surface", "surface.dat", "surface"},
        {"nothing", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiServices ui;
        const Root root;
        {
            TNClass w(6, root.args());
            Calls calls;
            calls.install(w);
            source("Mixed.dat")(w, ui, root);
            if (c.complete) driveVector("Mixed.riv")(w, ui, root);
            calls.handBack = c.taken;
            w.run3DClicked();
            w.reject();
        }
        QString name = "x";
        TextTable back;
        ASSERT_TRUE(GetMatrix(name, root.args().progDir, back));
        EXPECT_EQ(name, c.name_ == "DATA" ? root.data("Mixed.dat") : c.name_);
        EXPECT_EQ(back.cell(1, 1).trimmed(), c.cell);
    }
}

TEST(TNClassTest, DiscriminationThroughTheWindow) {
    ScriptedUiServices ui;
    const Root root;
    TNClass w(6, root.args());
    source("Mixed.dat")(w, ui, root);
    driveVector("Mixed.riv")(w, ui, root);
    ASSERT_TRUE(enabled(w, "Button7"));
    w.discriminantRunClicked();
    // The ordinal and nominal columns stop it; the data stay as read.
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Linear discrimination analysis is useable only for Metric data"});
    EXPECT_EQ(w.dataTable().cell(6, 4), QString());
    ui.messages.clear();
    driveVector("MetricOnly.riv")(w, ui, root);
    w.discriminantRunClicked();
    // Class 1 has two members in two metric columns: singular.
    EXPECT_EQ(ui.messageTexts(), QStringList{"Error at inversion for Mahalanobis distance"});
    EXPECT_EQ(w.dataTable().cell(6, 4), "0");
    ui.messages.clear();
    // A run that ends: the results open, the report is written.
    TNClass ok(6, root.args());
    Calls calls;
    calls.install(ok);
    source("Classes.dat")(ok, ui, root);
    driveVector("MetricOnly.riv")(ok, ui, root);
    ui.openAnswers.push_back(root.data("Holes.dat"));
    ok.run2DClicked();
    ASSERT_FALSE(enabled(ok, "Button8"));
    ok.discriminantRunClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("\n").toStdString();
    EXPECT_TRUE(enabled(ok, "Button8"));
    EXPECT_EQ(ok.dataTable().cell(6, 7), "0");
    EXPECT_TRUE(readTextLines(root.results("TempResult.txt"))
                    .lines.contains("                         LINEAR DISCRIMINATION ANALYSIS"));
    ok.reject();
    EXPECT_EQ(w.instruction(), " Select transformation of data ");
}

} // namespace
