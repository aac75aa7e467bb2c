#pragma once
// The run layer of the non-linear-mapping window: its six grids and the steps
// that fill them, from the loaded data matrix and drive vector to the matrix
// of object distances D (calculated, or read from a similarity file) and the
// model data of the optimiser, one row per object pair. Steps hand their
// messages back as values; the window shows them.

#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tabulo::nonlinear {

inline const QString kNoMetricOrdinalText = QStringLiteral("No metric or ordinal type data");
inline const QString kMapZeroDeviationText = QStringLiteral("Any standard deviation is zero");
inline const QString kTooManyModelRowsText = QStringLiteral("NoRow>NoRowMax");
inline const QString kMapCompileFailedText = QStringLiteral("Error in source code of optimized function");
inline const QString kBadExponentText =
    QStringLiteral("Exponent of Minkowski distance must be a whole number of at least 1");
// The model data grid holds fewer rows than this.
inline constexpr int kMaxModelRows = 20000;

// "Error: M*(M-1)/2>20000": too many objects to map (more than 200).
QString tooManyObjectsText();

struct MapStepResult {
    QStringList errors;       // error boxes, in order
    bool closeWindow = false; // the window closes after them
    bool ok() const { return errors.isEmpty(); }
};

// What the window keeps while it is open.
struct MapState {
    TextTable data{2, 2};   // the data matrix as read: N objects in rows 1..N
    TextTable roles;        // the drive vector, roles converted
    TextTable transformed;  // the data grid's size; after a fit the centred coordinates
    TextTable distances;    // D, (N+1) x (N+1), cell (i, j) the distance of objects i and j
    TextTable modelData;    // P + 1 rows: labels, observed distances in pair order
    TextTable modelRoles;   // 2 x 2, "Y" in column 1, row 1
    int transformation = 0; // 1..4 (0: none chosen)
    int measure = 0;        // 1 Euclidean, 2 Hamming, 3 Minkowski; 4, 5 from a classification file
    int ordinalMeasure = 0; // from a similarity file, written back by "Save to file"
    int nominalMeasure = 0;
    QString exponentText = QStringLiteral("2");
    // The model data holds the pairs of the current D, and there are enough
    // of them for the 2N - 2 parameters (P > 2(N+1)).
    bool modelReady = false;
    std::vector<int> explanatoryColumns; // created by a successful compile

    int objects() const { return data.rowCount() > 1 ? data.rowCount() - 1 : 0; }
};

// The data columns in the role "x" or "y".
std::vector<int> usedColumns(const MapState& state);

// A freshly read data matrix. More than 200 objects: the data is taken, and
// the window closes after its message.
MapStepResult acceptSourceMatrix(MapState& state, TextTable data);

// The roles of a drive vector: "x"/"X" -> "x", "y"/"Y" -> "y"; only when
// neither occurs, every "o"/"O" -> "x".
void convertRoles(TextTable& roles);

// A freshly read drive vector for the loaded data matrix: converted, then
// checked (metric or ordinal columns, the column count, complete columns).
// Taken only when every check passes.
MapStepResult acceptDriveVector(MapState& state, TextTable roles);

// The Minkowski exponent of `text`: a whole number of at least 1, or 0.
int minkowskiExponent(const QString& text);

// "Calculate": the transformed columns and D under `transformation` and
// `measure`, then the model data. Nothing is stored when the exponent or a
// cell is bad or a standard deviation is zero. `gauge` follows the objects.
MapStepResult calculateDistances(MapState& state, int transformation, int measure,
                                 const QString& exponentText,
                                 const std::function<void(int position, int maximum)>& gauge = {});

// The model data from D: column 1 rows 1..P the distances in pair order;
// "NoRow<NoParam+2" when P <= 2(N+1).
MapStepResult buildModelData(MapState& state);

// "Save to file": D in the similarity-file layout, with the settings D was
// made with. Returns "" or the error of the write.
QString saveSimilarity(const MapState& state, const QString& path, const QString& sourcePath,
                       const QString& drivePath);

// "From file" as one transaction: a failure leaves `state` as it was (the
// messages say why). On success the file's matrix, the data matrix and drive
// vector it names, and its settings replace the window's; the paths read
// come back in `sourcePath` and `drivePath`.
struct MapLoadResult {
    bool loaded = false;
    MapStepResult messages; // also after a load: column counts, roles, too few pairs
    QString sourcePath;
    QString drivePath;
    bool hasMetricOrOrdinal = false;
};
MapLoadResult loadSimilarity(MapState& state, const QString& path, const QString& progDir);

// The names of the lists after a load: the stored transformation (code 0:
// none), and the stored measures with "m: " and "o: ".
QString transformationListName(int code);
QStringList measureListNames(int metricCode, int ordinalCode);
// The measure as the report names it ("Minkowski distance, n = 3").
QString measureReportName(int code, const QString& exponentText);

} // namespace tabulo::nonlinear
