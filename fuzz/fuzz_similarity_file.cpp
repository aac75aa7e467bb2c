// The similarity file (".sim") of the classification and the non-linear
// mapping, read alone and with the data matrix and drive vector it names
// (the "From file" load, which follows the paths written in it under the
// data root). Properties: a file that is refused gives its messages; one that
// is read and written reads back as it was read, as far as its fields carry
// it (values, weights and the exponent in their ten characters, the paths
// whole); a load that follows the paths either says why it failed or gives a
// matrix of as many objects as the data matrix it read.

#include "classification/core/SimilarityFile.h"
#include "fuzz/FuzzSupport.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace tabulo;
using namespace tabulo::classification;
using namespace tabulo::fuzz;

SimilarityFileRead writeAndRead(const SimilarityFileRead& read) {
    QStringList names;
    for (int i = 1; i <= read.d.objects(); ++i)
        names << QStringLiteral("o%1").arg(i);
    const QString path = scratchFolder() + QStringLiteral("once.sim");
    FUZZ_CHECK(writeSimilarityFile(path, read.settings, names, read.d).isEmpty());
    SimilarityFileRead back = readSimilarityFile(path);
    FUZZ_CHECK(back.ok());
    return back;
}

void checkFirstSave(const SimilarityFileRead& read) {
    const SimilarityFileRead once = writeAndRead(read);
    const int n = read.d.objects();
    FUZZ_CHECK(once.d.objects() == n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            FUZZ_CHECK(similarityValueText(once.d.at(i, j)) == similarityValueText(read.d.at(i, j)));
    const SimilarityFileSettings &a = read.settings, &b = once.settings;
    FUZZ_CHECK(b.sourceFile == a.sourceFile);
    FUZZ_CHECK(b.driveFile == a.driveFile);
    FUZZ_CHECK(b.transformation == a.transformation && b.metricMeasure == a.metricMeasure &&
               b.ordinalMeasure == a.ordinalMeasure && b.nominalMeasure == a.nominalMeasure);
    FUZZ_CHECK(similarityWeightField(b.metricWeight) == similarityWeightField(a.metricWeight));
    FUZZ_CHECK(similarityWeightField(b.ordinalWeight) == similarityWeightField(a.ordinalWeight));
    FUZZ_CHECK(similarityWeightField(b.nominalWeight) == similarityWeightField(a.nominalWeight));
    // The exponent's field is ten characters wide.
    FUZZ_CHECK(b.exponentText == StripBlanks(cutToWidth(a.exponentText, 10)));
}

// What the "From file" load finds under the data root: the data matrix and
// drive vector of the classification's tests ("Four.dat", "Four.riv").
void writeDataRoot() {
    QDir().mkpath(scratchFolder() + QStringLiteral("Data/Class/ridvec"));
    TextTable data(4, 5);
    data.setCell(0, 0, kValidDataMarker);
    const char* columns[] = {"x1", "x2", "b1"};
    for (int c = 1; c <= 3; ++c)
        data.setCell(c, 0, QString::fromLatin1(columns[c - 1]));
    for (int r = 1; r <= 4; ++r) {
        data.setCell(0, r, QStringLiteral("object %1").arg(r));
        for (int c = 1; c <= 3; ++c)
            data.setCell(c, r, QString::number((r * c) % 5));
    }
    FUZZ_CHECK(WriteMatrixFile(scratchFolder() + QStringLiteral("Data/Class/Four.dat"), data,
                               QStringLiteral("Four")));
    FUZZ_CHECK(writeTextLines(scratchFolder() + QStringLiteral("Data/Class/ridvec/Four.riv"),
                              {QStringLiteral("Four.riv"), QStringLiteral("3"), QStringLiteral("x x1"),
                               QStringLiteral("x x2"), QStringLiteral("b b1")}));
}

void checkLoad(const QString& path, const SimilarityFileRead& read) {
    const int shownBefore = countingUi().messages;
    const SimilarityLoad load = loadSimilarityFile(path, scratchFolder());
    if (!load.ok) {
        // The module's messages, or those the matrix and drive-vector readers showed.
        FUZZ_CHECK(!load.messages.empty() || countingUi().messages > shownBefore);
        FUZZ_CHECK(!load.d.isSet() || load.d.objects() == 0);
        return;
    }
    FUZZ_CHECK(read.ok());
    FUZZ_CHECK(load.messages.empty());
    FUZZ_CHECK(load.d.isSet() && load.d.objects() == read.d.objects());
    FUZZ_CHECK(load.data.rowCount() - 1 == load.d.objects());
    FUZZ_CHECK(load.driveFits == (load.data.colCount() == load.drive.rowCount()));
    FUZZ_CHECK(QFileInfo(load.settings.sourceFile).isFile() && QFileInfo(load.settings.driveFile).isFile());
    FUZZ_CHECK(load.settings.transformation == read.settings.transformation &&
               load.settings.exponentText == read.settings.exponentText);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    writeDataRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = writeScratch(QStringLiteral("in.sim"), data, size);
    const SimilarityFileRead read = readSimilarityFile(path);
    checkLoad(path, read);
    if (!read.ok()) {
        FUZZ_CHECK(!read.messages.empty());
        return 0;
    }
    FUZZ_CHECK(read.d.isSet() && qint64(read.d.objects()) * read.d.objects() <= 4 * qint64(size) + 4);
    checkFirstSave(read);
    return 0;
}
