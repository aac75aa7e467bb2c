#pragma once
// The "Run" of the best-subset window: the checks, every subset of 1 to
// kmax candidates fitted with backward elimination (numerics), the ranking
// by RSS/DF and the report "TempResult.txt" of the best ones.

#include "regression/core/RegressionErrors.h"
#include "regression/core/RegressionInput.h"
#include "regression/core/RegressionPicks.h"
#include "regression/core/numerics/SubsetSearch.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tabulo::regression {

class TextOut;

inline constexpr int kMaxCandidates = 30;
inline constexpr int kMaxStoredSubsets = 212000;

struct SubsetRunRequest {
    int kmax = 3;              // "Number of Variables"
    int maxOutputs = 10;       // "Max Outputs"
    QStringList regressionSet; // the Regression Set entries in order ("y " / "x " + name)
    QString resultsPath;       // ends with "/"
    QString sourceFile;
};

// The phases of a search, as the window's gauge shows them.
enum class SearchPhase { Enumerating, Building, Fitting, Sorting, Writing };

class SubsetRunFeedback {
public:
    virtual ~SubsetRunFeedback() = default;
    virtual void phase(SearchPhase /*phase*/, int /*maximum*/) {}
    virtual void progress(int /*value*/) {}
};

struct SubsetRunOutcome {
    bool started = false; // the checks passed and the search began
    bool reportWritten = false;
    std::vector<RunMessage> messages;
    int kmax = 0; // the subset size searched (lowered for few objects)
    bool kmaxLowered = false;
    int candidates = 0, subsets = 0, fits = 0, announced = 0;
};

// One ranked subset: the candidates (bit k = k-th "X" column in column
// order), what the elimination left and the criterion text ("" when invalid).
struct RankedSubset {
    SubsetMask subset = 0;
    SubsetOutcome outcome;
    QString criterion;
};

class SubsetRun {
public:
    SubsetRun(const TextTable& xymat, const std::vector<ColumnRole>& roles, const SubsetRunRequest& request,
              SubsetRunFeedback* feedback = nullptr);
    ~SubsetRun();

    // The steps of a run, in order; each returns false when the run stops
    // there (with its message in the outcome).
    bool prepare();
    bool enumerate();
    void evaluate();
    void sort();
    bool report();

    const SubsetRunOutcome& outcome() const { return m_out; }
    // Every subset in ranked order (after sort()).
    std::vector<RankedSubset> ranking() const;
    // The data column numbers of the candidates.
    const std::vector<int>& candidateColumns() const { return m_cols.xColumns; }

private:
    void reportSubset(TextOut& out, SubsetMask subset);

    const TextTable& m_xymat;
    const std::vector<ColumnRole>& m_roles;
    SubsetRunRequest m_request;
    SubsetRunFeedback* m_feedback;
    SubsetRunOutcome m_out;
    PickedColumns m_cols;
    std::unique_ptr<SubsetFitter> m_fitter;
    std::vector<SubsetMask> m_subsets;
    SubsetEvaluation m_evaluation;
    std::vector<int> m_order;   // subset indices in ranked order
    std::vector<double> m_keys; // the criteria read back from their texts, in ranked order
};

// All steps, as the window runs them.
SubsetRunOutcome runSubsetSearch(const TextTable& xymat, const std::vector<ColumnRole>& roles,
                                 const SubsetRunRequest& request, SubsetRunFeedback* feedback = nullptr);

} // namespace tabulo::regression
