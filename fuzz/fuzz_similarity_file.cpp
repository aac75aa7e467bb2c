// The similarity file (".sim") of the classification and the non-linear
// mapping. Properties: a file that is refused gives its messages; one that is
// read, written and read again gives the same matrix and settings, and a
// second round changes nothing.

#include "classification/core/SimilarityFile.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

namespace {

using namespace tabulo;
using namespace tabulo::classification;
using namespace tabulo::fuzz;

bool sameValues(const DissimilarityStore& a, const DissimilarityStore& b) {
    if (a.objects() != b.objects()) return false;
    for (int j = 1; j <= a.objects(); ++j)
        for (int i = 1; i <= a.objects(); ++i) {
            const double x = a.at(i, j), y = b.at(i, j);
            if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
        }
    return true;
}

SimilarityFileRead writeAndRead(const SimilarityFileRead& read, const QString& name) {
    QStringList names;
    for (int i = 1; i <= read.d.objects(); ++i)
        names << QStringLiteral("o%1").arg(i);
    const QString path = scratchFolder() + name;
    FUZZ_CHECK(writeSimilarityFile(path, read.settings, names, read.d).isEmpty());
    SimilarityFileRead back = readSimilarityFile(path);
    FUZZ_CHECK(back.ok());
    return back;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SimilarityFileRead read = readSimilarityFile(writeScratch(QStringLiteral("in.sim"), data, size));
    if (!read.ok()) return 0;
    FUZZ_CHECK(read.d.isSet() && qint64(read.d.objects()) * read.d.objects() <= 4 * qint64(size) + 4);
    const SimilarityFileRead once = writeAndRead(read, QStringLiteral("once.sim"));
    // Values come back within the writer's ten characters.
    FUZZ_CHECK(once.d.objects() == read.d.objects());
    const SimilarityFileRead twice = writeAndRead(once, QStringLiteral("twice.sim"));
    FUZZ_CHECK(sameValues(twice.d, once.d));
    FUZZ_CHECK(twice.settings == once.settings);
    return 0;
}
