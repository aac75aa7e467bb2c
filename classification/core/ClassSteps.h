#pragma once
// The guided sequence of the classification window as one state: where the
// user is in the choices (source matrix, drive vector, transformation,
// measures, exponent, weights) and which later steps are open (Save to file,
// the method list, the two Runs, the classification matrix, the results).
// The handlers move it; the window shows its controls from it alone.

namespace tabulo::classification {

enum class ChoiceStep {
    NoSource,       // nothing loaded: only the source matrix (and From file)
    DriveVector,    // a source matrix: the drive vector is next
    Transformation, // the transformation list
    Measure,        // the scale list: a double click offers, a click chooses
    Exponent,       // the Minkowski exponent field
    Weights,        // all measures chosen: weights, then Calculate
    FileSettings,   // a similarity file was read: the lists show its settings
};

// The controls of the window that follow the sequence.
struct ClassControls {
    bool driveVector = false;     // Button2, Edit2
    bool transformation = false;  // ComboBox1
    bool scales = false;          // ComboBox2
    bool exponent = false;        // Edit3 (shown and enabled)
    bool weights = false;         // Edit4, SpinButton1
    bool calculate = false;       // Button3
    bool save = false;            // Button5
    bool methods = false;         // ListBox1 (filled and enabled)
    bool clusterRun = false;      // Button6
    bool discriminantRun = false; // Button7
    bool classMatrix = false;     // Button13
    bool results = false;         // List, Plots (PrintList too when printing is possible)

    bool operator==(const ClassControls&) const = default;
};

class ClassSteps {
public:
    ChoiceStep step() const { return m_step; }
    bool driveVectorOk() const { return m_driveVectorOk; }
    ClassControls controls() const;

    // Source matrix and Drive vector: the resets made before the file dialog,
    // then what a chosen file changes (both Runs closed and the drive vector
    // no longer good, before the file is read).
    void beforeSourceDialog();
    void sourceChosen();
    void sourceRead();
    void beforeDriveDialog();
    void driveChosen();
    // The drive vector step ends: `nominalBad` stops before anything else
    // (the method list stays); otherwise `fits` (its length matches the
    // matrix), `complete` (no empty "x"/"y" cell) and `hasMetric` decide what
    // opens.
    void driveRead(bool nominalBad, bool fits, bool complete, bool hasMetric);
    void driveNotRead();

    void transformationChosen();
    // A measure chosen: the exponent comes next for Minkowski, the weights
    // and Calculate when this was the last type.
    void measureChosen(bool minkowski, bool allChosen);
    void exponentEntered(bool allChosen);

    void calculateStarted();
    void calculateSucceeded(bool hasMetric);

    // From file: before the dialog; a file read whole (the lists show its
    // settings, the drive vector must be checked again); after the dialog,
    // read or cancelled, Save and the method list open.
    void beforeFileDialog();
    void fileRead(bool hasMetric);
    void afterFileDialog();

    void methodChosen();
    void runStarted();
    // A run that wrote all its files (a failed one leaves Run, the method
    // list and Cls Matrix closed).
    void runFinished();
    void discriminantFinished();
    // Run 2D closes the result buttons until the next run.
    void resultsClosed();
    void setResultsOpen(bool open) { m_results = open; }

private:
    ChoiceStep m_step = ChoiceStep::NoSource;
    bool m_transformationShown = false;
    bool m_weights = false;
    bool m_calculate = false;
    bool m_save = false;
    bool m_methods = false;
    bool m_clusterRun = false;
    bool m_driveVectorOk = false;
    bool m_classMatrix = false;
    bool m_results = false;
};

} // namespace tabulo::classification
