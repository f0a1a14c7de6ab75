// The neighbours a running game calls: status panes, questions through the modal service, the
// game bars' enable states, menus, the deal selector and the sound set.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

#include "app/kovInterface.h"
#include "app/kovSelectDialog.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clWindow.h"
#include "platform/MainQueue.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/SoundBackend.h"
#include "support/AppHarness.h"
#include "support/TempFolder.h"
#include "table/kovAudio.h"

namespace {

using Interface = testsupport::AppHarness;

// Types into a field as the player does: the field's text changes and it reports an edit.
void Type(QLineEdit* field, const char* text)
{
    // setText alone does not emit textEdited, so the signal follows by hand, carrying the text the
    // field actually holds.
    field->setText(QString::fromUtf8(text));
    Q_EMIT field->textEdited(field->text());
}

TEST_F(Interface, PaneTextsGoOnlyToPanesThatExist)
{
    gInterface.ClearStatusPanes();
    gInterface.AddStatusPane("Game #0000000000");
    gInterface.AddStatusPane(" score: 000");
    gInterface.AddTimeField();
    EXPECT_EQ(PaneText(0), "Game #0000000000");
    EXPECT_EQ(TimeText(), " 00:00.0");
    // Two panes were added, so indexes 0 and 1 take the text, while -1 and 2 must be ignored.
    const struct {
        int32_t pane;
        bool shown;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        gInterface.SetPaneText(c.pane, "x");
        // PaneText takes an unsigned index, so pane -1 cannot be read back; its call is made just
        // to show that it does no harm.
        if (c.pane >= 0) {
            EXPECT_EQ(PaneText(static_cast<unsigned>(c.pane)) == "x", c.shown) << c.pane;
        }
    }
    // The time field is not counted among the panes, and writing to pane 2 has not created one.
    EXPECT_EQ(gInterface.GetPlayStatusBar()->GetFieldCount(), 2u);
    // Twenty more panes go past the limit, and the count must stop at kMaxFields.
    for (int i = 0; i < 20; ++i)
        gInterface.AddStatusPane("p");
    EXPECT_EQ(gInterface.GetPlayStatusBar()->GetFieldCount(), clStatusBar::kMaxFields);
    gInterface.SetInfoText("hello");
    EXPECT_EQ(InfoText(), "hello");
    // Null leaves the previous text in place instead of clearing it.
    gInterface.SetInfoText(nullptr);
    EXPECT_EQ(InfoText(), "hello");
    // Clearing the panes also empties the info text set above.
    gInterface.ClearStatusPanes();
    EXPECT_EQ(gInterface.GetPlayStatusBar()->GetFieldCount(), 0u);
    EXPECT_EQ(InfoText(), "");
}

TEST_F(Interface, QuestionsRunThroughTheModalServiceAndCountItsDepth)
{
    // A window that was never attached cannot carry a question. Ask then returns false without
    // reaching the modal service, as it does for a null text, so no run is recorded.
    clWindow unattached;
    EXPECT_FALSE(gInterface.Ask("Quit?", &unattached));
    EXPECT_FALSE(gInterface.Ask(nullptr, &gScreenWindow));
    EXPECT_TRUE(platform::ModalResponder::Runs().empty());

    int depthDuringRun = -1;
    // The handler runs while the question is open, the one moment at which the raised depth can be
    // read. It must be 1 there and back to 0 once Ask returns.
    platform::ModalResponder::Push({platform::ModalKind::Question, true, {}, [&](void*) {
                                        depthDuringRun = platform::ModalDepth::Get();
                                    }});
    EXPECT_TRUE(gInterface.Ask("Do you want to resign the current game?", &gScreenWindow));
    EXPECT_EQ(depthDuringRun, 1);
    EXPECT_EQ(platform::ModalDepth::Get(), 0);
    platform::ModalResponder::PushQuestion(false);
    EXPECT_FALSE(gInterface.Ask("Again?", &gScreenWindow));
    // Unanswered questions are declined, never left waiting.
    EXPECT_FALSE(gInterface.Ask("Nobody answers", &gScreenWindow));
    // Two scripted answers and one unanswered question make three runs; the two refused calls at
    // the start are not among them.
    ASSERT_EQ(platform::ModalResponder::Runs().size(), 3u);
    EXPECT_EQ(platform::ModalResponder::Runs()[0].text, "Do you want to resign the current game?");
    EXPECT_EQ(platform::ModalResponder::Unanswered(), 1u);

    platform::ModalResponder::PushMessage();
    // A message may go without a window, unlike a question. The null text that follows shows
    // nothing, so the total rises from 3 to 4 and no further.
    gInterface.ShowMessage("Done", nullptr);
    gInterface.ShowMessage(nullptr);
    EXPECT_EQ(platform::ModalResponder::Runs().size(), 4u);
}

TEST_F(Interface, GameToolBarKeepsTheStateOfItemsItHolds)
{
    kovGameToolBar& bar = gInterface.GetGameToolBar();
    KOVToolBar* toolbar = bar.GetToolBar();
    const QString undo = kovBarIdentifier(".undo");
    // With the item gone from the bar, EnableUndo(false) must leave undoFlag at 1, so the item is
    // enabled when it is put back.
    toolbar->RemoveItemAt(toolbar->GetItemIdentifiers().indexOf(undo));
    bar.EnableUndo(false);
    EXPECT_EQ(bar.undoFlag, 1);
    toolbar->InsertItemWithIdentifier(undo, 0);
    EXPECT_TRUE(bar.IsItemEnabled(".undo"));
    // Now the bar holds the item, so the flag drops to 0. It outlasts removal, and a newly
    // inserted item takes its state from it.
    bar.EnableUndo(false);
    EXPECT_EQ(bar.undoFlag, 0);
    toolbar->RemoveItemAt(0);
    toolbar->InsertItemWithIdentifier(undo, 0);
    EXPECT_FALSE(bar.IsItemEnabled(".undo"));
    EXPECT_EQ(bar.ItemForIdentifier(kovBarIdentifier(".nothing")), nullptr);
    EXPECT_FALSE(bar.HasItem(".pause"));

    // In climb mode a freshly inserted ".new" item comes up disabled.
    gOptions.climbmode = true;
    toolbar->RemoveItemAt(toolbar->GetItemIdentifiers().indexOf(kovBarIdentifier(".new")));
    toolbar->InsertItemWithIdentifier(kovBarIdentifier(".new"), 0);
    EXPECT_FALSE(bar.IsItemEnabled(".new"));

    // No touch bar on this system: the flags are stored all the same.
    kovGameTouchBar& touch = gInterface.GetGameTouchBar();
    touch.EnableRedo(false);
    EXPECT_EQ(touch.redoFlag, 0);
    // Every default item must carry the common identifier prefix.
    QStringList items;
    touch.GetDefaultItems(items);
    for (const QString& item : items)
        EXPECT_TRUE(item.startsWith(QLatin1String(kIdentifierPrefix)));
}

TEST_F(Interface, MenusFindItemsByPositionAndTitle)
{
    // The wrappers below look their menus up in the main menu, so it has to be set first.
    clMenu::SetMainMenu(playWindowWidget->menuBar());
    clMenu edit(2);
    EXPECT_EQ(edit.GetCount(), 9);
    edit.EnableItem("Undo", false);
    EXPECT_FALSE(edit.IsItemEnabled("Undo"));
    edit.CheckItemAt(edit.GetCount(), true); // out of range: nothing
    // Positions start at 0, so with nine items the last valid one is 8, which is "Pause".
    edit.CheckItemAt(edit.GetCount() - 1, true);
    EXPECT_TRUE(edit.IsItemChecked("Pause"));
    // The constructor reports an unknown title by throwing a C string, whereas Initialize returns
    // false for an index without a menu.
    EXPECT_THROW(clMenu("Nothing"), const char*);
    clMenu missing;
    EXPECT_FALSE(missing.Initialize(9));
    missing.EnableItem("Undo", true); // a wrapper without a menu ignores the call
    EXPECT_FALSE(missing.Initialize(-1));
}

TEST_F(Interface, DealSelectorKeepsTheDealWithinOneToThirty)
{
    kovSelectDialog selector;
    selector.deal = 12;
    // The handler plays the user while Run() is active. Field, stepper and button title have to
    // agree after each edit.
    platform::ModalResponder::PushDialog(true, [](void* object) {
        auto* dialog = static_cast<QDialog*>(object);
        auto* field = dialog->findChild<QLineEdit*>("deal");
        auto* play = dialog->findChild<QPushButton*>("play");
        auto* stepper = dialog->findChild<QSpinBox*>("stepper");
        EXPECT_EQ(field->text(), "12");
        EXPECT_EQ(stepper->value(), 12);
        EXPECT_EQ(play->text(), "Play #12");
        // A number above the range is pulled down to 30 in all three controls.
        Type(field, "45");
        EXPECT_EQ(field->text(), "30");
        EXPECT_EQ(stepper->value(), 30);
        EXPECT_EQ(play->text(), "Play #30");
        // Zero is not raised to 1: the field is emptied, Play is disabled and its title loses the
        // number.
        Type(field, "0");
        EXPECT_EQ(field->text(), "");
        EXPECT_FALSE(play->isEnabled());
        EXPECT_EQ(play->text(), "Play");
        // A valid number makes Play usable again, and the click ends the dialog with deal 7.
        Type(field, "7");
        play->click();
    });
    EXPECT_TRUE(selector.Run(&gScreenWindow));
    EXPECT_EQ(selector.deal, 7);

    clWindow unattached;
    EXPECT_FALSE(selector.Run(&unattached));
}

TEST_F(Interface, TheDealSelectorShowsNoSliverOfANumber)
{
    kovSelectDialog selector;
    selector.deal = 28;
    // The answer is false, so Run() returns false, but the handler still gets the dialog to
    // measure.
    platform::ModalResponder::PushDialog(false, [](void* object) {
        auto* dialog = static_cast<QDialog*>(object);
        // The dialog is shown and its events processed first, because sizes and visibility mean
        // nothing before the layout has run.
        dialog->show();
        QApplication::processEvents();
        // Saves a picture of the dialog only if this variable names a folder.
        const char* shots = std::getenv("LARKSPIRE_SHOTS");
        if (shots != nullptr)
            dialog->grab().save(QString::fromUtf8(shots) + "/select-game.png");
        // Each number field shown has room for the widest deal: the deal field, and the
        // stepper's own when it shows one (a pair of arrows beside the field needs none).
        for (const char* name : {"deal", "stepper"}) {
            QWidget* control = dialog->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name;
            // "deal" is itself a line edit, while "stepper" is a spin box whose line edit is a
            // child, so the cast fails there and the child is looked up.
            auto* field = qobject_cast<QLineEdit*>(control);
            if (field == nullptr)
                field = control->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr) << name;
            if (!field->isVisible())
                continue;
            EXPECT_GE(field->contentsRect().width(),
                      field->fontMetrics().horizontalAdvance(QStringLiteral("30")))
                << name;
        }
        // The arrows stay beside the field, whole.
        auto* stepper = dialog->findChild<QSpinBox*>("stepper");
        EXPECT_GE(stepper->width(), 8);
        // geometry() is relative to the parent widget, so this comparison relies on the stepper
        // sitting directly in the dialog.
        EXPECT_TRUE(dialog->rect().contains(stepper->geometry()));
        dialog->hide();
    });
    EXPECT_FALSE(selector.Run(&gScreenWindow));
}

TEST_F(Interface, LaunchAndCloseWaitForALaterTurn)
{
    // Acts as the running game, which a posted launch must leave alone until the queue is served.
    kovGame page;
    gCurrentGame = &page;
    // Without a game name nothing is queued.
    gInterface.PostLaunchGame(nullptr, "x");
    EXPECT_EQ(platform::MainQueue::Pending(), 0u);
    gInterface.PostLaunchGame("Klondike", "saved.quorvel");
    EXPECT_STREQ(gInterface.GetLaunchName(), "Klondike");
    EXPECT_STREQ(gInterface.GetLaunchPath(), "saved.quorvel");
    EXPECT_EQ(platform::MainQueue::Pending(), 1u);
    EXPECT_EQ(gCurrentGame, &page);
    // The queued launch is thrown away unrun, and the global is then cleared, because page is a
    // local that ends with this test.
    platform::MainQueue::Discard();
    gCurrentGame = nullptr;
}

TEST(SoundSet, VoicesTakeTurnsWhetherOrNotSoundIsOn)
{
    // The default sound files, relative to the resource folder (here the working directory).
    testsupport::TempFolder resources;
    testsupport::WriteSoundFiles(resources);
    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(chdir(resources.Path().c_str()), 0);
    platform::RecordingSoundBackend backend;
    platform::SetSoundBackend(&backend);
    kovAudio audio;
    gOptions.sounds = true;
    ASSERT_TRUE(audio.Initialize());
    // Forgets the events recorded during Initialize, so the list below holds later ones only.
    backend.Clear();
    // Three silent plays still move the card index from 0 to 3, so the first audible one uses the
    // fourth card voice.
    gOptions.sounds = false;
    for (int i = 0; i < 3; ++i)
        audio.PlayCard();
    gOptions.sounds = true;
    audio.PlayCard();
    const auto plays = backend.Events("play");
    ASSERT_EQ(plays.size(), 1u);
    // Voices load in the order error, warning, shuffle, then the eight card voices: the
    // fourth card voice is the seventh voice loaded.
    EXPECT_EQ(plays[0].voice, 7);
    // With the four plays above this makes eight, one for each card voice, so the index wraps
    // round to 0.
    for (int i = 0; i < 4; ++i)
        audio.PlayCard();
    EXPECT_EQ(audio.GetCardIndex(), 0u);
    EXPECT_EQ(audio.GetDefaultFile(10), nullptr);
    // The backend is a local, so the global pointer to it is dropped before it goes out of scope.
    platform::SetSoundBackend(nullptr);
}

} // namespace
