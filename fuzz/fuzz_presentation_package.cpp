// The presentation package (".prp") as the page composer opens it.
// Properties: a package that cannot be unpacked leaves every working file as
// it was; one that unpacks has a directory that fits the file, and packed
// again from the working files and unpacked once more it packs to the same
// bytes.

#include "fuzz/FuzzSupport.h"
#include "presentation/core/PageSettings.h"
#include "presentation/core/PictureFile.h"
#include "presentation/core/PresentationPackage.h"
#include "presentation/render/BitmapObjects.h"

#include <QDir>

namespace {

using namespace tabulo;
using namespace tabulo::fuzz;
using namespace tabulo::presentation;

const QString& workFolder() {
    static const QString folder = [] {
        QDir().mkpath(scratchFolder() + QStringLiteral("work"));
        return scratchFolder() + QStringLiteral("work/");
    }();
    return folder;
}

// The working files the composer had before the package was opened.
void putWorkingFiles() {
    QDir(workFolder()).removeRecursively();
    QDir().mkpath(workFolder());
    for (const QString& name : {kPictureFileName, kPageSettingsFileName, packagePictureName(1)}) {
        QFile f(workFolder() + name);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly));
        f.write(("earlier " + name).toLatin1());
    }
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString package = writeScratch(QStringLiteral("in.prp"), data, size);
    putWorkingFiles();
    const UnpackResult unpacked = unpackPresentation(package, workFolder(), pictureDataProblem);
    if (!unpacked.ok()) {
        for (const QString& name : {kPictureFileName, kPageSettingsFileName, packagePictureName(1)})
            FUZZ_CHECK(fileBytes(workFolder() + name) == ("earlier " + name).toLatin1());
        FUZZ_CHECK(fileBytes(workFolder() + packagePictureName(2)) == "<none>");
        return 0;
    }
    const PackageDirectory& d = unpacked.directory;
    FUZZ_CHECK(d.pictures >= 0 && d.pictures <= kMaxPackagePictures);
    qint64 total = kPackageDataOffset + d.prsSize + d.prtSize;
    for (int i = 0; i < d.pictures; ++i)
        total += d.pictureSizes[std::size_t(i)];
    FUZZ_CHECK(total <= qint64(size));
    FUZZ_CHECK(fileBytes(workFolder() + kPictureFileName).size() == d.prsSize);

    const QString once = scratchFolder() + QStringLiteral("once.prp");
    const QString twice = scratchFolder() + QStringLiteral("twice.prp");
    FUZZ_CHECK(packPresentation(workFolder(), d.pictures, once).isEmpty());
    FUZZ_CHECK(unpackPresentation(once, workFolder(), pictureDataProblem).ok());
    FUZZ_CHECK(packPresentation(workFolder(), d.pictures, twice).isEmpty());
    FUZZ_CHECK(fileBytes(once) == fileBytes(twice));
    return 0;
}
