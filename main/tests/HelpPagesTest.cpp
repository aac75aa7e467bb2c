// F1 on a menu item or in a window opens the page of its help context; a
// context without a page falls back to the contents. Every context that the
// menus and the built windows use has its own page in package/ExeS/help, and
// the contents page links it.

#include "latent/ui/TNLatent.h"
#include "main/ui/MainMenuTable.h"
#include "outside/ledgerly/Ledgerly.h"
#include "outside/reportview/Reportview.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/PlaceholderModule.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

using namespace tabulo;

namespace {

constexpr int kDriveVectorWindow = 700;

std::set<int> contextsInUse() {
    std::set<int> used;
    for (const MenuSpec& menu : mainMenuTable()) {
        used.insert(menu.helpContext);
        for (const MenuItemSpec& item : menu.items)
            used.insert(item.helpContext);
    }
    used.insert(kDriveVectorWindow);
    used.insert(ledgerly::kEditorHelpContext);
    used.insert(ledgerly::kBuilderHelpContext);
    used.insert(reportview::kViewerHelpContext);
    for (int mode = 1; mode <= 7; ++mode)
        used.insert(latent::TNLatent::helpContextForMode(mode));

    // A module still behind the placeholder window brings its pages along
    // with its window.
    for (const PlaceholderWindow& row : placeholderWindows())
        used.erase(row.helpContext);
    used.erase(0);
    return used;
}

} // namespace

TEST(HelpPages, EveryContextOfTheMenusAndBuiltWindowsHasAPageLinkedFromTheContents) {
    const QString folder = tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/ExeS/help/");
    QFile index(folder + QStringLiteral("index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly)) << "no contents page in " << folder.toStdString();
    const QByteArray contents = index.readAll();

    const std::set<int> used = contextsInUse();
    EXPECT_TRUE(used.count(510) && used.count(770) && used.count(11300) && used.count(9700))
        << "the menu table or the latent modes no longer give their contexts";
    for (int context : used) {
        const QString page = QString::number(context) + QStringLiteral(".html");
        EXPECT_TRUE(QFileInfo::exists(folder + page)) << "help context " << context << " has no page";
        EXPECT_TRUE(contents.contains("href=\"" + page.toLatin1() + '"'))
            << page.toStdString() << " is not linked from index.html";
    }
}
