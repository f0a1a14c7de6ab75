// Touch bars: without touch bars every operation succeeds and makes nothing; with the in-memory
// bar the lists are fixed at Create and items keep their state until told otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QObject>

#include "UiFixture.h"
#include "library/ui/clActionTarget.h"
#include "library/ui/clTouchBar.h"
#include "support/TempFolder.h"

namespace {

struct Recorder : clActionTarget {
    std::vector<std::string> actions;
    bool Perform(const char* name, QObject*) override
    {
        actions.emplace_back(name);
        return true;
    }
};

class GameTouchBar : public clTouchBar {
public:
    void GetDefaultItems(QStringList& list) override
    {
        list << "x.undo"
             << "x.redo";
    }
    void GetAllowedItems(QStringList& list) override
    {
        list << "x.undo"
             << "x.redo"
             << "x.pause";
    }
    QString GetEscapeItem() override { return escape; }
    clTouchBarItem* MakeItem(const QString& identifier) override
    {
        if (identifier != "x.undo" && identifier != "x.redo")
            return nullptr;
        return AddButton(identifier, image.c_str(), "Label", "Undo:", false);
    }
    QString escape;
    std::string image = "missing.icns";
};

class TouchBarTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        clTouchBar::SetSupported(false);
        gAppDelegate = nullptr;
    }
    QApplication* application = uitest::EnsureApplication();
};

TEST_F(TouchBarTest, WithoutTouchBarsEverythingSucceedsAndNothingIsMade)
{
    ASSERT_FALSE(clTouchBar::IsSupported()) << "Linux has no touch bar";
    GameTouchBar bar;
    EXPECT_TRUE(bar.Create("x.gametouchbar", true));
    EXPECT_EQ(bar.Get(), nullptr);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(bar.MakeButton("x.undo", "undo.icns", "Undo", "Undo:", true), nullptr);
    bar.MakeItems();
    bar.EnableItem("x.undo", true);
    bar.SetItemImage("x.undo", "undo.icns");
    bar.SetDelegate(application);
    EXPECT_EQ(bar.GetItem("x.undo"), nullptr);
    EXPECT_FALSE(bar.Create(static_cast<const char*>(nullptr), true));
}

TEST_F(TouchBarTest, CreateFixesTheListsFromTheSubclassAndReplacesTheBarHeld)
{
    clTouchBar::SetSupported(true);
    GameTouchBar bar;
    ASSERT_TRUE(bar.Create("x.gametouchbar", true));
    clTouchBarModel* first = bar.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->customizationIdentifier, "x.gametouchbar");
    EXPECT_EQ(first->defaultItems, (QStringList{"x.undo", "x.redo"}));
    EXPECT_EQ(first->allowedItems, (QStringList{"x.undo", "x.redo", "x.pause"}));
    EXPECT_TRUE(first->requiredItems.isEmpty());
    EXPECT_TRUE(first->principalItem.isNull());
    EXPECT_TRUE(first->escapeItem.isNull()) << "no escape item when the subclass gives none";
    EXPECT_TRUE(clTouchBar::IsAutomaticCustomizeEnabled());
    EXPECT_FALSE(bar.IsVisible()) << "nothing shows it";
    bar.SetDelegate(nullptr);
    EXPECT_EQ(first->delegate.data(), nullptr);
    bar.SetDelegate(application);
    EXPECT_EQ(first->delegate.data(), application);

    // Lists change only with a new Create, which lets the first bar go.
    bar.escape = "x.pause";
    bar.MakeItems();
    EXPECT_NE(bar.GetItem("x.undo"), nullptr);
    ASSERT_TRUE(bar.Create(QString(), false));
    EXPECT_EQ(bar.Get()->escapeItem, "x.pause");
    EXPECT_TRUE(bar.Get()->customizationIdentifier.isNull());
    EXPECT_EQ(bar.GetItem("x.undo"), nullptr) << "the items went with the first bar";
    EXPECT_FALSE(clTouchBar::IsAutomaticCustomizeEnabled());
    bar.Release();
    EXPECT_EQ(bar.Get(), nullptr);
}

TEST_F(TouchBarTest, ButtonsKeepTheirStateUntilTold)
{
    clTouchBar::SetSupported(true);
    testsupport::TempFolder folder;
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder / "undo.icns"), "PNG"));
    Recorder recorder;
    gAppDelegate = &recorder;

    GameTouchBar bar;
    bar.image = folder / "undo.icns";
    ASSERT_TRUE(bar.Create("x.gametouchbar", false));
    // Missing pieces make no button.
    EXPECT_EQ(bar.MakeButton(QString(), "a", "b", "A:", true), nullptr);
    EXPECT_EQ(bar.MakeButton("x.a", QString(), "b", "A:", true), nullptr);
    EXPECT_EQ(bar.MakeButton("x.a", "a", QString(), "A:", true), nullptr);
    EXPECT_EQ(bar.MakeButton("x.a", "a", "b", nullptr, true), nullptr);
    EXPECT_EQ(bar.AddButton("x.a", nullptr, "b", "A:", true), nullptr);

    bar.EnableItem("x.undo", true); // not made yet: nothing
    bar.MakeItems();
    clTouchBarItem* undo = bar.GetItem("x.undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->enabled) << "made disabled";
    EXPECT_EQ(undo->customizationLabel, "Label");
    EXPECT_EQ(undo->imagePath.toStdString(), folder / "undo.icns");
    undo->Press();
    EXPECT_TRUE(recorder.actions.empty());
    bar.EnableItem("x.undo", true);
    undo->Press();
    EXPECT_EQ(recorder.actions, std::vector<std::string>{"Undo:"});
    bar.MakeItems(); // made already: kept as it is
    EXPECT_EQ(bar.GetItem("x.undo"), undo);
    EXPECT_TRUE(undo->enabled);

    bar.SetItemImage("x.undo", (folder / "missing.icns").c_str());
    EXPECT_TRUE(undo->imagePath.isEmpty());
    bar.SetItemImage("x.undo", (folder / "undo.icns").c_str());
    EXPECT_FALSE(undo->imagePath.isEmpty());
    bar.SetItemImage("x.pause", (folder / "undo.icns").c_str()); // never made: nothing
    bar.EnableItem("x.pause", true);
    EXPECT_EQ(bar.GetItem("x.pause"), nullptr);
}

} // namespace
