#pragma once
// The clustering "Run" of the classification window: the hierarchy of the
// chosen method on the dissimilarity matrix, the display order, the labels
// of every level numbered along it, the join levels and the quality, and the
// three result files: the classification matrix "ClassMat.dat", the report
// "TempResult.txt" and the quality curves "ClsFunc.plt".

#include "classification/core/Calculation.h"
#include "classification/core/DissimilarityStore.h"
#include "classification/core/numerics/Gauges.h"
#include "classification/core/numerics/Hierarchy.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tabulo::classification {

inline const QString kReportFile = QStringLiteral("TempResult.txt");
inline const QString kClassMatrixFile = QStringLiteral("ClassMat.dat");
inline const QString kQualityPlotFile = QStringLiteral("ClsFunc.plt");

// The classification table: (N + 1) x (N + 1) cells, column k (1..N) the
// partition into k clusters, row p (1..N) the object at display position p.
// Kept as the order and the join levels; the labels follow from them.
class ClassificationTable {
public:
    ClassificationTable() = default;
    // `order` and `join` 0-based as the layout gives them; `names` per object.
    ClassificationTable(std::vector<int> order, std::vector<int> join, QStringList names);

    int objects() const { return static_cast<int>(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    int colCount() const { return objects() + 1; }
    int rowCount() const { return objects() + 1; }

    // The object (1-based) at position p (1-based).
    int objectAt(int position) const { return m_order[size_t(position - 1)] + 1; }
    // The level (1..N) at which position p >= 2 first shares its cluster with p - 1.
    int joinLevel(int position) const { return m_join[size_t(position - 1)]; }
    const QString& nameAt(int position) const { return m_names[objectAt(position) - 1]; }

    // The labels of positions 1..N in the partition into `clusters` clusters.
    std::vector<int> column(int clusters) const;
    // The labels of position p for 1..N clusters (index k - 1).
    std::vector<int> row(int position) const;
    // A cell as the window's table holds it: "Cls k" in row 0, the object
    // names in column 0, the labels in the body.
    QString cell(int col, int row) const;

private:
    std::vector<int> m_order;
    std::vector<int> m_join;
    QStringList m_names;
};

// The hierarchy and what follows from it.
struct ClusterAnalysis {
    ClassificationTable table;
    // Per level c = 1..N (index 0 unused), scaled to 0..100.
    std::vector<double> intPercent, extPercent;
    // Nearest neighbour: the merge levels (written onto D's diagonal).
    std::vector<double> mergeValues;
};

struct ClusterAnalysisOutcome {
    ClassMessage error;
    ClusterAnalysis analysis;
};

// Checks D for a clustering: at least two objects, every cell off the
// diagonal set and finite; the message of the first fault, else none.
ClassMessage checkForClustering(const DissimilarityStore& d);

// What follows from the hierarchy of a checked D: the display order, the
// table and the quality. `names` are the object names (column 0 of the data
// matrix, objects 1..N).
ClusterAnalysis analyseTree(const DissimilarityStore& d, const ClusterTree& tree, const QStringList& names,
                            const GaugeFeed& gauges = {});

// Checks D and builds the hierarchy of method 0..3 and its table. D holds
// the same values afterwards (the furthest neighbour works in it).
ClusterAnalysisOutcome analyseClusters(DissimilarityStore& d, int method, const QStringList& names,
                                       const GaugeFeed& gauges = {});

// What the three files name besides the analysis.
struct ClusterReportInput {
    QString resultsPath; // ends with "/"
    DissimilaritySettings settings;
    int method = 0;
    QDateTime now; // the date and time the report and the plot carry
};

// Writes "ClassMat.dat", "TempResult.txt" and "ClsFunc.plt" (each replaced
// whole or not at all). Returns the error of the first file that could not
// be written, else "".
QString writeClusterResults(const ClusterReportInput& input, const ClusterAnalysis& analysis);

// Nearest neighbour keeps its merge levels on D's diagonal: D(1, 1) := 0,
// D(c, c) := the merge that made level c. Other methods write nothing.
void keepMergeLevels(DissimilarityStore& d, int method, const ClusterAnalysis& analysis);

// The whole run of the window: the analysis, the merge levels, the files.
// The table is the window's afterwards.
struct ClusterRunOutcome {
    ClassMessage error;
    ClassificationTable table;
};
ClusterRunOutcome runClustering(DissimilarityStore& d, const QStringList& names,
                                const ClusterReportInput& input, const GaugeFeed& gauges = {});

// The object names of a data matrix (column 0, rows 1..N).
QStringList objectNames(const TextTable& data);

} // namespace tabulo::classification
