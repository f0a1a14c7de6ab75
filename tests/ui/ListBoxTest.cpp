// List boxes and multi-selection lists: rows held and shown, selected by index or text, read
// back; and the dialog that holds a list box hears of its selection too.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTableView>

#include "UiFixture.h"
#include "library/ui/clDialog.h"
#include "library/ui/clListBox.h"
#include "platform/qt/WindowResource.h"

namespace {

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        uitest::TestForms forms;
        window.reset(platform::qt::LoadWindowResource("TestLists", nullptr));
        ASSERT_NE(window, nullptr);
        window->show();
        list = window->findChild<QTableView*>("list");
        multi = window->findChild<QTableView*>("multi");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(multi, nullptr);
    }
    static void Fill(clListBox& box, std::initializer_list<const char*> rows)
    {
        for (const char* row : rows)
            ASSERT_TRUE(box.AddString(row));
    }
    static void ClickRow(QTableView* view, int row)
    {
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }
    std::unique_ptr<QWidget> window;
    QTableView* list = nullptr;
    QTableView* multi = nullptr;
};

TEST_F(ListBoxTest, ConstructorsWithoutAViewThrowTheirNames)
{
    EXPECT_THROW(
        try { clListBox box(nullptr); } catch (const char* what) {
            EXPECT_STREQ(what, "clListBox::Initialize");
            throw;
        },
        const char*);
    EXPECT_THROW(
        try { clMultiSelectListBox box(nullptr); } catch (const char* what) {
            EXPECT_STREQ(what, "clMultiSelectListBox::Initialize");
            throw;
        },
        const char*);
}

TEST_F(ListBoxTest, AnUnboundListBoxDoesNothing)
{
    clListBox box;
    int32_t index = 7;
    char text[8] = "kept";
    EXPECT_FALSE(box.AddString("a"));
    EXPECT_FALSE(box.SelectString("a"));
    box.SetCurSel(0);
    box.Refresh();
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_FALSE(box.GetCurSel(index));
    EXPECT_EQ(index, 7);
    EXPECT_FALSE(box.GetText(0, text, sizeof text));
    EXPECT_STREQ(text, "kept");
    EXPECT_TRUE(box.GetSelString().isNull());
}

TEST_F(ListBoxTest, RowsAreAddedShownDeletedAndCleared)
{
    clListBox box(list);
    int32_t count = 0;
    EXPECT_TRUE(box.AddString("Klondike", &count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(box.AddString(QString("Spider"), &count));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(box.AddString(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(box.AddString("\xff\xfe"));
    EXPECT_FALSE(box.AddString(QString()));
    EXPECT_EQ(box.GetCount(), 2);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->data(list->model()->index(1, 0)).toString(), "Spider");

    box.DeleteString(2);
    box.DeleteString(-1);
    EXPECT_EQ(box.GetCount(), 2);
    box.DeleteString(0);
    EXPECT_EQ(box.GetString(0), "Spider");
    EXPECT_EQ(list->model()->rowCount(), 1);

    box.SetCurSel(0);
    box.Refresh();
    int32_t index = 5;
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_FALSE(box.GetCurSel(index));
}

TEST_F(ListBoxTest, RowsAreSelectedByIndexOrTextAndReadBack)
{
    clListBox box(list);
    Fill(box, {"a", "b", "c", "b"});
    int32_t index = -1;
    EXPECT_TRUE(box.SelectString("b"));
    ASSERT_TRUE(box.GetCurSel(index));
    EXPECT_EQ(index, 1); // the first of the two
    EXPECT_FALSE(box.SelectString("zz"));
    EXPECT_FALSE(box.SelectString(static_cast<const char*>(nullptr)));
    EXPECT_EQ(box.GetSelString(), "b");

    // Indexes outside the rows leave the selection as it was.
    for (int32_t bad : {-1, 4})
        box.SetCurSel(bad);
    ASSERT_TRUE(box.GetCurSel(index));
    EXPECT_EQ(index, 1);
    char text[4] = "";
    EXPECT_FALSE(box.GetText(-1, text, sizeof text));
    EXPECT_FALSE(box.GetText(4, text, sizeof text));
    EXPECT_TRUE(box.GetString(4).isNull());

    // Deleting a later row keeps the selected row.
    box.DeleteString(2);
    ASSERT_TRUE(box.GetCurSel(index));
    EXPECT_EQ(index, 1);

    // A player's click.
    ClickRow(list, 0);
    ASSERT_TRUE(box.GetCurSel(index));
    EXPECT_EQ(index, 0);
}

TEST_F(ListBoxTest, SelectedTextIsCutToTheBuffer)
{
    clListBox box(list);
    Fill(box, {"Klondike", "Käfer"});
    char text[4] = "xyz";
    EXPECT_FALSE(box.GetSelText(text, sizeof text)); // nothing selected
    box.SetCurSel(0);
    EXPECT_FALSE(box.GetSelText(nullptr, 4));
    EXPECT_FALSE(box.GetSelText(text, 0));
    ASSERT_TRUE(box.GetSelText(text, sizeof text));
    EXPECT_STREQ(text, "Klo");
    // A character is never split.
    ASSERT_TRUE(box.GetText(1, text, 3));
    EXPECT_STREQ(text, "K");
}

TEST_F(ListBoxTest, SeveralRowsAreSelectedAndListedInOrder)
{
    clMultiSelectListBox box(multi);
    Fill(box, {"a", "b", "c", "d", "e", "f"});
    int32_t items[6] = {-1, -1, -1, -1, -1, -1};
    int32_t index = -1;
    box.Select(4);
    box.Select(1);
    EXPECT_EQ(box.GetSelCount(), 2);
    ASSERT_TRUE(box.GetCurSel(index));
    EXPECT_EQ(index, 1); // the row selected last

    box.SelectRange(2, 4);
    box.SelectRange(4, 2); // reversed: nothing
    box.SelectRange(5, 6); // past the rows: nothing
    EXPECT_EQ(box.GetSelCount(), 4);
    box.Select(0);
    EXPECT_EQ(box.GetSelItems(2, items), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 1);
    EXPECT_EQ(items[2], -1);
    EXPECT_EQ(box.GetSelItems(0, items), 0);
    EXPECT_EQ(box.GetSelItems(5, nullptr), 0);

    box.DeselectRange(3, 1); // nothing
    EXPECT_EQ(box.GetSelCount(), 5);
    box.DeselectRange(1, 2);
    box.Deselect(4);
    box.Deselect(-1);
    ASSERT_EQ(box.GetSelItems(6, items), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 3);

    box.SelectAll();
    EXPECT_EQ(box.GetSelCount(), 6);
    box.DeselectAll();
    EXPECT_EQ(box.GetSelCount(), 0);
    EXPECT_FALSE(box.GetCurSel(index));
}

TEST_F(ListBoxTest, AListThatAllowsOneRowKeepsOne)
{
    clMultiSelectListBox box(list);
    Fill(box, {"a", "b", "c"});
    box.SelectAll();
    EXPECT_EQ(box.GetSelCount(), 0);
    box.Select(0);
    box.Select(2);
    int32_t items[3];
    ASSERT_EQ(box.GetSelItems(3, items), 1);
    EXPECT_EQ(items[0], 2);
}

// The dialog of the window that holds the list box hears of the selection after the list box.
class ListDialog : public clDialog {
public:
    std::vector<std::string>* calls = nullptr;
    QObject* sender = nullptr;
    void OnTableSelection(QObject* from) override
    {
        sender = from;
        calls->push_back("dialog");
    }
};

class RecordingList : public clListBox {
public:
    std::vector<std::string>* calls = nullptr;
    void OnSelect(int32_t row) override { calls->push_back("list " + std::to_string(row)); }
    void OnSelectNone() override { calls->push_back("list none"); }
};

TEST_F(ListBoxTest, TheDialogHearsOfTheSelectionAfterTheListBox)
{
    std::vector<std::string> calls;
    uitest::TestForms forms;
    ListDialog dialog;
    dialog.calls = &calls;
    ASSERT_TRUE(dialog.Create("TestLists"));
    QWidget* dialogWindow = dialog.GetWindow();
    auto* view = dialogWindow->findChild<QTableView*>("list");
    RecordingList box;
    box.calls = &calls;
    ASSERT_TRUE(box.Attach(dialogWindow, "list"));
    Fill(box, {"a", "b"});
    box.SetCurSel(1);
    dialogWindow->show();
    ClickRow(view, 0);
    box.Refresh();
    EXPECT_EQ(calls, (std::vector<std::string>{"list 1", "dialog", "list 0", "dialog", "list none",
                                               "dialog"}));
    EXPECT_EQ(dialog.sender, view);
    box.Detach();
}

} // namespace
