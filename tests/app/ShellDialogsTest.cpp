// The small dialogs of the shell: the message and question sheets, the player-name dialog, the
// busy window and the splash screen's timing.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/kovInterface.h"
#include "app/kovMessageBox.h"
#include "app/kovNameDialog.h"
#include "app/kovPromptDialog.h"
#include "app/kovQuickLaunch.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovOptions.h"
#include "library/ui/clWindow.h"
#include "platform/MainQueue.h"
#include "platform/ModalResponder.h"
#include "support/AppHarness.h"

namespace {

using platform::ModalResponder;
using Dialogs = testsupport::AppHarness;

// The void pointer must have started out as a clDialog*, so it is turned back into exactly that
// type first. The dynamic_cast then checks which dialog it really is and gives null for any other
// kind, which callers can test for.
template <class T>
T* DialogOf(void* object)
{
    return dynamic_cast<T*>(static_cast<clDialog*>(object));
}

// QLineEdit sends textEdited only for changes made by the user, not for setText, so the signal is
// emitted by hand. Without it, code listening for typing would not see the new text.
void Type(QLineEdit* field, const char* text)
{
    field->setText(QString::fromUtf8(text));
    Q_EMIT field->textEdited(field->text());
}

TEST_F(Dialogs, MessageSheetNeedsATextAndAParentAndGrowsWithItsText)
{
    // A null text, a null parent and a clWindow that was never created each end the call before a
    // sheet is run, so the record of runs stays empty.
    MessageBox(static_cast<const char*>(nullptr), gScreenWindow.GetWindow());
    MessageBox("lost", static_cast<QWidget*>(nullptr));
    clWindow unattached;
    MessageBox("lost", &unattached);
    EXPECT_TRUE(ModalResponder::Runs().empty());

    struct Size {
        int label = 0;
        int window = 0;
    };
    // Builds a responder callback that measures the sheet while it is up. The callback keeps a
    // reference to the Size, which therefore has to outlive the MessageBox call that triggers it.
    auto measure = [](Size& size) {
        return [&size](void* object) {
            auto* sheet = DialogOf<kovMessageBox>(object);
            ASSERT_NE(sheet, nullptr);
            size.label = sheet->GetTextLabel()->height();
            size.window = sheet->GetWindow()->height();
        };
    };
    Size empty, longer;
    ModalResponder::Push({platform::ModalKind::Message, true, {}, measure(empty)});
    MessageBox("", &gScreenWindow);
    const std::string text(600, 'w');
    std::string words;
    // Sixty times 15 characters gives 900, with spaces at which the label can break its lines.
    for (int i = 0; i < 60; ++i)
        words += "a long message ";
    ModalResponder::Push({platform::ModalKind::Message, true, {}, measure(longer)});
    MessageBox(words.c_str(), &gScreenWindow);
    ASSERT_EQ(ModalResponder::Runs().size(), 2u);
    // A test answers the sheet as a message and reads its text in the record of runs.
    EXPECT_EQ(ModalResponder::Runs()[1].text, words);
    EXPECT_EQ(ModalResponder::Runs()[1].kind, platform::ModalKind::Message);
    EXPECT_GT(longer.label, empty.label);
    // The window gains exactly the height the label gains, so everything around the label keeps
    // its size.
    EXPECT_EQ(longer.window - empty.window, longer.label - empty.label);
}

TEST_F(Dialogs, QuestionSheetAnswersYesOrNo)
{
    std::string shown;
    // The label is read inside the callback, while the dialog is up, and compared after Ask has
    // returned.
    ModalResponder::Push(
        {platform::ModalKind::Question, true, {}, [&shown](void* object) {
             shown = DialogOf<kovPromptDialog>(object)->GetTextLabel()->text().toStdString();
         }});
    EXPECT_TRUE(gInterface.Ask("Do you want to resign the current game?", &gScreenWindow));
    EXPECT_EQ(shown, "Do you want to resign the current game?");
    EXPECT_EQ(ModalResponder::Runs().back().text, "Do you want to resign the current game?");
    ModalResponder::PushQuestion(false);
    EXPECT_FALSE(gInterface.Ask("Again?"));
    // A question nobody answers is declined, never left waiting.
    EXPECT_FALSE(gInterface.AskWindow("Nobody?", gMainWindow.GetWindow()));
    // The runs so far are counted rather than cleared; the calls below, each lacking a text or a
    // usable window, must leave that count unchanged and answer no.
    const size_t runs = ModalResponder::Runs().size();
    clWindow unattached;
    EXPECT_FALSE(gInterface.Ask("Quit?", &unattached));
    EXPECT_FALSE(gInterface.AskWindow("Quit?", nullptr));
    EXPECT_FALSE(gInterface.AskController("Quit?", nullptr));
    EXPECT_FALSE(kovPromptDialog::Ask(static_cast<const char*>(nullptr), gMainWindow.GetWindow()));
    EXPECT_EQ(ModalResponder::Runs().size(), runs) << "nothing is shown without text or window";
}

TEST_F(Dialogs, NameDialogOffersTheLoginNameAndRefusesAnEmptyName)
{
    char login[64];
    kovNameDialog::GetLoginName(login, sizeof login);
    std::string offered;
    bool playEnabledWhenEmpty = true;
    bool stayedOpen = false;
    // This callback runs inside dialog.Run() further down. The offered name has to be read before
    // Type replaces it.
    ModalResponder::PushDialog(true, [&](void* object) {
        auto* dialog = DialogOf<kovNameDialog>(object);
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->GetWindow()->findChild<QLineEdit*>("player");
        auto* play = dialog->GetWindow()->findChild<QAbstractButton*>("play");
        ASSERT_TRUE(field != nullptr && play != nullptr);
        offered = field->text().toStdString();
        Type(field, "");
        playEnabledWhenEmpty = play->isEnabled();
        // The play button is disabled for an empty field, so the accept action is called directly
        // to show that it refuses the empty name by itself. A controller that is still there
        // afterwards is taken as the dialog still being open.
        dialog->GetController()->AcceptButton();
        stayedOpen = dialog->GetController() != nullptr;
        Type(field, "Zo\xC3\xAB");
    });
    kovNameDialog dialog;
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(offered, login);
    EXPECT_FALSE(playEnabledWhenEmpty);
    EXPECT_TRUE(stayedOpen) << "an empty name is not accepted";
    char name[64] = {};
    dialog.GetName(name, sizeof name);
    EXPECT_STREQ(name, "Zo\xC3\xAB");
    // The name is four bytes in UTF-8: Z, o, and two for the last letter. Four bytes of buffer
    // leave three beside the terminator, which would split that letter, so it is dropped whole and
    // "Zo" remains.
    char cut[4] = {};
    dialog.GetName(cut, sizeof cut);
    EXPECT_STREQ(cut, "Zo") << "a name is never cut inside a character";
    char title[64];
    ASSERT_TRUE(dialog.GetTitle(title, sizeof title));
    EXPECT_STREQ(title, "Larkspire");

    // The options' first-player question: cancelled, no player.
    kovNameDialogPrompt prompt;
    ModalResponder::PushDialog(false);
    char asked[64] = "x";
    EXPECT_FALSE(prompt.AskPlayerName(asked, sizeof asked));
}

TEST_F(Dialogs, BusyWindowShowsTheTextGivenBeforeAndAfterItLoads)
{
    kovBusyDialog busy;
    busy.SetText("Converting statistics");
    EXPECT_EQ(busy.GetLabel(), nullptr) << "before the load the text is only kept";
    // Creating the window with a null text does not wipe the text set earlier; the label comes up
    // with it.
    ASSERT_TRUE(busy.Create(static_cast<const char*>(nullptr)));
    ASSERT_NE(busy.GetLabel(), nullptr);
    EXPECT_EQ(busy.GetLabel()->text().toStdString(), "Converting statistics");
    EXPECT_TRUE(busy.GetWindow()->isVisible());
    busy.SetText("Almost done");
    EXPECT_EQ(busy.GetLabel()->text().toStdString(), "Almost done");
    // A null text is ignored and the previous one stays.
    busy.SetText(static_cast<const char*>(nullptr));
    EXPECT_STREQ(busy.GetText(), "Almost done");

    kovBusyWindow window;
    window.Show("Working");
    window.Close();
    // Closing a second time, with the window already gone, must do no harm.
    window.Close();
}

TEST_F(Dialogs, SplashStaysUpItsMinimumTimeAndNoLonger)
{
    // The splash reads this made-up clock instead of the real one, so the test takes no real time
    // and the waits can be compared exactly.
    double now = 100.0;
    double waited = -1.0;
    kovSplashScreen::Timing& timing = kovSplashScreen::GetTiming();
    timing.now = [&now] { return now; };
    // Moves the clock on by the time asked for, as a real wait would, and notes the amount.
    timing.wait = [&](double seconds) {
        waited = seconds;
        now += seconds;
    };
    timing.spin = [](double) {};
    // The minimum is 2.5 seconds: a start-up of 0.3 leaves 2.2 to wait, while 4.0 and exactly 2.5
    // leave nothing. A wait of -1.0 means the wait function is not called, since waited is reset
    // to that value before each case.
    const struct {
        double startUp;
        double wait;
    } cases[] = {{0.3, 2.2}, {4.0, -1.0}, {2.5, -1.0}};
    for (const auto& c : cases) {
        waited = -1.0;
        // The held time adds up over successive splashes, so each case compares the difference.
        const double heldBefore = kovSplashScreen::GetHeldSeconds();
        kovSplashScreen splash;
        ASSERT_TRUE(splash.Show());
        EXPECT_EQ(GetSplashScreen(), splash.GetWindow());
        now += c.startUp;
        splash.Close();
        EXPECT_NEAR(waited, c.wait, 1e-9) << "start-up of " << c.startUp << " s";
        // The wait counts as held; the start-up's own work does not.
        EXPECT_NEAR(kovSplashScreen::GetHeldSeconds() - heldBefore, std::max(c.wait, 0.0), 1e-9)
            << "start-up of " << c.startUp << " s";
        EXPECT_EQ(GetSplashScreen(), nullptr);
    }
    // The timing functions hold references to this test's local variables and must be replaced
    // before those go out of scope.
    kovSplashScreen::ResetTiming();
    // With no splash up there is nothing to close.
    CloseSplashScreen();
    EXPECT_EQ(GetSplashScreen(), nullptr);
}

TEST_F(Dialogs, QuickLaunchPanelKeepsItsCheckBoxInTheOptionAndEndsThroughTheInterface)
{
    const struct {
        bool quick;  // the option before
        bool toggle; // the check box clicked
        const char* button;
    } cases[] = {
        {true, false, "ok"}, {true, true, "cancel"}, {false, true, "ok"}, {false, false, "cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.quick ? " from on" : " from off") +
                     (c.toggle ? ", toggled" : ""));
        gOptions.quick = c.quick;
        // The test never deletes the panel; the interface object does so after a button ends it.
        auto* panel = new kovQuickLaunch;
        ASSERT_TRUE(panel->Create());
        EXPECT_EQ(gQuickLaunch, panel);
        KOVQuickLaunch* outlets = panel->GetPanelController();
        ASSERT_NE(outlets, nullptr);
        ASSERT_NE(outlets->launch, nullptr);
        EXPECT_TRUE(panel->GetWindow()->isVisible());
        EXPECT_EQ(outlets->launch->isChecked(), c.quick);
        for (const auto& game : outlets->games)
            EXPECT_TRUE(game != nullptr && game->isEnabled());
        for (const auto& bonus : outlets->bonus)
            EXPECT_TRUE(bonus != nullptr && !bonus->isEnabled());

        if (c.toggle) {
            outlets->launch->click();
            EXPECT_EQ(gOptions.quick, !c.quick) << "the check box is stored as it is clicked";
            // The option is put back while the check box stays toggled, so the check further down
            // shows that the button stores the box's state again.
            gOptions.quick = c.quick;
        }
        QWidget* window = panel->GetWindow();
        auto* button = window->findChild<QAbstractButton*>(c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        // Both buttons store the check box, "cancel" included: on and toggled gives off, off and
        // toggled gives on, and untoggled leaves the option as it was.
        EXPECT_EQ(gOptions.quick, c.quick != c.toggle);
        // Hidden at once, deleted in a later turn by the interface object.
        EXPECT_FALSE(window->isVisible());
        // Runs the queued deletion, after which the window pointer may no longer be used; its
        // visibility is therefore checked before this.
        platform::MainQueue::Drain();
        EXPECT_EQ(gQuickLaunch, nullptr);
    }
    // At quit with no panel open there is nothing to close.
    gInterface.CloseQuickLaunch();
    EXPECT_EQ(gQuickLaunch, nullptr);
}

} // namespace
