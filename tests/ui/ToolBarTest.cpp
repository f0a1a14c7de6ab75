// Toolbars: made under an identifier and installed in a window, built from the subclass's
// lists and items, customised by the player, saved and restored under the identifier; items
// that send their action to the application delegate and change state only when told.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include "UiFixture.h"
#include "library/ui/clActionTarget.h"
#include "library/ui/clToolBar.h"
#include "library/ui/clWindow.h"
#include "platform/ModalResponder.h"
#include "platform/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

const QString kSpace = NSToolbarSpaceItemIdentifier;
const QString kFlexible = NSToolbarFlexibleSpaceItemIdentifier;
const QString kCustomize = NSToolbarCustomizeToolbarItemIdentifier;
const QString kSeparator = NSToolbarSeparatorItemIdentifier;

struct Recorder : clActionTarget {
    std::vector<std::string> actions;
    bool Perform(const char* name, QObject*) override
    {
        actions.emplace_back(name);
        return true;
    }
};

// A toolbar of three game items; "x.broken" is listed but cannot be made.
class GameBar : public clToolBar {
public:
    using clToolBar::clToolBar;
    void GetAllowedItems(QStringList& list) override
    {
        list << "x.undo"
             << "x.redo"
             << "x.pause" << kSpace << kFlexible << kCustomize << kSeparator;
    }
    void GetDefaultItems(QStringList& list) override
    {
        list << "x.undo" << kSpace << "x.redo"
             << "x.broken" << kFlexible << kCustomize;
    }
    QAction* ItemForIdentifier(const QString& identifier) override
    {
        ++asked;
        for (const char* known : {"x.undo", "x.redo", "x.pause"}) {
            if (identifier == known) {
                QAction* item = CreateItem(identifier, identifier == "x.undo"   ? "Undo:"
                                                       : identifier == "x.redo" ? "Redo:"
                                                                                : "Pause:");
                SetItemLabel(item, identifier.mid(2));
                SetItemPaletteLabel(item, identifier.mid(2).toUpper(), "tip");
                return item;
            }
        }
        return nullptr;
    }
    int asked = 0;
};

QStringList Shown(const clToolBar& bar)
{
    QStringList list;
    bar.GetToolBar()->Load(); // a bar made by a constructor loads on its first use
    for (QAction* item : bar.GetToolBar()->actions())
        list << clToolBar::GetItemIdentifier(item);
    return list;
}

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gAppDelegate = &recorder;
        platform::PreferenceStore::Application().SetValue("Toolbar Configuration x.game", nullptr);
    }
    void TearDown() override { gAppDelegate = nullptr; }

    QApplication* application = uitest::EnsureApplication();
    QMainWindow window;
    Recorder recorder;
};

TEST_F(ToolBarTest, CreationNeedsAnIdentifier)
{
    GameBar bar;
    EXPECT_FALSE(bar.Create(static_cast<const char*>(nullptr), &window));
    EXPECT_FALSE(bar.Create("x.g\xff", &window));
    EXPECT_FALSE(bar.Create(QString(), &window));
    EXPECT_EQ(bar.GetToolBar(), nullptr);
    EXPECT_THROW(clToolBar(static_cast<const char*>(nullptr), &window), const char*);
    try {
        clToolBar failed(QString(), &window);
    } catch (const char* what) {
        EXPECT_STREQ(what, "clToolBar::Create");
    }
    EXPECT_TRUE(window.findChildren<QToolBar*>().isEmpty());
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(bar.FindItem("x.undo"), nullptr);
}

TEST_F(ToolBarTest, TheDefaultItemsAreMadeInOrderWithTheSystemsOwn)
{
    GameBar bar;
    ASSERT_TRUE(bar.Create("x.game", &window));
    EXPECT_EQ(bar.GetToolBar()->parentWidget(), &window);
    EXPECT_EQ(window.toolBarArea(bar.GetToolBar()), Qt::TopToolBarArea);
    // "x.broken" is not made.
    EXPECT_EQ(Shown(bar), (QStringList{"x.undo", kSpace, "x.redo", kFlexible, kCustomize}));
    const QList<QAction*> items = bar.GetToolBar()->actions();
    EXPECT_EQ(items[0]->text(), "undo");
    EXPECT_EQ(clToolBar::GetItemPaletteLabel(items[0]), "UNDO");
    EXPECT_EQ(items[0]->toolTip(), "tip");
    auto* space = dynamic_cast<QWidgetAction*>(items[1]);
    auto* flexible = dynamic_cast<QWidgetAction*>(items[3]);
    ASSERT_NE(space, nullptr);
    ASSERT_NE(flexible, nullptr);
    EXPECT_EQ(space->defaultWidget()->maximumWidth(), space->defaultWidget()->minimumWidth());
    EXPECT_EQ(flexible->defaultWidget()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_TRUE(bar.IsVisible()) << "shown before the window is on the screen";
    EXPECT_TRUE(clToolBar::IsWindowToolbarVisible(&window));

    // The base toolbar: a flexible space, and a plain item for any identifier.
    QMainWindow other;
    clToolBar plain("x.plain", &other);
    EXPECT_EQ(Shown(plain), QStringList{kFlexible});
    std::unique_ptr<QAction> item(plain.ItemForIdentifier("anything"));
    EXPECT_EQ(clToolBar::GetItemIdentifier(item.get()), "anything");
    EXPECT_TRUE(item->text().isEmpty());
}

TEST_F(ToolBarTest, AToolbarWithoutAWindowIsShownNowhereUntilOneTakesIt)
{
    GameBar bar("x.game", static_cast<QWidget*>(nullptr));
    EXPECT_EQ(bar.GetToolBar()->parentWidget(), nullptr);
    EXPECT_FALSE(bar.GetToolBar()->isVisible());
    EXPECT_FALSE(clToolBar::IsWindowToolbarVisible(&window));
    bar.SetWindow(static_cast<QWidget*>(nullptr)); // nothing
    EXPECT_EQ(bar.GetWindow(), nullptr);
    clWindow wrapper(&window);
    bar.SetWindow(wrapper);
    EXPECT_EQ(bar.GetToolBar()->parentWidget(), &window);
    // Made in a constructor, the bar still asks the subclass for its items.
    EXPECT_EQ(Shown(bar), (QStringList{"x.undo", kSpace, "x.redo", kFlexible, kCustomize}));
}

TEST_F(ToolBarTest, ItemsSendTheirActionAndChangeStateOnlyWhenTold)
{
    GameBar bar("x.game", &window);
    QAction* undo = bar.FindItem("x.undo");
    ASSERT_NE(undo, nullptr);
    window.show();
    undo->trigger();
    window.activateWindow();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(recorder.actions, std::vector<std::string>{"Undo:"});
    bar.EnableItemById("x.undo", false);
    undo->trigger();
    window.activateWindow();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(recorder.actions.size(), 1u) << "a disabled item sends nothing";
    clToolBar::EnableItem(undo, true);
    EXPECT_TRUE(undo->isEnabled());
    bar.EnableItemById("x.none", false);  // nothing
    bar.EnableItemById(QString(), false); // nothing

    EXPECT_EQ(clToolBar::CreateItem(QString(), "Undo:"), nullptr);
    EXPECT_EQ(clToolBar::CreateItem("x.undo", nullptr), nullptr);
    std::unique_ptr<QAction> made(clToolBar::CreateItem("x.made", "Made:"));
    clToolBar::SetItemPaletteLabel(made.get(), "Made", nullptr);
    clToolBar::SetItemPaletteLabel(made.get(), nullptr, "tip");
    clToolBar::SetItemPaletteLabel(nullptr, "Made", "tip");
    EXPECT_TRUE(clToolBar::GetItemPaletteLabel(made.get()).isEmpty());
    EXPECT_TRUE(made->toolTip().isEmpty() || made->toolTip() == made->text());
    clToolBar::SetItemLabel(made.get(), static_cast<const char*>(nullptr));
    EXPECT_TRUE(made->text().isEmpty());
}

TEST_F(ToolBarTest, AnItemGetsAnImageOnlyFromAFileThatHoldsOne)
{
    testsupport::TempFolder folder;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The image files are named .icns and hold PNG data, which is what is read.
    ASSERT_TRUE(picture.save(QString::fromStdString(folder / "undo.icns"), "PNG"));
    folder.Write("broken.icns", "not an image");
    std::unique_ptr<QAction> item(clToolBar::CreateItem("x.undo", "Undo:"));
    for (const std::string name : {"missing.icns", "broken.icns"}) {
        clToolBar::SetItemImage(item.get(), (folder / name).c_str());
        EXPECT_TRUE(item->icon().isNull()) << name;
    }
    clToolBar::SetItemImage(item.get(), (folder / "undo.icns").c_str());
    EXPECT_FALSE(item->icon().isNull());
    clToolBar::SetItemImage(item.get(), (folder / "missing.icns").c_str());
    EXPECT_FALSE(item->icon().isNull()) << "a missing file leaves the image as it was";

    // Each change of the item redraws its button: the picture it shows, set again, is none.
    ASSERT_TRUE(picture.save(QString::fromStdString(folder / "redo.icns"), "PNG"));
    int changes = 0;
    QObject::connect(item.get(), &QAction::changed, [&changes] { ++changes; });
    clToolBar::SetItemImage(item.get(), (folder / "undo.icns").c_str());
    EXPECT_EQ(changes, 0) << "the picture shown";
    clToolBar::SetItemImage(item.get(), (folder / "redo.icns").c_str());
    EXPECT_EQ(changes, 1) << "another picture";
}

// A picture file larger than the bar's icons is held at their size (it is drawn no larger), and
// the customize item's picture too; a smaller one as it is.
TEST_F(ToolBarTest, AnItemHoldsItsPictureNoLargerThanTheBarDrawsIt)
{
    const QSize side =
        QSize(1, 1) * qRound(QApplication::style()->pixelMetric(QStyle::PM_ToolBarIconSize) *
                             qApp->devicePixelRatio());
    ASSERT_GT(side.width(), 8);
    testsupport::TempFolder folder;
    QImage large(64, 64, QImage::Format_ARGB32);
    large.fill(Qt::blue);
    ASSERT_TRUE(large.save(QString::fromStdString(folder / "large.png"), "PNG"));
    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(QString::fromStdString(folder / "small.png"), "PNG"));
    std::unique_ptr<QAction> item(clToolBar::CreateItem("x.undo", "Undo:"));
    const auto held = [&item] {
        const QPixmap picture = item->icon().pixmap(QSize(256, 256));
        return picture.size() * picture.devicePixelRatio();
    };
    clToolBar::SetItemImage(item.get(), (folder / "large.png").c_str());
    EXPECT_EQ(held(), side);
    EXPECT_EQ(item->icon().pixmap(side).toImage().pixelColor(side.width() / 2, side.height() / 2),
              QColor(Qt::blue));
    clToolBar::SetItemImage(item.get(), (folder / "small.png").c_str());
    EXPECT_EQ(held(), QSize(8, 8));

    GameBar bar("x.game", &window);
    QAction* customize = bar.GetToolBar()->ItemForIdentifier(
        QLatin1String(NSToolbarCustomizeToolbarItemIdentifier), true);
    ASSERT_NE(customize, nullptr);
    EXPECT_FALSE(customize->icon().isNull());
    const QPixmap shown = customize->icon().pixmap(QSize(256, 256));
    EXPECT_LE((shown.size() * shown.devicePixelRatio()).width(), side.width());
}

TEST_F(ToolBarTest, FindItemGivesTheFirstOfAnItemPlacedTwice)
{
    GameBar bar("x.game", &window);
    bar.GetToolBar()->InsertItemWithIdentifier("x.undo", 3);
    const QList<QAction*> items = bar.GetToolBar()->actions();
    ASSERT_EQ(clToolBar::GetItemIdentifier(items[3]), "x.undo");
    EXPECT_EQ(bar.FindItem("x.undo"), items[0]);
    bar.EnableItemById("x.undo", false);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[3]->isEnabled());
}

TEST_F(ToolBarTest, TheArrangementAndVisibilityAreSavedAndRestoredUnderTheIdentifier)
{
    {
        GameBar bar("x.game", &window);
        KOVToolBar* toolbar = bar.GetToolBar();
        toolbar->RemoveItemAt(1);
        toolbar->InsertItemWithIdentifier("x.pause", 0);
        toolbar->InsertItemWithIdentifier("x.nope", 0);  // not allowed: left out
        toolbar->InsertItemWithIdentifier("x.undo", 99); // beyond the end: nothing
        bar.Hide();
        EXPECT_FALSE(bar.IsVisible());
        EXPECT_FALSE(toolbar->isVisibleTo(&window));
    }
    EXPECT_TRUE(window.findChildren<QToolBar*>().isEmpty()) << "destroyed with its object";
    const QStringList saved{"x.pause", "x.undo", "x.redo", kFlexible, kCustomize};

    QMainWindow again;
    GameBar bar("x.game", &again);
    EXPECT_EQ(bar.GetToolBar()->GetItemIdentifiers(), saved);
    EXPECT_EQ(Shown(bar), saved);
    EXPECT_FALSE(bar.IsVisible());
    clToolBar::ShowWindowToolbar(&again);
    EXPECT_TRUE(bar.IsVisible());
    // Written to the preferences file at once.
    platform::PreferenceStore::Application().Reload();
    const auto value =
        platform::PreferenceStore::Application().CopyValue("Toolbar Configuration x.game");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ((*value)["visible"], true);

    // An identifier no longer allowed is dropped; a damaged entry gives the default set.
    const nlohmann::json stale = {{"items", {"x.undo", "x.gone", kSeparator.toStdString()}}};
    platform::PreferenceStore::Application().SetValue("Toolbar Configuration x.game", &stale);
    GameBar restored("x.game", &window);
    EXPECT_EQ(Shown(restored), (QStringList{"x.undo", kSeparator}));
    EXPECT_TRUE(restored.IsVisible());
    for (const nlohmann::json& damaged : {nlohmann::json("text"), nlohmann::json{{"items", {1, 2}}},
                                          nlohmann::json{{"items", 3}}}) {
        platform::PreferenceStore::Application().SetValue("Toolbar Configuration x.game", &damaged);
        QMainWindow fresh;
        GameBar bar3("x.game", &fresh);
        EXPECT_EQ(Shown(bar3), (QStringList{"x.undo", kSpace, "x.redo", kFlexible, kCustomize}))
            << damaged.dump();
    }
}

TEST_F(ToolBarTest, ThePaletteAddsAndRemovesItemsAndGivesBackTheDefaultSet)
{
    platform::ModalResponder::Install();
    GameBar bar("x.game", &window);
    KOVToolBar* toolbar = bar.GetToolBar();
    auto choose = [](const char* label) {
        platform::ModalResponder::PushDialog(true, [label](void* object) {
            auto* palette = static_cast<QMenu*>(object);
            for (QAction* entry : palette->actions()) {
                if (entry->text() == label) {
                    entry->trigger();
                    return;
                }
            }
            ADD_FAILURE() << label;
        });
    };
    // The palette offers each allowed item as the toolbar makes it, checked when shown.
    platform::ModalResponder::PushDialog(true, [](void* object) {
        QStringList entries;
        for (QAction* entry : static_cast<QMenu*>(object)->actions())
            entries << (entry->isChecked() ? "+" : "") + entry->text();
        EXPECT_EQ(entries, (QStringList{"+UNDO", "+REDO", "PAUSE", "Space", "Flexible Space",
                                        "Customize", "Separator", "", "Use Default Set"}));
    });
    // Through the customise item, as the player opens it.
    bar.FindItem(kCustomize)->trigger();

    choose("PAUSE");
    toolbar->RunCustomizationPalette();
    choose("UNDO");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                            toolbar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(toolbar, &click);
    choose("Separator");
    toolbar->RunCustomizationPalette();
    EXPECT_EQ(Shown(bar),
              (QStringList{kSpace, "x.redo", kFlexible, kCustomize, "x.pause", kSeparator}));
    choose("Use Default Set");
    bar.FindItem(kCustomize)->trigger();
    EXPECT_EQ(Shown(bar), (QStringList{"x.undo", kSpace, "x.redo", kFlexible, kCustomize}));
    EXPECT_EQ(platform::ModalResponder::Unanswered(), 0u);
    platform::ModalResponder::Uninstall();
}

// The pointer that came onto a button as a menu closed over it, then went on to a dialog, left
// the button while its window was not the active one: once the dialog goes, the button is not
// drawn as under the pointer any more. Over the button, it is again.
TEST_F(ToolBarTest, AButtonIsDrawnUnderThePointerOnlyWhileItIs)
{
    GameBar bar("x.game", &window);
    bar.Show();
    window.resize(400, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    auto* button =
        qobject_cast<QToolButton*>(bar.GetToolBar()->widgetForAction(bar.FindItem("x.redo")));
    ASSERT_NE(button, nullptr);
    const QPoint over = button->mapToGlobal(button->rect().center());
    const QPoint away = window.mapToGlobal(QPoint(window.width() - 5, window.height() - 5));
    button->setAttribute(Qt::WA_UnderMouse, true); // entered as the menu closed
    QCursor::setPos(away);
    QDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    EXPECT_FALSE(button->underMouse()) << "the pointer is on the dialog";
    dialog.hide();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    EXPECT_FALSE(button->underMouse()) << "the pointer is elsewhere";
    // Back over the button when the window comes back: it is drawn under the pointer.
    QApplication::setActiveWindow(&dialog);
    QCursor::setPos(over);
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    EXPECT_TRUE(button->underMouse());
    // From there the pointer goes on over the window, then out of it: the toolkit never saw it
    // come onto the button, and would not tell the button that it went.
    for (const bool outOfTheWindow : {false, true}) {
        SCOPED_TRACE(outOfTheWindow ? "out of the window" : "over the window");
        button->setAttribute(Qt::WA_UnderMouse, true);
        QCursor::setPos(away);
        if (outOfTheWindow) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(window.windowHandle(), &leave);
        } else {
            QMouseEvent move(QEvent::MouseMove, QPointF(window.mapFromGlobal(away)), QPointF(away),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(window.windowHandle(), &move);
        }
        EXPECT_FALSE(button->underMouse());
    }
}

TEST_F(ToolBarTest, AnUnboundToolbarAnswersWithNothing)
{
    KOVToolBar toolbar("x.loose");
    EXPECT_TRUE(toolbar.AllowedItemIdentifiers().isEmpty());
    EXPECT_TRUE(toolbar.DefaultItemIdentifiers().isEmpty());
    EXPECT_TRUE(toolbar.SelectableItemIdentifiers().isEmpty());
    EXPECT_EQ(toolbar.ItemForIdentifier("x.undo", true), nullptr);
    EXPECT_EQ(toolbar.ItemForIdentifier(kSpace, true), nullptr);
    toolbar.SetItemIdentifiers({"x.undo"});
    EXPECT_TRUE(toolbar.actions().isEmpty());

    // A subclass lists no selectable items and makes nothing it does not list.
    GameBar bar("x.game", &window);
    QStringList selectable;
    bar.GetSelectableItems(selectable);
    EXPECT_TRUE(selectable.isEmpty());
    EXPECT_EQ(bar.ItemForIdentifier("x.unknown"), nullptr);
    clToolBar::HideWindowToolbar(static_cast<QWidget*>(nullptr));
    EXPECT_FALSE(clToolBar::IsWindowToolbarVisible(static_cast<QWidget*>(nullptr)));
}

} // namespace
