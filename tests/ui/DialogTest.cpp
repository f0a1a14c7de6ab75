// The dialog family: loading by name, modal, sheet and modeless runs, the routing of every
// control action to its one virtual operation, and the modal depth the game clock reads.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "UiFixture.h"
#include "library/ui/clControl.h"
#include "library/ui/clDialog.h"
#include "library/ui/clSlider.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "table/kovTimer.h"

namespace {

using platform::ModalResponder;

// Records the virtual operations the controller reaches.
template <class Base>
class Recording : public Base {
public:
    // The log in order of arrival. Tests compare it whole, look at its end or count entries, and
    // clear it to prove that nothing more came.
    std::vector<std::string> calls;
    QObject* lastSender = nullptr;
    // True leaves the decision to the base class; false refuses and skips the base operation
    // altogether.
    bool okAnswer = true;
    bool cancelAnswer = true;
    // Starts with the value the tests expect, so it means something only together with an "init"
    // entry in the log.
    bool sawControllerInInit = false;
    bool sawWindowInInit = false;
    // -1 tells a run that was not observed from one observed at depth 0.
    int depthInRun = -1;

    void OnInitDialog() override
    {
        calls.push_back("init");
        sawControllerInInit = this->GetController() != nullptr;
        sawWindowInInit = this->GetWindow() != nullptr;
    }
    bool OnOK() override
    {
        calls.push_back("ok");
        return okAnswer && Base::OnOK();
    }
    bool OnCancel() override
    {
        calls.push_back("cancel");
        return cancelAnswer && Base::OnCancel();
    }
    void UpdateControls() override { calls.push_back("update"); }
    void OnButton(QObject* s) override { Note("button", s); }
    void OnPopup(QObject* s) override { Note("popup", s); }
    void OnSlider(QObject* s) override { Note("slider", s); }
    void OnStepper(QObject* s) override { Note("stepper", s); }
    void OnTextChanged(QObject* s) override { Note("text", s); }
    void OnTableSelection(QObject* s) override { Note("table", s); }
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    template <class T>
    T* Control(const char* name) const
    {
        // Goes through the window, so the dialog must be loaded. The template keyword is needed
        // because the base class is itself a template parameter.
        return this->GetWindow()->template findChild<T*>(name);
    }

private:
    void Note(const char* call, QObject* sender)
    {
        calls.push_back(call);
        lastSender = sender;
    }
};

using TestDialog = Recording<clDialog>;
using TestSheet = Recording<clSheet>;
using TestUtility = Recording<clUtility>;

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::EnsureApplication(); }
    // Runs after each test, so answers queued by one cannot reach the dialogs of the next.
    void TearDown() override { ModalResponder::Uninstall(); }
    // Kept for the whole test, because the test bodies load the windows themselves.
    uitest::TestForms forms;
};

// Clicks the named button of the dialog once its modal run is up.
void ClickWhenRunning(TestDialog& dialog, const char* name)
{
    // A zero timer fires once an event loop runs, and here that is the loop inside DoModal. It
    // must therefore be set before DoModal, which does not return until something ends the run.
    // The name is copied, but the dialog is held by reference and has to outlive the run.
    QTimer::singleShot(0, [&dialog, name = std::string(name)] {
        dialog.depthInRun = platform::ModalDepth::Get();
        uitest::Click(dialog.Control<QPushButton>(name.c_str()));
    });
}

TEST_F(DialogTest, LoadRefusesMissingInputsAndTheConstructorsThrow)
{
    TestDialog dialog;
    EXPECT_FALSE(dialog.Load(nullptr, "TestDialog"));
    EXPECT_FALSE(dialog.Load(new KOVDialog, nullptr));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dialog.Load(new KOVDialog, "NoSuchWindow"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"NoSuchWindow\" is missing"),
              std::string::npos);
    // None of the failed loads got as far as OnInitDialog, and a dialog without a window declines
    // to run.
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_FALSE(dialog.DoModal());

    const auto thrown = [](auto make) -> std::string {
        try {
            make();
        } catch (const char* text) {
            return text;
        }
        return "";
    };
    testing::internal::CaptureStderr();
    // The thrown text names the route taken: Load when a controller is passed in, Create when the
    // dialog is built from the name alone.
    EXPECT_EQ(thrown([] { clDialog d(new KOVDialog, "NoSuchWindow"); }), "clDialog::Load");
    EXPECT_EQ(thrown([] { clDialog d("NoSuchWindow"); }), "clDialog::Create");
    testing::internal::GetCapturedStderr();
    EXPECT_NO_THROW(clDialog d("TestDialog"));
}

TEST_F(DialogTest, OnInitDialogRunsOnceInsideTheLoadBeforeTheDialogHoldsItsWindow)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create("TestDialog"));
    EXPECT_EQ(dialog.calls, std::vector<std::string>{"init"});
    // Inside OnInitDialog both accessors still give null, so an override cannot reach its controls
    // through them. They work once Create has returned.
    EXPECT_FALSE(dialog.sawControllerInInit);
    EXPECT_FALSE(dialog.sawWindowInInit);
    EXPECT_NE(dialog.GetController(), nullptr);
    EXPECT_FALSE(dialog.Create("TestDialog")); // loaded once
}

TEST_F(DialogTest, AcceptedRunEndsHiddenWithStopCodeZeroAndCountsTheModalDepth)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create("TestDialog"));
    ClickWhenRunning(dialog, "ok");
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.depthInRun, 1);
    EXPECT_EQ(platform::ModalDepth::Get(), 0);
    EXPECT_EQ(dialog.GetStopCode(), 0);
    EXPECT_FALSE(dialog.IsVisible());
    // Ending the run drops the controller but keeps the window, so the caller can read what was
    // entered after DoModal returns.
    EXPECT_EQ(dialog.GetController(), nullptr);
    // Closed: inert, and the controls can still be read.
    EXPECT_NE(dialog.Control<QLineEdit>("name"), nullptr);
    // A dialog runs once; showing it again takes a new object.
    EXPECT_FALSE(dialog.DoModal());
    dialog.calls.clear();
    // The button still clicks, but without the controller the action reaches none of the
    // operations.
    dialog.Control<QPushButton>("other")->click();
    EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(DialogTest, RefusedOkKeepsTheDialogOpenUntilCancel)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create("TestDialog"));
    // OnOK returning false leaves the window up and the accepted flag unset, so the same run can
    // still be cancelled. It then ends with stop code 1, where an accepted run gives 0.
    dialog.okAnswer = false;
    QTimer::singleShot(0, [&] {
        uitest::Click(dialog.Control<QPushButton>("ok"));
        EXPECT_TRUE(dialog.IsVisible());
        EXPECT_FALSE(dialog.IsAccepted());
        uitest::Click(dialog.Control<QPushButton>("cancel"));
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(dialog.GetStopCode(), 1);
    EXPECT_EQ(dialog.Count("ok"), 1);
    EXPECT_EQ(dialog.Count("cancel"), 1);
}

TEST_F(DialogTest, TheAcceptActionWinsOverWhatOnOkLeftInTheFlag)
{
    // This override clears the flag and returns true without calling the base class. DoModal still
    // reports acceptance, so the return value of OnOK decides, and the flag is set after it.
    class Clearing : public TestDialog {
        bool OnOK() override
        {
            accepted = 0;
            return true;
        }
    } dialog;
    ASSERT_TRUE(dialog.Create("TestDialog"));
    ClickWhenRunning(dialog, "ok");
    EXPECT_TRUE(dialog.DoModal());
}

TEST_F(DialogTest, TheCloseBoxAndEscapeCancelAndARefusedCancelKeepsTheRunOpen)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create("TestDialog"));
    dialog.cancelAnswer = false;
    QTimer::singleShot(0, [&] {
        // Closing the window asks OnCancel first. The first close is refused and the second is
        // allowed, which makes two "cancel" entries for a single run.
        dialog.GetWindow()->close(); // refused: the window and the run stay
        EXPECT_TRUE(dialog.IsVisible());
        dialog.cancelAnswer = true;
        dialog.GetWindow()->close();
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(dialog.Count("cancel"), 2);

    TestDialog escaped;
    ASSERT_TRUE(escaped.Create("TestDialog"));
    QTimer::singleShot(0, [&] { uitest::KeyClick(escaped.GetWindow(), Qt::Key_Escape); });
    EXPECT_FALSE(escaped.DoModal());
    EXPECT_EQ(escaped.Count("cancel"), 1);
}

TEST_F(DialogTest, EveryControlActionReachesItsOperationWithTheControlAsSender)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create("TestDialog"));
    QWidget* window = dialog.GetWindow();
    // Shown without a modal run: routing depends on the loaded controller, not on DoModal.
    window->show();
    auto* other = dialog.Control<QPushButton>("other");
    uitest::Click(other);
    EXPECT_EQ(dialog.calls.back(), "button");
    EXPECT_EQ(dialog.lastSender, other);

    // The program's own changes send nothing; the player's do.
    dialog.calls.clear();
    // Values set through the wrappers stay silent, so a dialog can fill in its controls without
    // setting off its own handlers.
    clEditBox name(dialog.Control<QLineEdit>("name"));
    name.SetText("Ann");
    clSlider slider(dialog.Control<QSlider>("slider"));
    slider.SetPos(40);
    clStepper stepper(dialog.Control<QSpinBox>("stepper"));
    stepper.SetPos(3);
    dialog.Control<QPushButton>("silent")->click(); // its resource names no action
    EXPECT_TRUE(dialog.calls.empty());

    dialog.Control<QLineEdit>("name")->setFocus();
    // Two keys make two text changes, one action for each.
    uitest::KeyClicks(dialog.Control<QLineEdit>("name"), "xy");
    EXPECT_EQ(dialog.Count("text"), 2);
    EXPECT_EQ(dialog.lastSender, dialog.Control<QLineEdit>("name"));
    // Moves the slider as a key press would, so unlike SetPos above it does send the action.
    dialog.Control<QSlider>("slider")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.lastSender, dialog.Control<QSlider>("slider"));
    dialog.Control<QSpinBox>("stepper")->stepUp();
    EXPECT_EQ(dialog.lastSender, dialog.Control<QSpinBox>("stepper"));
    auto* popup = dialog.Control<QComboBox>("popup");
    // Qt emits this signal when the user picks an item, so emitting it by hand plays the player's
    // choice without opening the list.
    emit popup->activated(1);
    EXPECT_EQ(dialog.lastSender, popup);
    EXPECT_EQ(dialog.Count("slider"), 1);
    EXPECT_EQ(dialog.Count("stepper"), 1);
    EXPECT_EQ(dialog.Count("popup"), 1);
    EXPECT_EQ(dialog.Count("text"), 2); // the spin box's own line edit is not a text field

    KOVDialog* controller = dialog.GetController();
    // This action takes a null sender, while ButtonPressed below drops one. SendAction returns
    // false for a name it does not know.
    EXPECT_TRUE(controller->SendAction("UpdateControls:", nullptr));
    EXPECT_TRUE(controller->SendAction("TableSelectionChanged:", other));
    EXPECT_EQ(dialog.calls.back(), "table");
    controller->ButtonPressed(nullptr); // a null sender reaches nothing
    EXPECT_EQ(dialog.calls.back(), "table");
    EXPECT_FALSE(controller->SendAction("NoSuchAction:", other));
    EXPECT_EQ(dialog.Count("update"), 1);
    window->hide();
}

TEST_F(DialogTest, ClosingADialogThatIsNotRunningLeavesTheRunningOneAlone)
{
    TestDialog idle;
    ASSERT_TRUE(idle.Create("TestDialog"));
    TestDialog running;
    ASSERT_TRUE(running.Create("TestDialog"));
    QTimer::singleShot(0, [&] {
        // Close must act on its own dialog and not on whichever modal loop is innermost. If it
        // stopped the running loop, the DoModal below would return false, since OK had not been
        // clicked yet.
        idle.Close();
        EXPECT_TRUE(running.IsVisible());
        EXPECT_TRUE(running.IsRunning());
        uitest::Click(running.Control<QPushButton>("ok"));
    });
    EXPECT_TRUE(running.DoModal());
}

TEST_F(DialogTest, NestedRunsCountTwoModalLevels)
{
    TestDialog outer;
    TestDialog inner;
    ASSERT_TRUE(outer.Create("TestDialog"));
    ASSERT_TRUE(inner.Create("TestDialog"));
    QTimer::singleShot(0, [&] {
        // Called from inside the outer run, so the inner loop sits on top of it. The inner run has
        // to return before the outer dialog is cancelled, and the depth read meanwhile is 2.
        ClickWhenRunning(inner, "ok");
        EXPECT_TRUE(inner.DoModal());
        uitest::Click(outer.Control<QPushButton>("cancel"));
    });
    EXPECT_FALSE(outer.DoModal());
    EXPECT_EQ(inner.depthInRun, 2);
}

TEST_F(DialogTest, SheetsRunWindowModalOverTheirParentOrAsPlainDialogs)
{
    QMainWindow parent;
    TestSheet sheet;
    ASSERT_TRUE(sheet.Create("TestDialog", &parent));
    EXPECT_EQ(sheet.GetSheetParent(), &parent);
    QTimer::singleShot(0, [&] {
        // Window modality blocks the parent window alone. Without a parent there is nothing to
        // attach to, so the second sheet below blocks the whole application.
        EXPECT_EQ(sheet.GetWindow()->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet.GetParent(), &parent);
        uitest::Click(sheet.Control<QPushButton>("ok"));
    });
    EXPECT_TRUE(sheet.DoModal());

    TestSheet alone;
    ASSERT_TRUE(alone.Create("TestDialog", static_cast<QWidget*>(nullptr)));
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(alone.GetWindow()->windowModality(), Qt::ApplicationModal);
        uitest::Click(alone.Control<QPushButton>("cancel"));
    });
    EXPECT_FALSE(alone.DoModal());
}

TEST_F(DialogTest, UtilityPanelsShowWithoutBlockingAndInitialiseAgain)
{
    TestUtility panel;
    ASSERT_TRUE(panel.Create("TestDialog"));
    // Returns at once with true while the panel stays up, so no click has to be queued beforehand.
    EXPECT_TRUE(panel.DoModal());
    // Once from Create and once more from DoModal, so an OnInitDialog for a panel must bear being
    // run twice.
    EXPECT_EQ(panel.Count("init"), 2);
    EXPECT_TRUE(panel.IsVisible());
    EXPECT_EQ(platform::ModalDepth::Get(), 0);
    uitest::Click(panel.Control<QPushButton>("ok"));
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(panel.GetStopCode(), -1); // no modal run was stopped
    // Closing a panel is as final as ending a modal run: it does not come up again.
    EXPECT_FALSE(panel.DoModal());
}

TEST_F(DialogTest, TheModalSeamAnswersRunsWithoutShowingThem)
{
    // From here on DoModal takes its results from the queued answers instead of waiting for the
    // player.
    ModalResponder::Install();
    TestDialog accepted;
    ASSERT_TRUE(accepted.Create("TestDialog"));
    // The callback gets the dialog during the run, at modal depth 1, and can fill in controls. The
    // true then goes through OnOK as a click would, so the override still has its say.
    ModalResponder::PushDialog(true, [](void* object) {
        auto* dialog = static_cast<TestDialog*>(object);
        dialog->depthInRun = platform::ModalDepth::Get();
        clEditBox(dialog->Control<QLineEdit>("name")).SetText("Bea");
    });
    EXPECT_TRUE(accepted.DoModal());
    EXPECT_EQ(accepted.depthInRun, 1);
    EXPECT_EQ(accepted.Control<QLineEdit>("name")->text(), "Bea");
    EXPECT_EQ(accepted.Count("ok"), 1);

    // The answer's action may end the run itself; a run with no answer is declined.
    TestDialog pressed;
    ASSERT_TRUE(pressed.Create("TestDialog"));
    // The queued answer is true, but the callback has already cancelled the run by the time it
    // would apply, so DoModal gives false.
    ModalResponder::PushDialog(true, [](void* object) {
        static_cast<TestDialog*>(object)->Control<QPushButton>("cancel")->click();
    });
    EXPECT_FALSE(pressed.DoModal());
    TestDialog unanswered;
    ASSERT_TRUE(unanswered.Create("TestDialog"));
    unanswered.cancelAnswer = false; // refuses, yet the run ends
    EXPECT_FALSE(unanswered.DoModal());
    // Of the three runs the last found no answer. All three are recorded in order, under the name
    // of their window.
    EXPECT_EQ(ModalResponder::Unanswered(), 1u);
    ASSERT_EQ(ModalResponder::Runs().size(), 3u);
    EXPECT_EQ(ModalResponder::Runs()[0].text, "TestDialog");
}

TEST_F(DialogTest, TheGameClockStandsStillWhileADialogRuns)
{
    kovTimer clock;
    // There is no Initialize, so no timer is involved: the test calls Tick by hand.
    clock.Start();
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create("TestDialog"));
    QTimer::singleShot(0, [&] {
        // Tick itself checks the modal depth, so both of these are ignored although the clock is
        // running. The one after the run counts, with no Resume in between.
        clock.Tick();
        clock.Tick();
        uitest::Click(dialog.Control<QPushButton>("ok"));
    });
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(clock.tenths, 0);
    clock.Tick();
    EXPECT_EQ(clock.tenths, 1);
}

} // namespace
