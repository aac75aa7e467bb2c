#pragma once
// One run of the pattern model behind the "Run" button: the checks, the model
// (Latcore's pattern model), the regressions of every analysed column on the
// first k latent variables, the report "TempResult.txt", the plot files
// "LatLoad.plt", "LatScore.plt" and "LatResid.plt". The run reads the source
// cells into numbers once; it opens no window: what went wrong comes back in
// the outcome, for the window to show.

#include "outside/latcore/core/PatternModel.h"
#include "shared/core/TextTable.h"

#include <Eigen/Dense>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tabulo::patternix {

inline constexpr int kMaxPatterns = 15;

// Error texts of the pattern-model window (codes 5, 6, 8, 10).
QString patternErrorText(int code);

// Roles of pattern columns.
bool isPatternRole(const QString& role);
bool isWeightedRole(const QString& role);

// What the window's controls hold when "Run" is pressed.
struct PatternRunOptions {
    bool useX = true;                // "Drive Vector X"
    bool useY = false;               // "Drive Vector Y"
    bool standardize = true;         // "Standardiazation "
    bool tTest = false;              // "t-Test in Regressions"
    bool standardizedOutput = true;  // "Standardized" output regressions
    bool weighted = false;           // the drive vector has a weighted pattern column
    bool missingPattern = false;     // a pattern column holds "-"
    QString widthText, exponentText; // " Width " and " Exponent " as typed
    QString resultsPath;             // results folder, ends with "/"
    QString sourcePath;
    QString driveVectorPath;
    QDateTime clock; // the date and time of the report and the plot titles
};

// The model's inputs: analysed columns and pattern columns (objects x
// columns, NaN missing), and the weight function.
struct ModelRequest {
    const Eigen::MatrixXd* analysed = nullptr;
    const Eigen::MatrixXd* patterns = nullptr;
    std::vector<bool> weighted;
    latcore::PatternModelOptions options;
};
using PatternCore = std::function<latcore::PatternModelResult(const ModelRequest&)>;
// Latcore's pattern model.
PatternCore outsidePatternCore();

// What the run shows on the window while it works.
class PatternRunFeedback {
public:
    virtual ~PatternRunFeedback() = default;
    virtual void setProgress(int /*value*/) {}
    virtual void setVariance(int /*value*/) {}
};

struct PatternRunOutcome {
    bool started = false;        // entries accepted and the result files rewritten
    bool modelled = false;       // the model was computed: the result buttons may be used
    std::vector<QString> errors; // texts of error boxes, in the order they arose
    // Data columns that the standardisation check took out of the analysis:
    // their roles are cleared, for this run and the next.
    std::vector<int> droppedColumns;
    // The cells of "LatResid.plt" in their order: analysed columns one after
    // another, objects 1..n in each.
    std::vector<int> residualColumns;
    int objects = 0;
    int variance = 0;
};

// The object row and data column of cell `position` (1-based) of
// "LatResid.plt"; false when the position is not one of its cells.
bool residualCell(const PatternRunOutcome& outcome, int position, int* row, int* column);

// `xymat` and `xyrid` are the window's data and role grids.
PatternRunOutcome runPatternModel(const PatternRunOptions& options, const TextTable& xymat,
                                  const TextTable& xyrid, const PatternCore& core = outsidePatternCore(),
                                  PatternRunFeedback* feedback = nullptr);

} // namespace tabulo::patternix
