// Reading the release date off the product page.
#include "main/core/VersionPage.h"

#include <gtest/gtest.h>

using namespace tabulo;

TEST(VersionPage, DateIsTheTextAfterProvedenaUpToTheClosingTag) {
    struct Case {
        const char* line;
        bool ok;
        const char* date;
    };
    const Case cases[] = {
        {"<p>Tabulo byla provedena 12. 12. 2018.</p>", true, " 12. 12. 2018."},
        {"<b>Tabulo byla provedena</b>", true, ""},
        {"Tabulo byla provedena 3. 4. 2021.</b> more", true, " 3. 4. 2021."},
        // "<" is the 17th character, "/" the 18th: not within the 17.
        {"Tabulo byla provedena 12. 12. 2018.xy</p>", false, ""},
        {"Tabulo byla provedena 12. 12. 2018.x</p>", true, " 12. 12. 2018.x"},
        {"Tabulo byla provedena 12. 12. 2018. and no tag", false, ""},
        // The first "provedena" of the line counts, even before the marker.
        {"provedena</b> Tabulo byla provedena 1. 1. 2030.</p>", true, ""},
    };
    for (const Case& c : cases) {
        const VersionPageResult r = parseVersionPage({QStringLiteral("<html>"), QString::fromUtf8(c.line)});
        EXPECT_EQ(r.ok, c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(r.date, QString::fromUtf8(c.date)) << c.line;
        }
    }
}

TEST(VersionPage, NoMarkerLineIsAnError) {
    EXPECT_FALSE(
        parseVersionPage({QStringLiteral("<html>"), QStringLiteral("Tabulo byla 12. 12. 2018.</p>")}).ok);
    EXPECT_FALSE(parseVersionPage({}).ok);
}

TEST(VersionPage, FirstMarkerLineWins) {
    const auto r = parseVersionPage({QStringLiteral("Tabulo byla provedena 1. 1. 2019.</p>"),
                                     QStringLiteral("Tabulo byla provedena 12. 12. 2018.</p>")});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.date, QStringLiteral(" 1. 1. 2019."));
}

TEST(VersionPage, MessagesNameBothDatesAndTheVerdict) {
    EXPECT_TRUE(isLatestVersion(QStringLiteral(" 12. 12. 2018.")));
    EXPECT_FALSE(isLatestVersion(QStringLiteral(" 12. 12. 2019.")));
    EXPECT_EQ(versionMessage(QStringLiteral(" 12. 12. 2018.")),
              QStringLiteral(
                  "Last date of actualization:  12. 12. 2018.\nYour date of actualization:  12. 12. 2018.\n\n"
                  "You have the latest version of Tabulo"));
    EXPECT_EQ(versionMessage(QStringLiteral(" 1. 1. 2020.")),
              QStringLiteral(
                  "Last date of actualization:  1. 1. 2020.\nYour date of actualization:  12. 12. 2018.\n\n"
                  "Connect to Vexa page for actualization? "));
}
