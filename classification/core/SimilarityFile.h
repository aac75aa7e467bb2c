#pragma once
// The similarity file (".sim"): an N x N dissimilarity matrix as a matrix
// text file (one column per object), followed by nine settings lines: the
// drive vector's path, the codes of the transformation and of the three
// measures, the three weights and the Minkowski exponent as typed. The
// classification window saves and reads it; the non-linear mapping window
// writes and reads the same layout.
//
// Values longer than the 10-character field are cut only where the cut keeps
// their magnitude ("-0.123456789" -> "-0.1234567"); otherwise they are
// written with as many significant digits as fit ("1.23457E-5"), so no value
// is ever read back with a wrong magnitude.

#include "classification/core/Calculation.h"
#include "classification/core/DissimilarityStore.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tabulo::classification {

// What the file carries besides the matrix.
struct SimilarityFileSettings {
    QString sourceFile; // line 1, as written (at most 255 characters)
    QString driveFile;  // trailer 1
    int transformation = 0;
    int metricMeasure = 0, ordinalMeasure = 0, nominalMeasure = 0;
    double metricWeight = 0.0, ordinalWeight = 0.0, nominalWeight = 0.0;
    QString exponentText;

    bool operator==(const SimilarityFileSettings&) const = default;
};

// The file's part of the settings a matrix was made with, and back: the
// settings of a file read, with the types present by the drive vector and
// the weight texts the window then shows ("m: 1.000", "o: ...", "b: ...").
SimilarityFileSettings similarityFileSettings(const DissimilaritySettings& settings);
DissimilaritySettings settingsOfFile(const SimilarityFileSettings& file, bool hasMetric, bool hasOrdinal,
                                     bool hasNominal);

// The 10-character field of a value: blank-padded on the left; an unset
// (NaN) value is 10 blanks. `out` takes at least 10 characters.
void similarityValueField(double x, char* out);
// The text of a value in at most 10 characters (the field without padding).
QString similarityValueText(double x);
// The weight field: fixed notation with 5 decimals, fitted as above, padded.
QString similarityWeightField(double weight);

// Writes the file (replaced whole or not at all): `names` are the N object
// names, `d` the matrix (an unset store writes empty cells). Returns "" or
// the error of the write.
QString writeSimilarityFile(const QString& path, const SimilarityFileSettings& settings,
                            const QStringList& names, const DissimilarityStore& d);

// A read of the file alone. On failure `messages` holds what the window shows
// in order (the module's message 12 at most twice for bad cells, or once for
// a damaged layout; the parser's conversion error of a field that is no
// number) and nothing else is of use.
struct SimilarityFileRead {
    std::vector<ClassMessage> messages;
    SimilarityFileSettings settings;
    DissimilarityStore d; // set; empty cells NaN

    bool ok() const { return messages.empty(); }
};
SimilarityFileRead readSimilarityFile(const QString& path);

// A path written in a similarity file, as this machine finds it: "\" read as
// "/"; when that file is missing and the path runs through a "Data" folder,
// the rest of it under our data root (`progDir` + "Data/"), compared
// case-insensitively. The path as written (with "/") when neither exists.
QString resolveWrittenPath(const QString& written, const QString& progDir);

// "From file" as one transaction: the similarity file, then the data matrix
// and the drive vector it names (resolved under `progDir`), all into new
// storage. `ok` false: the window keeps everything as it was; `messages` are
// the module's and the parser's messages to show (the matrix and
// drive-vector readers show their own). The object count of the data matrix
// must be the file's. A drive vector whose length does not fit the matrix is
// still taken (`driveFits` false).
struct SimilarityLoad {
    bool ok = false;
    std::vector<ClassMessage> messages;
    SimilarityFileSettings settings; // with the paths actually read
    DissimilarityStore d;
    TextTable data;
    TextTable drive;
    bool driveFits = false;
};
SimilarityLoad loadSimilarityFile(const QString& path, const QString& progDir);
// The same after the file itself was read (`file.ok()`), for callers that
// read the large file off the window's thread: the data matrix and drive
// vector readers show their messages and belong on the window's thread.
SimilarityLoad completeSimilarityLoad(SimilarityFileRead file, const QString& progDir);

} // namespace tabulo::classification
