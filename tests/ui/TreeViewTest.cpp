// The tree view: a small tree of two groups and three games, one game listed under both groups,
// shown through a KOVTreeView and reported through a recording wrapper.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QHeaderView>

#include "UiFixture.h"
#include "library/ui/clTreeView.h"

namespace {

void Mouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    const QPointF point(at);
    QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, QPoint at)
{
    Mouse(widget, QEvent::MouseButtonPress, at);
    Mouse(widget, QEvent::MouseButtonRelease, at);
}

void DoubleClick(QWidget* widget, QPoint at)
{
    Click(widget, at);
    Mouse(widget, QEvent::MouseButtonDblClick, at);
    Mouse(widget, QEvent::MouseButtonRelease, at);
}

class RecordingTree : public clTreeView {
public:
    void OnClick(const clTreeItemPtr& item, const clIndexPath& path) override
    {
        events.push_back("click " + Name(item) + Path(path));
    }
    void OnDoubleClick(const clTreeItemPtr& item, const clIndexPath& path) override
    {
        events.push_back("double " + Name(item) + Path(path));
    }
    void OnExpand(const clTreeItemPtr& item, const clIndexPath& path) override
    {
        events.push_back("expand " + Name(item) + Path(path));
    }
    void OnCollapse(const clTreeItemPtr& item, const clIndexPath& path) override
    {
        events.push_back("collapse " + Name(item) + Path(path));
    }
    void OnSelectionChanged(const clTreeItems& selected) override
    {
        std::string text = "selection";
        for (const auto& item : selected)
            text += " " + Name(item);
        events.push_back(text);
    }
    static std::string Name(const clTreeItemPtr& item)
    {
        const std::string* name = item ? item->GetText("name") : nullptr;
        return name != nullptr ? *name : "?";
    }
    static std::string Path(const clIndexPath& path)
    {
        std::string text;
        for (int i : path)
            text += " " + std::to_string(i);
        return text;
    }
    std::vector<std::string> events;
};

clTreeItemPtr Game(const char* name, uint32_t order, int64_t games)
{
    auto item = std::make_shared<clTreeItem>();
    item->Set("icon", clTreeImage{"klondike.icns", order});
    item->Set("name", std::string(name));
    if (games >= 0)
        item->Set("games", games);
    item->Set("leaf", true);
    return item;
}

clTreeItemPtr Group(const char* name, uint32_t order, clTreeItems games)
{
    auto item = std::make_shared<clTreeItem>();
    item->Set("icon", clTreeImage{"group.icns", order});
    item->Set("name", std::string(name));
    item->Set("leaf", false);
    item->list = std::move(games);
    return item;
}

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        view = std::make_unique<KOVTreeView>();
        view->SetColumns({{"Icon", "", "icon", 60},
                          {"Name", "Name", "name", 200},
                          {"Games", "Games", "games", 60}});
        view->resize(400, 300);
        view->show();
        zebra = Game("Zebra", 0, 5);
        apple = Game("apple", 1, -1);
        mango = Game("mango", 2, 2);
        first = Group("First", 0, {zebra, apple, mango});
        second = Group("Second", 1, {apple});
        ASSERT_TRUE(tree.Attach(view.get()));
        tree.SetContents({first, second});
    }

    std::string Row(const clIndexPath& path)
    {
        return RecordingTree::Name(view->ItemAt(view->IndexOfPath(path)));
    }
    std::vector<std::string> Children(int group)
    {
        std::vector<std::string> names;
        const QModelIndex parent = view->IndexOfPath({group});
        for (int i = 0; i < view->model()->rowCount(parent); i++)
            names.push_back(Row({group, i}));
        return names;
    }
    QPoint Centre(const clIndexPath& path)
    {
        return view->visualRect(view->IndexOfPath(path)).center();
    }

    std::unique_ptr<KOVTreeView> view;
    RecordingTree tree;
    clTreeItemPtr zebra, apple, mango, first, second;
};

TEST_F(TreeViewTest, TheModelHoldsTheSharedGameUnderBothGroups)
{
    EXPECT_EQ(Children(0), (std::vector<std::string>{"Zebra", "apple", "mango"}));
    EXPECT_EQ(Children(1), (std::vector<std::string>{"apple"}));
    EXPECT_EQ(view->ItemAt(view->IndexOfPath({0, 1})), view->ItemAt(view->IndexOfPath({1, 0})));
    EXPECT_EQ(view->IndexOfPath({1, 0}).parent(), view->IndexOfPath({1}));
    EXPECT_FALSE(view->IndexOfPath({0, 3}).isValid());
    EXPECT_EQ(view->PathOf(view->IndexOfPath({1, 0})), (clIndexPath{1, 0}));
    tree.SetSort("name", false);
    tree.SetContents({second, first});
    EXPECT_EQ(Row({0}), "Second");
}

TEST_F(TreeViewTest, GroupRowsAreTheItemsThatAreNotLeaves)
{
    auto missing = std::make_shared<clTreeItem>();
    struct Case {
        const clTreeItem* item;
        bool group;
    } cases[] = {
        {zebra.get(), false}, {first.get(), true}, {missing.get(), true}, {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(KOVTreeView::IsGroupItem(c.item), c.group);
}

TEST_F(TreeViewTest, ClicksAndDoubleClicksReportTheRowUnderThePointerOnly)
{
    tree.ExpandGroup(0, true);
    tree.events.clear();
    Click(view->viewport(), Centre({0, 1}));
    DoubleClick(view->viewport(), Centre({0, 2}));
    auto reports = [this] {
        std::vector<std::string> list;
        for (const std::string& e : tree.events) {
            if (e.rfind("selection", 0) != 0 && (list.empty() || list.back() != e))
                list.push_back(e);
        }
        return list;
    };
    EXPECT_EQ(reports(),
              (std::vector<std::string>{"click apple 0 1", "click mango 0 2", "double mango 0 2"}));
    tree.events.clear();
    const QPoint below(20, view->viewport()->height() - 2);
    Click(view->viewport(), below);
    DoubleClick(view->viewport(), below);
    EXPECT_TRUE(reports().empty());
}

TEST_F(TreeViewTest, ExpansionIsReportedAndNegativeOrMissingNodesDoNothing)
{
    tree.ExpandGroup(1, true);
    EXPECT_TRUE(tree.IsExpanded(1));
    tree.ExpandNode({1}, false);
    EXPECT_FALSE(tree.IsExpanded(clIndexPath{1}));
    EXPECT_EQ(tree.events, (std::vector<std::string>{"expand Second 1", "collapse Second 1"}));
    tree.events.clear();
    tree.ExpandGroup(-1, true);
    tree.ExpandNode({5}, true);
    tree.SelectGroup(-1);
    tree.SelectNode({0, 9});
    EXPECT_FALSE(tree.IsExpanded(-1));
    EXPECT_FALSE(tree.IsExpanded(clIndexPath{}));
    EXPECT_TRUE(tree.events.empty());
}

TEST_F(TreeViewTest, SelectingANodeReportsItAndBringsItsNeighboursIntoSight)
{
    tree.SelectGroup(0);
    EXPECT_EQ(tree.events, (std::vector<std::string>{"selection First"}));
    // The row before the first is none; the row after it is the second group.
    EXPECT_EQ(view->scrollRequests, (std::vector<int>{1}));
}

TEST_F(TreeViewTest, TheGuardKeepsSelectionChangesUnreported)
{
    bool rebuilding = true;
    tree.SetSelectionGuard(&rebuilding);
    tree.ExpandGroup(0, true);
    tree.SelectNode({0, 2});
    tree.SetSort("name", true);
    tree.SetContents({second, first});
    EXPECT_EQ(tree.events, (std::vector<std::string>{"expand First 0"}));
    rebuilding = false;
    tree.SelectGroup(1);
    EXPECT_EQ(tree.events.back(), "selection Second");
}

TEST_F(TreeViewTest, SortingOrdersEveryLevelByTheDescriptor)
{
    struct Case {
        const char* key;
        bool ascending;
        std::vector<std::string> first;
    } cases[] = {
        // Texts compare literally: capitals before small letters.
        {"name", true, {"Zebra", "apple", "mango"}},
        {"name", false, {"mango", "apple", "Zebra"}},
        // A row without the value comes first when ascending.
        {"games", true, {"apple", "mango", "Zebra"}},
        {"games", false, {"Zebra", "mango", "apple"}},
        // Pictures sort by their order: the build order comes back.
        {"icon", true, {"Zebra", "apple", "mango"}},
    };
    for (const Case& c : cases) {
        tree.SetSort(c.key, !c.ascending);
        tree.SetSort(c.key, c.ascending);
        const int group = Row({0}) == "First" ? 0 : 1;
        EXPECT_EQ(Children(group), c.first) << c.key << " " << c.ascending;
        bool ascending = !c.ascending;
        EXPECT_EQ(tree.GetSort(&ascending), QString(c.key));
        EXPECT_EQ(ascending, c.ascending);
    }
    tree.SetSort("name", false);
    EXPECT_EQ(Row({0}), "Second");
    tree.ClearSort();
    EXPECT_TRUE(tree.GetSort(nullptr).isNull());
}

TEST_F(TreeViewTest, SortingKeepsExpansionAndSelectionOnTheSameItems)
{
    tree.ExpandGroup(0, true);
    tree.SelectNode({0, 1});
    tree.SetSort("name", false);
    EXPECT_TRUE(tree.IsExpanded(1));
    EXPECT_FALSE(tree.IsExpanded(0));
    ASSERT_EQ(view->SelectedObjects().size(), 1u);
    EXPECT_EQ(view->SelectedObjects()[0], apple);
    EXPECT_EQ(view->PathOf(view->selectionModel()->selectedRows()[0]), (clIndexPath{1, 1}));
    // The same groups handed in again stay open; a list replaced under its group too.
    tree.SetContents({first, second});
    EXPECT_TRUE(tree.IsExpanded(1));
    second->list = {mango, zebra};
    tree.Rearrange();
    EXPECT_EQ(Children(0), (std::vector<std::string>{"mango", "Zebra"}));
    EXPECT_TRUE(tree.IsExpanded(1));
}

TEST_F(TreeViewTest, TheHeaderSortsByTheColumnsKey)
{
    view->header()->setSortIndicator(2, Qt::DescendingOrder);
    bool ascending = true;
    EXPECT_EQ(tree.GetSort(&ascending), QString("games"));
    EXPECT_FALSE(ascending);
    EXPECT_EQ(Children(0), (std::vector<std::string>{"Zebra", "mango", "apple"}));
}

TEST_F(TreeViewTest, TheTextFormOfGetSortCopiesWithinTheBuffer)
{
    char buffer[8] = "keep";
    bool ascending = false;
    EXPECT_FALSE(tree.GetSort(buffer, sizeof buffer, &ascending));
    tree.SetSort("category", true);
    EXPECT_FALSE(tree.GetSort(nullptr, 8, &ascending));
    EXPECT_FALSE(tree.GetSort(buffer, 0, &ascending));
    EXPECT_STREQ(buffer, "keep");
    EXPECT_TRUE(tree.GetSort(buffer, 4, &ascending));
    EXPECT_STREQ(buffer, "cat");
    EXPECT_TRUE(ascending);
    tree.SetSort(static_cast<const char*>(nullptr), false);
    EXPECT_TRUE(tree.GetSort(buffer, sizeof buffer, &ascending));
    EXPECT_TRUE(ascending);
}

TEST_F(TreeViewTest, ColumnsAreFoundMovedAndSizedByIdentifier)
{
    tree.SetColumnWidth("Games", 90);
    EXPECT_EQ(tree.GetColumnWidth("Games"), 90);
    tree.SetColumnWidth("Games", -1);
    EXPECT_EQ(tree.GetColumnWidth("Games"), 90);
    tree.MoveColumn("Games", 0);
    EXPECT_EQ(tree.FindColumn("Games"), 0);
    EXPECT_EQ(tree.FindColumn("Icon"), 1);
    tree.MoveColumn("Games", -1);
    EXPECT_EQ(tree.FindColumn("Games"), 0);
    EXPECT_EQ(tree.FindColumn("Nothing"), -1);
    EXPECT_EQ(tree.GetColumnWidth(nullptr), -1);
    tree.SetRowHeight(0);
    EXPECT_EQ(view->RowHeight(), 20);
    tree.SetRowHeight(33);
    EXPECT_EQ(view->RowHeight(), 33);
    EXPECT_EQ(view->visualRect(view->IndexOfPath({1})).height(), 33);
}

TEST_F(TreeViewTest, ARightClickSelectsTheRowUnderItAlone)
{
    tree.SelectGroup(1);
    const QPoint space(20, view->viewport()->height() - 2);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, space, view->viewport()->mapToGlobal(space));
    QApplication::sendEvent(view->viewport(), &empty);
    EXPECT_EQ(view->SelectedObjects(), (clTreeItems{second}));
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, Centre({0}),
                            view->viewport()->mapToGlobal(Centre({0})));
    QApplication::sendEvent(view->viewport(), &onRow);
    EXPECT_EQ(view->SelectedObjects(), (clTreeItems{first}));
}

TEST_F(TreeViewTest, AnUnboundWrapperReportsAndDoesNothing)
{
    tree.Detach();
    tree.ExpandGroup(0, true);
    tree.SelectGroup(0);
    EXPECT_TRUE(tree.events.empty());
    EXPECT_FALSE(tree.IsExpanded(0));
    EXPECT_EQ(tree.FindColumn("Name"), -1);
    clTreeView plain;
    EXPECT_FALSE(plain.Attach(nullptr));
    QTreeView other;
    EXPECT_FALSE(plain.Attach(&other));
}

TEST(TreeCellFrame, TallRowsCentreEveryCellButIconAndName)
{
    struct Case {
        QRectF frame;
        const char* column;
        QRectF expected;
    } cases[] = {
        {{0, 10, 50, 20}, "Games", {0, 10, 50, 20}},
        {{0, 10, 50, 20.0005}, "Games", {0, 10, 50, 20.0005}},
        {{0, 10, 50, 30}, "Icon", {0, 10, 50, 30}},
        {{0, 10, 50, 30}, "Name", {0, 10, 50, 30}},
        {{0, 10, 50, 30}, "Games", {0, 16.5, 50, 20}},
        {{0, 10, 50, 33}, "Rate", {0, 18, 50, 20}},
        {{0, 10, 50, 16}, "Rate", {0, 11.5, 50, 16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clTreeCellFrame(c.frame, c.column), c.expected) << c.column;
}

TEST(TreeValues, CompareByKindThenNaturalOrder)
{
    const clTreeValue text = std::string("a"), number = int64_t(3), real = 2.5,
                      date = clTreeDate{10}, later = clTreeDate{20};
    EXPECT_LT(clCompareTreeValues(nullptr, &text), 0);
    EXPECT_EQ(clCompareTreeValues(nullptr, nullptr), 0);
    EXPECT_GT(clCompareTreeValues(&number, &real), 0);
    EXPECT_LT(clCompareTreeValues(&date, &later), 0);
    EXPECT_NE(clCompareTreeValues(&text, &number), 0);
    EXPECT_EQ(clCompareTreeValues(&text, &number), -clCompareTreeValues(&number, &text));
}

} // namespace
