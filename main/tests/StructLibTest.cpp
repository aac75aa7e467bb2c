// Reading "StructLib.txt": the exact tag rule, the printer switch, long lines.
#include "main/core/StructLib.h"

#include <gtest/gtest.h>

using namespace tabulo;

namespace {

// The 25 pairs with folder "F<k>" for tag k.
QStringList completeFile() {
    QStringList lines;
    for (int k = 0; k < FolderCount; ++k)
        lines << structLibTags().at(k) << QStringLiteral("F%1").arg(k);
    return lines;
}

TEST(StructLib, CompleteFileFillsEveryFolderAndKeepsPrinting) {
    const PackageConfig c = parseStructLib(completeFile());
    EXPECT_TRUE(c.configComplete);
    EXPECT_TRUE(c.printingOn);
    ASSERT_EQ(c.folders.size(), FolderCount);
    for (int k = 0; k < FolderCount; ++k)
        EXPECT_EQ(c.folders[k], QStringLiteral("F%1").arg(k));
    EXPECT_EQ(c.folders[PcaFolder], QStringLiteral("F10"));
    EXPECT_EQ(c.folders[PresentationFolder], QStringLiteral("F24"));
}

TEST(StructLib, PrinterLineSwitchesPrintingOffOnlyForExactNo) {
    struct Case {
        QStringList tail;
        bool printingOn;
    };
    const Case cases[] = {
        {{}, true},
        {{QStringLiteral("###Printer"), QStringLiteral("No")}, false},
        {{QStringLiteral("###Printer"), QStringLiteral("no")}, true},
        {{QStringLiteral("###Printer"), QStringLiteral("No ")}, true},
        {{QStringLiteral("###Printer"), QStringLiteral("Yes")}, true},
        {{QStringLiteral("###printer"), QStringLiteral("No")}, true},
        {{QStringLiteral("###Printer")}, true}, // the value line is missing
    };
    for (const Case& c : cases) {
        const PackageConfig config = parseStructLib(completeFile() + c.tail);
        EXPECT_EQ(config.printingOn, c.printingOn) << c.tail.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(config.configComplete);
    }
}

TEST(StructLib, MisspeltFifthTagShiftsEveryLaterTag) {
    QStringList lines = completeFile();
    lines[8] = QStringLiteral("###mDStatAnal"); // the fifth tag, "###/mDStatAnal", misspelt
    const PackageConfig c = parseStructLib(lines);
    EXPECT_FALSE(c.configComplete);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(c.folders[k], QStringLiteral("F%1").arg(k));
    // The fifth value line is compared with "###Anova" and so on: no later
    // tag meets its own line again.
    for (int k = 4; k < FolderCount; ++k)
        EXPECT_EQ(c.folders[k], QString()) << k;
}

TEST(StructLib, CaseAndTrailingBlanksOfATagMatter) {
    for (const QString& bad :
         {QStringLiteral("###results"), QStringLiteral("###Results "), QStringLiteral(" ###Results")}) {
        QStringList lines = completeFile();
        lines[0] = bad;
        EXPECT_FALSE(parseStructLib(lines).configComplete) << bad.toStdString();
    }
}

TEST(StructLib, LongValueLineIsCutAndPairingHolds) {
    QStringList lines = completeFile();
    const QString longName = QString(300, QLatin1Char('a'));
    lines[1] = longName;
    const PackageConfig c = parseStructLib(lines);
    EXPECT_TRUE(c.configComplete);
    EXPECT_EQ(c.folders[ResultsFolder], QString(255, QLatin1Char('a')));
    EXPECT_EQ(c.folders[NumCal1DFolder], QStringLiteral("F1"));
}

TEST(StructLib, ShortFileReadsMissingLinesAsEmpty) {
    const QStringList lines = completeFile().mid(0, 21); // ten pairs and a tag
    const PackageConfig c = parseStructLib(lines);
    EXPECT_FALSE(c.configComplete);
    EXPECT_EQ(c.folders[PcaFolder], QString()); // its tag was there, its value line not
    EXPECT_EQ(c.folders[OptimFolder], QStringLiteral("F9"));
    EXPECT_TRUE(c.printingOn);
}

} // namespace
