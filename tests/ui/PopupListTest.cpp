// Pop-up lists: items added, inserted, deleted and selected by index or title; titles stay
// unique; only the player's choice sends the dialog its action.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>

#include "UiFixture.h"
#include "library/ui/clDialog.h"
#include "library/ui/clPopupList.h"
#include "platform/qt/WindowResource.h"

namespace {

class PopupListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        uitest::TestForms forms;
        window.reset(platform::qt::LoadWindowResource("TestLists", nullptr));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(popup.Initialize(window.get(), "popup"));
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int32_t i = 0; i < popup.GetCount(); ++i)
            items.push_back(popup.GetString(i).toStdString());
        return items;
    }
    std::unique_ptr<QWidget> window;
    clPopupList popup;
};

TEST_F(PopupListTest, BindingNeedsAPopup)
{
    clPopupList unbound;
    EXPECT_FALSE(unbound.Initialize(static_cast<QComboBox*>(nullptr)));
    EXPECT_FALSE(unbound.Initialize(window.get(), "list")); // a table, not a pop-up
    EXPECT_THROW(
        try { clPopupList thrown(nullptr); } catch (const char* what) {
            EXPECT_STREQ(what, "clPopupList::Initialize");
            throw;
        },
        const char*);

    int32_t index = 9;
    char text[4] = "xy";
    EXPECT_FALSE(unbound.AddString("A"));
    EXPECT_FALSE(unbound.GetCurSel(index));
    EXPECT_EQ(index, 9);
    EXPECT_FALSE(unbound.GetSelText(text, sizeof text));
    EXPECT_FALSE(unbound.SelectString("A"));
    EXPECT_EQ(unbound.GetCount(), 0);
}

TEST_F(PopupListTest, TitlesStayUniqueWhenAddedOrInserted)
{
    int32_t index = -1;
    EXPECT_TRUE(popup.AddString("A", &index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(popup.AddString("B"));
    EXPECT_TRUE(popup.AddString(QString("A"), &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(popup.AddString(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(popup.AddString("\xff"));

    popup.InsertString("A", 0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"A", "B"}));
    popup.InsertString("C", -1);
    popup.InsertString("C", 3);
    EXPECT_EQ(Items(), (std::vector<std::string>{"A", "B"}));
    popup.InsertString("C", 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(PopupListTest, ItemsAreDeletedByIndexOrTitle)
{
    for (const char* title : {"A", "B", "C"})
        popup.AddString(title);
    popup.DeleteString("missing");
    popup.DeleteString(static_cast<const char*>(nullptr));
    popup.DeleteString(-1);
    popup.DeleteString(3);
    EXPECT_EQ(popup.GetCount(), 3);
    popup.DeleteString("B");
    popup.DeleteString(0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"C"}));
    popup.Clear();
    EXPECT_EQ(popup.GetCount(), 0);
}

TEST_F(PopupListTest, ItemsAreSelectedByIndexOrTitle)
{
    int32_t index = 5;
    ASSERT_TRUE(popup.GetCurSel(index));
    EXPECT_EQ(index, -1); // empty
    for (const char* title : {"Small", "Medium", "Large"})
        popup.AddString(title);

    popup.SetCurSel(2);
    popup.SelectIndex(-1);
    popup.SetCurSel(3);
    ASSERT_TRUE(popup.GetSelIndex(index));
    EXPECT_EQ(index, 2);
    char text[4];
    ASSERT_TRUE(popup.GetSelText(text, sizeof text));
    EXPECT_STREQ(text, "Lar");
    EXPECT_FALSE(popup.GetSelText(nullptr, 4));
    EXPECT_FALSE(popup.GetText(-1, text, sizeof text));
    EXPECT_TRUE(popup.GetString(3).isNull());

    EXPECT_TRUE(popup.SelectString("Medium"));
    EXPECT_EQ(popup.GetSelString(), "Medium");
    EXPECT_FALSE(popup.SelectString("medium"));
    ASSERT_TRUE(popup.GetCurSel(index));
    EXPECT_EQ(index, -1); // a missing title leaves nothing selected
    EXPECT_FALSE(popup.GetSelText(text, sizeof text));
}

class PopupDialog : public clDialog {
public:
    int popups = 0;
    void OnPopup(QObject*) override { ++popups; }
};

TEST_F(PopupListTest, OnlyThePlayersChoiceReachesTheDialog)
{
    uitest::TestForms forms;
    PopupDialog dialog;
    ASSERT_TRUE(dialog.Create("TestLists"));
    clPopupList sizes;
    ASSERT_TRUE(sizes.Initialize(dialog.GetWindow(), "popup"));
    for (const char* title : {"Small", "Medium", "Large"})
        sizes.AddString(title);
    sizes.SetCurSel(1);
    sizes.SelectString("Small");
    EXPECT_EQ(dialog.popups, 0);
    uitest::KeyClick(sizes.GetPopup(), Qt::Key_Down);
    EXPECT_EQ(dialog.popups, 1);
    EXPECT_EQ(sizes.GetSelString(), "Medium");
}

} // namespace
