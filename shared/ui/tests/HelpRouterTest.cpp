// The help router: context -> page, the nearest context for F1, context 0.
#include "shared/ui/HelpRouter.h"
#include "shared/testing/TempRoot.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

class HelpRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.writeBytes(QStringLiteral("ExeS/help/index.html"), "<html><title>Contents</title></html>");
        root.writeBytes(QStringLiteral("ExeS/help/10.html"), "<html><title>Main</title></html>");
        root.writeBytes(QStringLiteral("ExeS/help/560.html"), "<html><title>Edit</title></html>");
        setHelpFile(helpFileForPackageRoot(root.path()));
        setHelpViewer([this](int context, const QString& page) { shown.emplace_back(context, page); });
        installHelpHandler();
    }
    void TearDown() override {
        setHelpViewer({});
        setHelpFile({});
    }
    void pressF1(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    QString page(const char* name) const {
        return root.path(QStringLiteral("ExeS/help/")) + QLatin1String(name);
    }

    tabulo::testing::TempRoot root;
    std::vector<std::pair<int, QString>> shown;
};

TEST_F(HelpRouterTest, ContextMapsToItsPageOrTheContents) {
    EXPECT_EQ(helpPage(10), page("10.html"));
    EXPECT_EQ(helpPage(560), page("560.html"));
    EXPECT_EQ(helpPage(9100), page("index.html")); // no page of its own yet
    EXPECT_EQ(helpPage(0), QString());
    setHelpFile({});
    EXPECT_EQ(helpPage(10), QString());
}

TEST_F(HelpRouterTest, ContextZeroShowsNothing) {
    showHelp(0);
    EXPECT_TRUE(shown.empty());
    showHelp(560);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, page("560.html"));
}

TEST_F(HelpRouterTest, F1FindsTheNearestWidgetWithAContext) {
    QWidget window;
    setHelpContext(&window, 10);
    auto* inner = new QWidget(&window);
    auto* edit = new QLineEdit(inner);
    auto* own = new QLineEdit(inner);
    setHelpContext(own, 560);

    pressF1(edit); // no context of its own nor of its parent: the window's
    pressF1(own);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, 10);
    EXPECT_EQ(shown[1].first, 560);

    QWidget orphan; // nothing anywhere: no help at all
    pressF1(&orphan);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(HelpRouterTest, OpenMenuUsesTheHighlightedItem) {
    QWidget window;
    setHelpContext(&window, 10);
    QMenu menu(&window);
    setHelpContext(menu.menuAction(), 12000);
    QAction* item = menu.addAction(QStringLiteral("Edit"));
    setHelpContext(item, 560);
    QAction* plain = menu.addAction(QStringLiteral("Copy to Clipboard"));

    menu.setActiveAction(item);
    EXPECT_EQ(nearestHelpContext(&menu), 560);
    menu.setActiveAction(plain); // an item without a context: the menu's
    EXPECT_EQ(nearestHelpContext(&menu), 12000);
}

TEST_F(HelpRouterTest, ScopeRestoresTheCallersHelpFile) {
    const QString mine = helpFile();
    {
        HelpFileScope scope(QStringLiteral("/elsewhere/help/index.html"));
        EXPECT_EQ(helpFile(), QStringLiteral("/elsewhere/help/index.html"));
    }
    EXPECT_EQ(helpFile(), mine);
}

} // namespace
