// The page composer's files: the font-size maps, the settings file
// "IntPresent.prt" and the presentation package ".prp".

#include "presentation/core/FontSizeMaps.h"
#include "presentation/core/PageSettings.h"
#include "presentation/core/PictureFile.h"
#include "presentation/core/PresentationPackage.h"
#include "presentation/render/BitmapObjects.h"
#include "presentation/tests/PictureFixtures.h"
#include "shared/core/RtfText.h"
#include "shared/core/TextFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

using namespace tabulo;
using namespace tabulo::presentation;
using tabulo::presentation::testing::folderSnapshot;
using tabulo::presentation::testing::smallPictureDescription;
using tabulo::testing::TempRoot;

namespace {

// The bands do not simply pick the nearest size: 55 goes to 52 although 56 is one point away,
// while 31 goes up to 32. 63 still goes down to 56 and 64 is the first to go up to 72. From 73 on,
// and at zero or below, the size stays as it is.
TEST(FontSizeMaps, RoundFontSizeBands) {
    // (size, rounded); sizes outside the list stay.
    const int cases[][2] = {{2, 2},   {3, 3},   {11, 11}, {12, 12}, {13, 12}, {15, 14}, {21, 20},
                            {27, 26}, {28, 28}, {30, 28}, {31, 32}, {34, 32}, {37, 36}, {42, 40},
                            {46, 44}, {50, 48}, {55, 52}, {56, 56}, {60, 56}, {63, 56}, {64, 72},
                            {65, 72}, {72, 72}, {73, 73}, {0, 0},   {-4, -4}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundFontSize(c[0]), c[1]) << c[0];
}

// Each script size occurs once in the table, so every listed pair can be checked in both
// directions. A size missing from the table passes through unchanged, which also means that going
// down and back up need not return to the start.
TEST(FontSizeMaps, ScriptSizesAndBack) {
    const int pairs[][2] = {{3, 1},   {5, 2},   {7, 3},   {8, 4},   {9, 5},   {10, 6},  {11, 7},
                            {12, 8},  {14, 9},  {16, 10}, {18, 11}, {20, 12}, {22, 13}, {24, 15},
                            {26, 16}, {28, 17}, {32, 19}, {36, 21}, {40, 23}, {44, 25}, {48, 28},
                            {52, 31}, {56, 34}, {72, 43}, {96, 58}, {144, 86}};
    for (const auto& p : pairs) {
        EXPECT_EQ(ScriptSizeFromSize(p[0]), p[1]) << p[0];
        EXPECT_EQ(SizeFromScriptSize(p[1]), p[0]) << p[1];
    }
    // Not listed: unchanged (so 4 points stays 4 as a script of 8 made smaller again).
    EXPECT_EQ(ScriptSizeFromSize(4), 4);
    // 13 is not a listed size, and 14 is not a listed script size: 22 gives 13 and 24 already
    // gives 15.
    EXPECT_EQ(ScriptSizeFromSize(13), 13);
    EXPECT_EQ(SizeFromScriptSize(14), 14);
    // 12 -> 8 -> 4: superscript, then subscript on the script.
    EXPECT_EQ(ScriptSizeFromSize(ScriptSizeFromSize(12)), 4);
}

TEST(PagePixelFormat, FromFreeMemory) {
    // The expected values fit k = bytes / 123424 cut to a whole number: 2097152 / 123424 is 16.99,
    // so k is 16. Up to 16 the format is 8 bit, from 17 to 24 it is 16 bit, and from 25 on 24 bit.
    // 3085600 is exactly 25 * 123424, so one byte less still gives 16 bit.
    EXPECT_EQ(pixelFormatForMemory(2097152), PagePixelFormat::Bit8); // k = 16
    EXPECT_EQ(pixelFormatForMemory(2097152 + 123424), PagePixelFormat::Bit16);
    EXPECT_EQ(pixelFormatForMemory(2621440), PagePixelFormat::Bit16); // k = 21
    EXPECT_EQ(pixelFormatForMemory(3085599), PagePixelFormat::Bit16); // k = 24
    EXPECT_EQ(pixelFormatForMemory(3085600), PagePixelFormat::Bit24); // k = 25
    // The cast comes before the shift because a plain int cannot hold 2 to the power of 40.
    EXPECT_EQ(pixelFormatForMemory(quint64(1) << 40), PagePixelFormat::Bit24);
    EXPECT_EQ(pixelFormatItem(PagePixelFormat::Device), QStringLiteral("pfDevice"));
    EXPECT_EQ(pixelFormatOrdinal(PagePixelFormat::Bit24), 6);
}

// A page with two text blocks that several tests share. One has a letter outside ASCII and a
// smaller run, the other RTF with line breaks of its own, so a writer or reader that treats a
// block as one line fails on it.
PageSettings sampleSettings() {
    PageSettings s;
    s.fields.text = {"300", "12", "10", "15", "10", "180", "14", "60"};
    s.format = PagePixelFormat::Bit16;
    // Two blocks and row 0, which is not filled; the cells start at row 1 and column 1.
    s.blocks.resize(kTextBlockColumns, 3);
    RtfText title;
    RtfRun run;
    run.text = QStringLiteral("Výsledek ");
    title.append(run, run.text);
    run.offsetTwips = -48;
    // Half-points, so 16 means 8 points.
    run.halfPoints = 16;
    title.append(run, QStringLiteral("2"));
    const QString cells[2][5] = {
        {"1", "10", "30", "1", writeRtf(title)},
        // An RTF written over several lines by another program.
        {"2", "80", "280", "2", "{\\rtf1\\ansi\r\n{\\fonttbl{\\f0 Arial;}}\r\nAb\\par\r\n}"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 5; ++c)
            s.blocks.setCell(c, r, cells[r - 1][c - 1]);
    return s;
}

TEST(PageSettingsFile, WrittenAsTheComposerKeepsItAndReadBack) {
    TempRoot root;
    const QString path = root.path(kPageSettingsFileName);
    const PageSettings s = sampleSettings();
    // The writers here return an error text, and an empty one means success.
    ASSERT_EQ(writePageSettings(path, s), QString());
    const QByteArray bytes = root.readBytes(kPageSettingsFileName);
    const QByteArray head = path.toUtf8() +
                            "\r\n300\r\n12\r\n10\r\n15\r\n10\r\n180\r\n14\r\n60\r\n16bit\r\n"
                            "Rezerva\r\nRezerva\r\nRezerva\r\nRezerva\r\n6\r\n3\r\n1\r\n10\r\n30\r\n1\r\n";
    EXPECT_TRUE(bytes.startsWith(head)) << bytes.left(300).toStdString();
    EXPECT_TRUE(bytes.contains("V\\'fdsledek")) << "the RTF writer's escape of a Windows-1250 letter";
    // An RTF block may span several lines, so a closing "#Konec#" line marks its end.
    EXPECT_TRUE(bytes.endsWith(
        "2\r\n80\r\n280\r\n2\r\n{\\rtf1\\ansi\r\n{\\fonttbl{\\f0 Arial;}}\r\nAb\\par\r\n}\r\n#Konec#\r\n"));

    const PageSettingsRead read = readPageSettings(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.settings.fields, s.fields);
    EXPECT_EQ(read.settings.format, PagePixelFormat::Bit16);
    EXPECT_EQ(read.settings.blocks, s.blocks); // the multi-line RTF comes back with its line breaks
}

// A rich text whose Windows-1250 bytes a UTF-8 reading would take comes back
// as written.
TEST(PageSettingsFile, TextsWhoseBytesLookLikeUtf8ReadBackAsWritten) {
    TempRoot root;
    const QString path = root.path(kPageSettingsFileName);
    PageSettings s = sampleSettings();
    // In Windows-1250 these two letters are the bytes C3 A9, which read as UTF-8 would be one
    // valid letter, "é". The single "#" in the text must not be taken for the end of the block
    // either.
    s.blocks.setCell(BlockRtf, 2, QStringLiteral("{\\rtf1\\ansi\r\n\u0102\u00a9abcdefghi#\\par\r\n}"));
    ASSERT_EQ(writePageSettings(path, s), QString());
    const PageSettingsRead read = readPageSettings(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.settings.blocks, s.blocks);
}

// Rich texts whose RTF ends with line ends (or is nothing but one) come back
// from both files as they were, however often they are saved.
TEST(PageSettingsFile, RichTextsKeepTheirLastEmptyLinesInBothFiles) {
    TempRoot root;
    // One line end after the RTF, two, a line end alone, nothing at all, and a break only inside.
    // Each differs from another only by line ends, so dropping or adding one shows.
    const QStringList texts{"{\\rtf1 x}\r\n", "{\\rtf1 x}\r\n\r\n", "\r\n", "", "{\\rtf1\r\ny}"};
    PageSettings s = sampleSettings();
    PictureDocument d = newPicture();
    TextTable& pictureTexts = d.edit(PictureTable::Texts);
    // One row more than there are texts, because row 0 is not used.
    s.blocks.setRowCount(int(texts.size()) + 1);
    pictureTexts.setRowCount(int(texts.size()) + 1);
    for (int r = 1; r <= texts.size(); ++r) {
        s.blocks.setCell(BlockRtf, r, texts[r - 1]);
        pictureTexts.setCell(4, r, texts[r - 1]);
    }
    const QString prt = root.path(kPageSettingsFileName), prs = root.path(kPictureFileName);
    // The second round writes what the first one read. A line end lost or added with each save
    // would still look right to a test that saved only once.
    for (int save = 1; save <= 2; ++save) {
        ASSERT_EQ(writePageSettings(prt, s), QString());
        ASSERT_EQ(writePictureFile(prs, d), QString());
        const PageSettingsRead page = readPageSettings(prt);
        const PictureReadResult picture = readPictureDescription(prs, PictureHeader{});
        ASSERT_TRUE(page.ok() && picture.ok());
        for (int r = 1; r <= texts.size(); ++r) {
            EXPECT_EQ(page.settings.blocks.cell(BlockRtf, r), texts[r - 1])
                << "save " << save << ", row " << r;
            EXPECT_EQ(picture.document.table(PictureTable::Texts).cell(4, r), texts[r - 1])
                << "save " << save << ", row " << r;
        }
        // Hands the texts just read to the next round.
        s.blocks = page.settings.blocks;
        d = picture.document;
    }
}

TEST(PageSettingsFile, ReservedFormatUnclosedBlockAndBadCounts) {
    TempRoot root;
    const QByteArray head = "x\r\n300\r\n10\r\n10\r\n10\r\n10\r\n190\r\n10\r\n54\r\nRezerva\r\n"
                            "Rezerva\r\nRezerva\r\nRezerva\r\nRezerva\r\n6\r\n";
    // A block without "#Konec#" ends at the end of the file.
    PageSettingsRead r =
        readPageSettings(root.writeBytes("a.prt", head + "2\r\n1\r\n10\r\n30\r\n3\r\n{\\rtf1 A}\r\nB"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // "Rezerva" on the format line is no error: the format is simply left unset.
    EXPECT_FALSE(r.settings.format.has_value());
    EXPECT_EQ(r.settings.blocks.cell(BlockAlignment, 1), QStringLiteral("3"));
    // With no closing line, everything up to the end of the file belongs to the block, its inner
    // line break included.
    EXPECT_EQ(r.settings.blocks.cell(BlockRtf, 1), QStringLiteral("{\\rtf1 A}\r\nB"));

    // The count must be a number from 1 to 101. 102 and 0 lie just outside, and neither letters
    // nor an empty line make a number.
    for (const char* rows : {"102", "0", "-1", "x", ""}) {
        r = readPageSettings(root.writeBytes("b.prt", head + rows + "\r\n"));
        EXPECT_FALSE(r.ok()) << rows;
    }
    EXPECT_FALSE(readPageSettings(root.writeBytes("c.prt", "x\r\n300\r\n")).ok());
    EXPECT_FALSE(readPageSettings(root.path("missing.prt")).ok());
}

// Bitmap object n's file of `size` bytes: a JPEG of its own colour.
QByteArray pictureFile(int n, int size) {
    // The number shifts the colour, so the files of two bitmap objects differ and swapped parts
    // would be noticed. Numbers 1 to 6 keep both channels within 0 to 255: 1 gives 40 and 215, 6
    // gives 240 and 15.
    return presentation::testing::jpegFile(qRgb(40 * n, 255 - 40 * n, 128), size);
}

// The working files of a page with `pictures` bitmap objects of the given
// sizes (pictureFile), its picture description and settings.
void writeWorkingFiles(const TempRoot& root, const std::vector<int>& pictureSizes) {
    // File names count the pictures from 1, the vector from 0.
    for (std::size_t i = 0; i < pictureSizes.size(); ++i)
        root.writeBytes(packagePictureName(int(i) + 1), pictureFile(int(i) + 1, pictureSizes[i]));
    // The description is made for the same number of pictures as there are files, so that the two
    // agree.
    root.writeBytes(kPictureFileName, smallPictureDescription(int(pictureSizes.size())));
    root.writeBytes(kPageSettingsFileName, encodePageSettings(QStringLiteral("page"), sampleSettings()));
}

TEST(PresentationPackage, DirectoryAndLayout) {
    // Numbers are padded on the right to ten characters. With CR LF each directory line takes 12
    // bytes, which all the offsets below rely on.
    EXPECT_EQ(PadNumber10(0), QStringLiteral("0         "));
    EXPECT_EQ(PadNumber10(1234567), QStringLiteral("1234567   "));
    EXPECT_EQ(encodePackageDirectory({}).size(), kPackageDirectoryBytes);

    TempRoot root;
    root.writeBytes(kPictureFileName, "prs\r\n0\r\n");
    root.writeBytes(kPageSettingsFileName, "the page\r\n");
    ASSERT_EQ(packPresentation(root.path(), 0, root.path("a.prp")), QString());
    QByteArray p = root.readBytes("a.prp");
    // "prs", "0" and their two line ends make 8 bytes, "the page" and its line end 10.
    const qint64 prs = 8, prt = 10;
    // The directory is 103 number lines of 12 bytes, 1236 in all, then the closing line of 26
    // bytes and one zero byte: 1263. The 103 lines are the two file sizes, the picture count and
    // 100 picture sizes, present even when there are no pictures.
    ASSERT_EQ(p.size(), 1263 + prs + prt);
    EXPECT_TRUE(p.startsWith("8         \r\n10        \r\n0         \r\n0         \r\n"));
    EXPECT_EQ(p.mid(1236, 26), QByteArray("Konec Pracovniho souboru\r\n"));
    EXPECT_EQ(p[1262], '\0');
    EXPECT_EQ(p.mid(1263, prs), QByteArray("prs\r\n0\r\n"));
    EXPECT_EQ(p.mid(1263 + prs), QByteArray("the page\r\n"));

    TempRoot two;
    writeWorkingFiles(two, {1000, 2000});
    ASSERT_EQ(packPresentation(two.path(), 2, two.path("b.prp")), QString());
    p = two.readBytes("b.prp");
    const QByteArray prsSize = QByteArray::number(two.readBytes(kPictureFileName).size());
    EXPECT_TRUE(p.startsWith(prsSize.leftJustified(10) + "\r\n"));
    // Offset 24 is the third directory line, the picture count. The 60 bytes cover five lines: the
    // count, the two sizes and two unused entries that hold 0.
    EXPECT_EQ(p.mid(24, 60),
              QByteArray("2         \r\n1000      \r\n2000      \r\n0         \r\n0         \r\n"));
    // The pictures come first, then the description, then the settings, although the directory
    // lists the sizes of the last two before the pictures. The parts start at 1263, 1263 + 1000 =
    // 2263 and 2263 + 2000 = 4263.
    EXPECT_EQ(p.mid(1263, 1000), pictureFile(1, 1000));
    EXPECT_EQ(p.mid(2263, 2000), pictureFile(2, 2000));
    EXPECT_EQ(p.mid(4263, prsSize.toInt()), two.readBytes(kPictureFileName));

    // Unpacked into a fresh folder: the same working files.
    TempRoot fresh;
    const UnpackResult u = unpackPresentation(two.path("b.prp"), fresh.path(), pictureDataProblem);
    ASSERT_TRUE(u.ok()) << u.error.toStdString();
    EXPECT_EQ(u.directory.pictures, 2);
    for (const QString& name :
         {packagePictureName(1), packagePictureName(2), kPictureFileName, kPageSettingsFileName})
        EXPECT_EQ(fresh.readBytes(name), two.readBytes(name)) << name.toStdString();
}

// Whatever is wrong with the working files, packing reports it and leaves the existing package
// byte for byte. The message names the file that was not found.
TEST(PresentationPackage, FailedSaveKeepsTheOldPackage) {
    TempRoot root;
    writeWorkingFiles(root, {100, 200, 300});
    root.writeBytes("keep.prp", "the old package");
    const QByteArray oldBytes = root.readBytes("keep.prp");
    QFile::remove(root.path(packagePictureName(2)));
    EXPECT_EQ(packPresentation(root.path(), 3, root.path("keep.prp")),
              QStringLiteral("IntPresent2.jpg was not found !"));
    EXPECT_EQ(root.readBytes("keep.prp"), oldBytes);

    // Puts the first picture, the description and the settings back, so that the settings removed
    // next are the only thing lacking for a package of one picture.
    writeWorkingFiles(root, {100});
    QFile::remove(root.path(kPageSettingsFileName));
    EXPECT_EQ(packPresentation(root.path(), 1, root.path("keep.prp")),
              QStringLiteral("IntPresent.prt was not found !"));
    // Now both the description and the settings are gone, and the message names the description.
    QFile::remove(root.path(kPictureFileName));
    EXPECT_EQ(packPresentation(root.path(), 1, root.path("keep.prp")),
              QStringLiteral("IntPresent.prs was not found !"));
    // The directory has room for 100 picture sizes, so 101 is refused. The answer is about the
    // count, although working files are missing too.
    EXPECT_EQ(packPresentation(root.path(), 101, root.path("keep.prp")), kTooManyPictures);
    EXPECT_EQ(root.readBytes("keep.prp"), oldBytes);
}

TEST(PresentationPackage, HostilePackagesLeaveTheWorkingFiles) {
    TempRoot source;
    writeWorkingFiles(source, {1000, 2000});
    ASSERT_EQ(packPresentation(source.path(), 2, source.path("good.prp")), QString());
    const QByteArray good = source.readBytes("good.prp");
    const auto line = [](int i) { return qsizetype(12 * i); }; // start of directory line i (0-based)
    // Damages one directory field in a copy of the good package. The text is padded or cut to
    // exactly ten characters, so nothing behind it moves and the named line is the only thing
    // wrong.
    const auto withLine = [&](int i, const QByteArray& text) {
        QByteArray b = good;
        b.replace(line(i), 10, text.leftJustified(10, ' ', true));
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* where; // the directory's line named, or none
    };
    const Case cases[] = {
        {"truncated in the directory", good.left(600), ""},
        {"empty", QByteArray(), ""},
        {"truncated in the parts", good.left(good.size() - 1), ""},
        {"sizes past the end", withLine(3, "999999"), ""},
        {"101 pictures", withLine(2, "101"), ", line 3 (picture count)"},
        {"negative size", withLine(0, "-8"), ", line 1 (.prs size)"},
        {"letters", withLine(1, "1O"), ", line 2 (.prt size)"},
        {"blank count", withLine(2, ""), ", line 3 (picture count)"},
        {"bad closing line",
         [&] {
             // Byte 1236 is the first letter of the closing line, whose wording must match
             // exactly, upper case included.
             QByteArray b = good;
             b[1236] = 'k';
             return b;
         }(),
         ", line 104"},
        {"LF only",
         [&] {
             // Byte 10 is the CR that ends the first line; with a blank there, only the LF
             // remains.
             QByteArray b = good;
             b[10] = ' ';
             return b;
         }(),
         ", line 1 (.prs size)"},
    };
    TempRoot work;
    // Three pictures of other sizes than those in the package, so any part written by mistake
    // would change a file compared below.
    writeWorkingFiles(work, {5, 6, 7});
    const QStringList names{packagePictureName(1), packagePictureName(2), packagePictureName(3),
                            kPictureFileName, kPageSettingsFileName};
    std::vector<QByteArray> before;
    for (const QString& n : names)
        before.push_back(work.readBytes(n));
    for (const Case& c : cases) {
        const QString package = work.writeBytes("hostile.prp", c.bytes);
        const UnpackResult u = unpackPresentation(package, work.path(), pictureDataProblem);
        // Both arguments go in with a single arg() call, so a "%2" inside the package's path would
        // not be replaced by the second one.
        EXPECT_TRUE(u.error.startsWith(QStringLiteral("File package %1 is damaged: directory%2: ")
                                           .arg(package, QString::fromLatin1(c.where))))
            << c.what << ": " << u.error.toStdString();
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(work.readBytes(names[i]), before[std::size_t(i)])
                << c.what << " " << names[i].toStdString();
    }
    EXPECT_FALSE(unpackPresentation(work.path("missing.prp"), work.path(), pictureDataProblem).ok());
}

TEST(PresentationPackage, OpenChangesNoWorkingFileUnlessEveryPartReadsAndIsWritten) {
    // Packages of one picture made from working files of which one part is
    // damaged (the packer copies parts as they are).
    const auto packageOf = [](const char* damaged, const QByteArray& bytes) {
        // The folder goes away when the lambda returns, so the package is handed back as bytes and
        // not as a path.
        TempRoot source;
        writeWorkingFiles(source, {3000});
        // The damaged bytes replace a working file that was sound until then. An empty name
        // replaces nothing and gives the sound package.
        if (*damaged) source.writeBytes(QString::fromLatin1(damaged), bytes);
        EXPECT_EQ(packPresentation(source.path(), 1, source.path("p.prp")), QString());
        return source.readBytes("p.prp");
    };
    const QByteArray sound = packageOf("", {});
    QByteArray badDirectory = sound;
    badDirectory[1236] = 'k';
    // Cuts 200 bytes off the end, which leaves the description ending inside its header.
    const QByteArray truncatedPicture = smallPictureDescription(1).chopped(200);

    struct Case {
        const char* what;
        QByteArray package;
        const char* inTheWay; // a folder where a working file goes
        QString part, where, why; // none: the write fails
    };
    const Case cases[] = {
        {"settings part", packageOf("IntPresent.prt", "title\r\n300\r\n"), "", kPageSettingsFileName, "",
         "it has fewer than 16 lines"},
        {"settings part with a row count that is no number",
         packageOf("IntPresent.prt",
                   encodePageSettings("p", sampleSettings()).replace("\r\n3\r\n", "\r\nx\r\n")),
         "", kPageSettingsFileName, "line 16 (row count)", "the row count is not a number from 1 to 101"},
        // The description ends inside its header: the first line it lacks.
        {"picture part", packageOf("IntPresent.prs", truncatedPicture), "", kPictureFileName, "line 8",
         "Read beyond end of file"},
        {"bitmap object", packageOf("IntPresent1.jpg", QByteArray(3000, 'a')), "", packagePictureName(1),
         "picture 1", "Unsupported image format"},
        {"directory", badDirectory, "", "directory", "line 104", "it is not \"Konec Pracovniho souboru\""},
        // The third part (after the picture and the description) cannot be
        // written: the first two stay as they were.
        {"a part that cannot be written", sound, "IntPresent.prt", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot work;
        writeWorkingFiles(work, {5, 6});
        // A folder with the file's name makes writing that file impossible. The file has to go
        // first, because the folder could not be created over it.
        if (*c.inTheWay) {
            QFile::remove(work.path(QString::fromLatin1(c.inTheWay)));
            work.mkdir(QString::fromLatin1(c.inTheWay));
        }
        // The package lies in a folder of its own, apart from the working files.
        const QString package = work.writeBytes("packages/p.prp", c.package);
        ASSERT_TRUE(QFile::exists(package));
        // Taken after the package and the folder in the way are in place, so a difference can only
        // come from unpacking.
        const auto before = folderSnapshot(work.path());
        const UnpackResult u = unpackPresentation(package, work.path(), pictureDataProblem);
        // An empty part marks the case where writing fails, and there only the start of the
        // message is compared.
        if (c.part.isEmpty())
            EXPECT_TRUE(u.error.startsWith("Cannot write file: ")) << u.error.toStdString();
        else
            EXPECT_EQ(u.error, packageDamagedText(package, c.part, c.where, c.why)) << u.error.toStdString();
        // Comparing the folder and not single files also catches parts left behind by an unpacking
        // that stopped halfway.
        EXPECT_EQ(folderSnapshot(work.path()), before);
    }

    // The sound package replaces the three working files together.
    TempRoot work;
    writeWorkingFiles(work, {5, 6});
    const QByteArray second = work.readBytes(packagePictureName(2));
    // The temporary folder lives until the end of this full expression, so the package file still
    // exists while it is being unpacked.
    const UnpackResult u =
        unpackPresentation(TempRoot().writeBytes("p.prp", sound), work.path(), pictureDataProblem);
    ASSERT_TRUE(u.ok()) << u.error.toStdString();
    EXPECT_EQ(work.readBytes(packagePictureName(1)), pictureFile(1, 3000));
    EXPECT_EQ(work.readBytes(packagePictureName(2)), second); // not part of the package
    EXPECT_EQ(work.readBytes(kPictureFileName), smallPictureDescription(1));
    // The result also carries the settings that were read, so a caller need not open the unpacked
    // file again.
    EXPECT_EQ(u.settings.fields, sampleSettings().fields);
    // Two pictures, the description and the settings: nothing extra stays behind in the folder.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files).size(), 4);
}

// A user's texts in the picture (a point's name, as a plot's export names
// its points, and the axis font), in the page's text blocks (RTF, which
// carries any character as an escape) and in the working folder's path,
// which both files name: the files are UTF-8 where Windows-1250 cannot
// carry them (as they were where it can), and the editor, the composer and
// a package's Open read them back whole.
TEST(PresentationPackage, UsersTextsTravelWholeThroughTheWorkingFilesAndAPackage) {
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        // The folder itself is named after the text, which puts the text into the path that both
        // files store in their first line.
        const QString folder = root.mkdir(c.text) + QLatin1Char('/');
        PictureDocument picture = newPicture();
        picture.edit(PictureTable::FunctionLines).setRowCount(3);
        // The reader takes a point's cells without their blanks.
        const QString name = QString(c.text).remove(QLatin1Char(' '));
        const QStringList point{name, "1", "2", "1", "5", "3", "1"};
        for (int col = 0; col < 7; ++col)
            picture.edit(PictureTable::Points).setCell(col, 1, point[col]);
        // Filling the table row does not set the count, so it is set by hand.
        picture.pointCount = 1;
        picture.header.axisFontName = c.text;
        ASSERT_EQ(writePictureFile(folder + kPictureFileName, picture), QString());
        PageSettings page = sampleSettings();
        // The text goes through the RTF writer, so the cell holds RTF and has to be read back with
        // readRtf before it can be compared.
        RtfText typed;
        typed.append(RtfRun{}, c.text);
        page.blocks.setCell(5, 1, writeRtf(typed));
        ASSERT_EQ(writePageSettings(folder + kPageSettingsFileName, page), QString());
        // readBytes takes a path relative to the root, so the folder's name is spelled out again
        // here.
        tabulo::testing::expectEncodingFor(root.readBytes(c.text + QLatin1Char('/') + kPictureFileName), c,
                                           kPictureFileName);
        tabulo::testing::expectEncodingFor(root.readBytes(c.text + QLatin1Char('/') + kPageSettingsFileName),
                                           c, kPageSettingsFileName);
        // Checks both files in a folder they were written to. A failed ASSERT leaves only this
        // lambda, and the test goes on after it.
        const auto expectWhole = [&](const QString& at) {
            const PictureReadResult read = readPictureDescription(at + kPictureFileName, PictureHeader{});
            ASSERT_TRUE(read.ok()) << read.error.toStdString();
            EXPECT_EQ(read.document.table(PictureTable::Points).cell(0, 1), name);
            EXPECT_EQ(read.document.header.axisFontName, c.text);
            // The first line is the path the file was written to, so this holds only for files
            // still in their own folder.
            EXPECT_EQ(readTextLines(at + kPictureFileName).lines.value(0), at + kPictureFileName);
            const PageSettingsRead settings = readPageSettings(at + kPageSettingsFileName);
            ASSERT_TRUE(settings.ok()) << settings.error.toStdString();
            EXPECT_EQ(readRtf(settings.settings.blocks.cell(5, 1)).text.plainText(), c.text);
        };
        expectWhole(folder);

        // No pictures are needed: the texts travel in the description and the settings alone.
        ASSERT_EQ(packPresentation(folder, 0, folder + "page.prp"), QString());
        const QString other = root.mkdir("other") + QLatin1Char('/');
        const UnpackResult u = unpackPresentation(folder + "page.prp", other, pictureDataProblem);
        ASSERT_TRUE(u.ok()) << u.error.toStdString();
        // expectWhole is not used for the unpacked copy, because its files still name the folder
        // they were written in, not this one.
        EXPECT_EQ(readPictureDescription(other + kPictureFileName, PictureHeader{})
                      .document.table(PictureTable::Points)
                      .cell(0, 1),
                  name);
        EXPECT_EQ(readRtf(u.settings.blocks.cell(5, 1)).text.plainText(), c.text);

        // The editor's default axis keeps the font's name.
        ASSERT_EQ(writeDefaultAxisFile(folder + kDefaultAxisFileName, picture.header), QString());
        // Starts from a fresh header, so the font name can only come from the file.
        PictureHeader axis;
        ASSERT_EQ(readDefaultAxisFile(folder + kDefaultAxisFileName, axis), QString());
        EXPECT_EQ(axis.axisFontName, c.text);
        tabulo::testing::expectEncodingFor(root.readBytes(c.text + QLatin1Char('/') + kDefaultAxisFileName),
                                           c, kDefaultAxisFileName);
    }
}

TEST(PresentationPackage, PageJpegName) {
    // Only a final ".prp" is taken off, in capitals or not, and the rest of the name keeps its
    // case and its other dots. A name without the suffix simply gets ".jpg".
    EXPECT_EQ(pageJpegName(QStringLiteral("/any/where/talk.prp")), QStringLiteral("talk.jpg"));
    EXPECT_EQ(pageJpegName(QStringLiteral("/w/Talk.PRP")), QStringLiteral("Talk.jpg"));
    EXPECT_EQ(pageJpegName(QStringLiteral("/w/talk")), QStringLiteral("talk.jpg"));
    EXPECT_EQ(pageJpegName(QStringLiteral("/w/a.b.prp")), QStringLiteral("a.b.jpg"));
    // A package called IntPresent3 would give "IntPresent3.jpg", the name of the third bitmap
    // object's working file. Such names yield no value, in lower case too, so callers have to
    // handle an empty result.
    for (const char* reserved : {"/w/IntPresent.prp", "/w/intpresent3.prp", "/w/IntPresent"})
        EXPECT_FALSE(pageJpegName(QString::fromLatin1(reserved)).has_value()) << reserved;
}

} // namespace
