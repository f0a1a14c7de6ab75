// The control wrappers over the widgets of a loaded window resource: bound by name, inert while
// unbound, values and titles in and out.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "UiFixture.h"
#include "library/ui/clActionTarget.h"
#include "library/ui/clControl.h"
#include "library/ui/clSlider.h"
#include "library/ui/clStaticText.h"
#include "library/ui/clTabControl.h"
#include "library/ui/clWindow.h"
#include "platform/qt/WindowResource.h"

namespace {

// Each test gets a freshly loaded window. Tests act through a wrapper and then look at the Qt
// widget behind it, or the other way round, so a wrapper that merely remembers its own values
// would fail.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        // The forms are needed for the load alone; the window lives on after they are gone.
        uitest::TestForms forms;
        window.reset(platform::qt::LoadWindowResource("TestDialog", nullptr));
        // A fatal failure in SetUp skips the test body, so the tests can use the window without
        // checking it.
        ASSERT_NE(window, nullptr);
    }
    template <class T>
    T* Child(const char* name)
    {
        // Null when no child has both this name and this type, which is how a destroyed control
        // shows up below.
        return window->findChild<T*>(name);
    }
    std::unique_ptr<QWidget> window;
};

TEST_F(ControlsTest, UnboundWrappersAreInertAndLeaveOutputsUntouched)
{
    clControl control;
    clButton button;
    clCheckBox box;
    clEditBox edit;
    control.Show();
    control.Enable();
    control.SetFrame(1, 2, 3, 4);
    control.Destroy();
    button.SetTitle("x");
    box.SetCheck(true);
    edit.SetText("x");
    edit.SetInt(5);
    // A value no getter would give by default, so a write of zero to the outputs would be noticed.
    int x = -7;
    int y = -7;
    control.GetPosition(x, y);
    edit.GetSize(x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    EXPECT_FALSE(box.GetCheck());
    char buffer[8] = "keep";
    EXPECT_FALSE(edit.GetText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "keep");
    int value = 99;
    EXPECT_FALSE(edit.GetInt(value));
    EXPECT_EQ(value, 99);
    // An unbound box gives a null string, not just an empty one. A bound box with an empty field
    // still succeeds in GetText, so callers can tell the two apart.
    EXPECT_TRUE(edit.GetString().isNull());
    EXPECT_EQ(control.GetWidth(), 0);
    EXPECT_EQ(control.GetHeight(), 0);
}

TEST_F(ControlsTest, BindingRefusesNullAndTheConstructorsThrowTheirNames)
{
    clButton button;
    EXPECT_FALSE(button.Initialize(static_cast<QAbstractButton*>(nullptr)));
    EXPECT_FALSE(clEditBox().Initialize(static_cast<QLineEdit*>(nullptr)));
    // Gives the text of a thrown C string, or an empty string when nothing is thrown. An exception
    // of another type passes through and fails the test.
    const auto thrown = [](auto make) -> std::string {
        try {
            make();
        } catch (const char* text) {
            return text;
        }
        return "";
    };
    // A constructor cannot return false as Initialize does, so a failed binding is thrown as a C
    // string naming the class and its Initialize.
    EXPECT_EQ(thrown([] { clControl c(static_cast<QWidget*>(nullptr)); }), "clControl::Initialize");
    EXPECT_EQ(thrown([] { clButton c(nullptr); }), "clButton::Initialize");
    EXPECT_EQ(thrown([] { clCheckBox c(nullptr); }), "clCheckBox::Initialize");
    EXPECT_EQ(thrown([] { clEditBox c(nullptr); }), "clEditBox::Initialize");
    EXPECT_EQ(thrown([] { clComboBox c(nullptr); }), "clComboBox::Initialize");
    EXPECT_EQ(thrown([] { clSlider c(nullptr); }), "clSlider::Initialize");
    EXPECT_EQ(thrown([] { clStepper c(nullptr); }), "clStepper::Initialize");
    EXPECT_EQ(thrown([] { clStaticText c(nullptr); }), "clStaticText::Initialize");
    EXPECT_EQ(thrown([] { clTextBox c(nullptr); }), "clTextBox::Initialize");
    EXPECT_EQ(thrown([] { clTabControl c(nullptr); }), "clTabControl::Initialize");
    // A wrapper with no window behind it: the lookup by tag has nowhere to search, and the
    // constructor throws as it does for a null widget.
    clWindow unattached;
    EXPECT_EQ(thrown([&] { clControl c(unattached, 3); }), "clControl::Initialize");
}

TEST_F(ControlsTest, BindsByNameAndAMissingOrWrongControlIsReportedAndInert)
{
    clEditBox name;
    ASSERT_TRUE(name.Initialize(window.get(), "name"));
    name.SetText("Ann");
    EXPECT_EQ(Child<QLineEdit>("name")->text(), "Ann");

    // Both failures return false, so the log is what tells them apart: one message says the name
    // is absent, the other gives the type really found under it.
    testing::internal::CaptureStderr();
    clCheckBox missing;
    EXPECT_FALSE(missing.Initialize(window.get(), "nothing"));
    clButton wrong; // a slider under a button's name
    EXPECT_FALSE(wrong.Initialize(window.get(), "slider"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"TestDialog\" has no control \"nothing\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"slider\" of window resource \"TestDialog\" is a QSlider"),
              std::string::npos)
        << log;
    // A failed Initialize leaves the wrapper unbound, so later calls do nothing instead of
    // reaching a widget of the wrong type.
    missing.SetCheck(true);
    EXPECT_FALSE(missing.GetCheck());
}

TEST_F(ControlsTest, BindsByTagAsAPlainControl)
{
    // The tag is a dynamic property on the widget. It is set here on one button, so a search for 7
    // finds that button and a search for 8 finds nothing.
    Child<QPushButton>("other")->setProperty("tag", 7);
    clControl control;
    EXPECT_TRUE(control.Initialize(window.get(), 7));
    EXPECT_EQ(control.GetView(), Child<QPushButton>("other"));
    EXPECT_FALSE(clControl().Initialize(window.get(), 8));
}

TEST_F(ControlsTest, ShowEnableFrameAndDestroy)
{
    clControl control(Child<QPushButton>("other"));
    control.Hide();
    // The window itself is not shown, so isVisible would be false for its children either way.
    // isHidden tells whether this control was hidden on its own account.
    EXPECT_TRUE(Child<QPushButton>("other")->isHidden());
    control.Show();
    EXPECT_FALSE(Child<QPushButton>("other")->isHidden());
    control.Disable();
    EXPECT_FALSE(control.IsEnabled());
    control.Enable();
    EXPECT_TRUE(control.IsEnabled());

    control.SetFrame(10, 20, 100, 30);
    clFrame frame;
    control.GetFrame(frame);
    EXPECT_EQ(frame, clFrame(10, 20, 100, 30));
    control.SetPosition(5, 6);
    control.SetSize(70, 25);
    clRect rect;
    control.GetFrame(rect);
    // The rectangle holds edges, not sizes: right is 5 + 70 = 75 and bottom is 6 + 25 = 31.
    // QRect::right() would give one less.
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.right, 75);
    EXPECT_EQ(rect.bottom, 31);

    {
        clControl second(Child<QPushButton>("other"));
    } // a wrapper going away leaves its control in the window
    ASSERT_NE(Child<QPushButton>("other"), nullptr);
    // Unlike the end of a wrapper's life, Destroy removes the widget at once, and the wrapper
    // forgets it: the width afterwards is 0, as for an unbound control.
    control.Destroy();
    EXPECT_EQ(Child<QPushButton>("other"), nullptr);
    EXPECT_EQ(control.GetWidth(), 0);
}

TEST_F(ControlsTest, CheckBoxReadsOnlyTheCheckedStateAsChecked)
{
    clCheckBox box(Child<QCheckBox>("check"));
    box.SetCheck(true);
    EXPECT_TRUE(box.GetCheck());
    box.Uncheck();
    EXPECT_FALSE(box.GetCheck());
    // The third state a check box can have; the wrapper folds it into false. The click further
    // down moves the box on from partial to checked.
    Child<QCheckBox>("check")->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(box.GetCheck());
    box.SetTitle("Sound");
    EXPECT_EQ(Child<QCheckBox>("check")->text(), "Sound");
    uitest::Click(Child<QCheckBox>("check"));
    EXPECT_TRUE(box.GetCheck());
}

TEST_F(ControlsTest, EditBoxCopiesTextIntoTheBufferCutAndTerminated)
{
    clEditBox edit(Child<QLineEdit>("name"));
    char buffer[64];
    EXPECT_TRUE(edit.GetText(buffer, sizeof buffer)); // an empty field is a text too
    EXPECT_STREQ(buffer, "");
    // Seventy characters into 64 bytes leave 63 and the terminator. A cut text still counts as
    // success, so the return value does not tell a caller that something is missing.
    edit.SetText(std::string(70, 'a').c_str());
    ASSERT_TRUE(edit.GetText(buffer, sizeof buffer));
    EXPECT_EQ(std::strlen(buffer), 63u);
    EXPECT_FALSE(edit.GetText(nullptr, 64));
    EXPECT_FALSE(edit.GetText(buffer, 0));

    // A character cut in two at the end of the buffer is left out whole.
    edit.SetText("ab\xc3\xa9");
    char small[4];
    ASSERT_TRUE(edit.GetText(small, sizeof small));
    EXPECT_STREQ(small, "ab");

    edit.SetText("kept");
    // Neither a null pointer nor bytes that are not valid UTF-8 change the field. The text box
    // differs: there invalid bytes clear the text.
    edit.SetText(nullptr);
    edit.SetText("\xff\xfe");
    EXPECT_EQ(edit.GetString(), "kept");
    edit.SetLimit(2); // never cuts what is in the field
    EXPECT_EQ(edit.GetString(), "kept");
    edit.Clear();
    EXPECT_EQ(edit.GetString(), "");
}

TEST_F(ControlsTest, EditBoxReadsIntegersAsATextFieldDoes)
{
    clEditBox edit(Child<QLineEdit>("name"));
    // Leading spaces are skipped and reading stops at the first character that does not fit, so
    // "3.9" gives 3. Text without a number gives 0, and numbers out of range stop at the limits of
    // int. GetInt returns true for all of these, so 0 alone does not prove that a number was
    // typed.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42},
                 {"  42abc", 42},
                 {"abc", 0},
                 {"", 0},
                 {"-7", -7},
                 {"+5", 5},
                 {"3.9", 3},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases) {
        edit.SetText(c.text);
        // No case expects -1, so a GetInt that left the output alone would fail.
        int value = -1;
        ASSERT_TRUE(edit.GetInt(value));
        EXPECT_EQ(value, c.value) << c.text;
    }
    edit.SetInt(-12);
    EXPECT_EQ(edit.GetString(), "-12");

    edit.SetNumeric();
    edit.Clear();
    Child<QLineEdit>("name")->setFocus();
    // The numeric filter works key by key: the "a" is dropped, and the "2" after it still goes in.
    uitest::KeyClicks(Child<QLineEdit>("name"), "1a2");
    EXPECT_EQ(edit.GetString(), "12");
}

TEST_F(ControlsTest, ButtonTitleBorderAndRunTimeButtonSendingItsAction)
{
    clButton button(Child<QPushButton>("other"));
    button.SetTitle("Deal");
    EXPECT_EQ(Child<QPushButton>("other")->text(), "Deal");
    button.SetBordered(false);
    EXPECT_TRUE(Child<QPushButton>("other")->isFlat());
    button.SetImage(nullptr);
    EXPECT_TRUE(Child<QPushButton>("other")->icon().isNull());

    // Stands in for the application delegate and records what the button sends: the action name,
    // the sender and how often.
    struct Target : clActionTarget {
        std::string action;
        QObject* sender = nullptr;
        int count = 0;
        bool Perform(const char* name, QObject* from) override
        {
            action = name;
            sender = from;
            ++count;
            return true;
        }
    } target;
    // The button made below finds its target through this global. It points at a local object, so
    // it is cleared again right after the click.
    gAppDelegate = &target;
    clWindow owner(window.get());
    clButton made;
    // A missing title or a missing action is refused. The same wrapper can still make its button
    // afterwards.
    EXPECT_FALSE(made.Create(nullptr, clFrame(0, 0, 50, 20), owner, "Undo:"));
    EXPECT_FALSE(made.Create("Undo", clFrame(0, 0, 50, 20), owner, nullptr));
    ASSERT_TRUE(made.Create("Undo", clFrame(4, 5, 50, 20), owner, "Undo:"));
    EXPECT_EQ(made.GetButton()->parentWidget(), window.get());
    EXPECT_EQ(made.GetButton()->geometry(), QRect(4, 5, 50, 20));
    uitest::Click(made.GetButton());
    gAppDelegate = nullptr;
    EXPECT_EQ(target.count, 1);
    EXPECT_EQ(target.action, "Undo:");
    EXPECT_EQ(target.sender, made.GetButton());
}

TEST_F(ControlsTest, ComboBoxReplacesSameTitlesAndChecksIndexes)
{
    // The window is the parent and deletes the combo box; the wrapper just refers to it.
    auto* combo = new QComboBox(window.get());
    clComboBox box(combo);
    int index = -1;
    EXPECT_TRUE(box.AddItem("A", &index));
    EXPECT_TRUE(box.AddItem("B"));
    // The old "A" is taken out before the new one goes in, so the list is B, A: still two items,
    // with "A" now at index 1. An index kept from before such a call may point at another item.
    EXPECT_TRUE(box.AddItem("A", &index)); // moves to the end
    EXPECT_EQ(box.GetCount(), 2);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(box.RemoveItem(5));
    EXPECT_FALSE(box.SelectItem(-1));
    EXPECT_TRUE(box.SelectItem("A"));
    char text[8];
    ASSERT_TRUE(box.GetText(text, sizeof text));
    EXPECT_STREQ(text, "A");
    EXPECT_FALSE(box.RemoveItem("missing"));
}

TEST_F(ControlsTest, SliderAndStepperKeepTheirRangeAndClampPositions)
{
    clSlider slider(Child<QSlider>("slider"));
    clStepper stepper(Child<QSpinBox>("stepper"));
    int sliderMoved = 0;
    // Connected before the ranges are set, so the count also covers any signal that SetRange would
    // let out.
    QObject::connect(Child<QSlider>("slider"), &QSlider::valueChanged, [&] { ++sliderMoved; });
    slider.SetRange(0, 10);
    stepper.SetRange(0, 10);
    slider.SetRange(10, 5); // refused: the old range stays
    stepper.SetRange(10.0, 5.0);
    EXPECT_EQ(Child<QSlider>("slider")->maximum(), 10);
    EXPECT_EQ(Child<QSpinBox>("stepper")->maximum(), 10);
    // Positions outside the range are clamped to its ends, and fractions go to the nearest whole
    // number: -3 gives 0, 99 gives 10 and 6.6 gives 7.
    const struct {
        double set;
        int got;
    } cases[] = {{-3, 0}, {99, 10}, {4, 4}, {6.6, 7}};
    for (const auto& c : cases) {
        slider.SetPos(c.set);
        stepper.SetPos(c.set);
        EXPECT_EQ(slider.GetIntPos(), c.got) << c.set;
        EXPECT_EQ(stepper.GetIntPos(), c.got) << c.set;
    }
    EXPECT_EQ(sliderMoved, 0); // the program's changes send no action

    // The argument counts marks, not gaps: six marks over 0 to 10 leave five gaps of 10 / 5 = 2.
    slider.SetTickMarks(6, true);
    EXPECT_EQ(Child<QSlider>("slider")->tickInterval(), 2);
    slider.ClearTickMarks();
    EXPECT_EQ(Child<QSlider>("slider")->tickPosition(), QSlider::NoTicks);

    stepper.SetIncrement(2);
    // A zero or negative step is refused in both the whole-number and the floating-point form, so
    // the 2 set above stays.
    stepper.SetIncrement(0);
    stepper.SetIncrement(-1.0);
    stepper.SetIncrement(static_cast<int32_t>(0));
    EXPECT_EQ(stepper.GetIncrement(), 2.0);
    stepper.SetIncrement(1);

    // Stepping up from the top: round with wrapping, stays without.
    auto* spin = Child<QSpinBox>("stepper");
    stepper.SetPos(10);
    stepper.SetValueWraps(true);
    spin->stepUp();
    EXPECT_EQ(stepper.GetIntPos(), 0);
    stepper.SetPos(10);
    stepper.ClearValueWraps();
    spin->stepUp();
    EXPECT_EQ(stepper.GetIntPos(), 10);
    stepper.ClearAutorepeat();
    EXPECT_FALSE(stepper.GetAutorepeat());
}

TEST_F(ControlsTest, StaticTextIsMadeAtRunTimeShownAndNotEditable)
{
    clStaticText text;
    // A missing parent or a null text makes no label, and the same wrapper can be used again for
    // the call that succeeds.
    EXPECT_FALSE(text.Create(nullptr, clFrame(0, 0, 10, 10), "x"));
    EXPECT_FALSE(
        text.Create(window.get(), clFrame(0, 0, 10, 10), static_cast<const char*>(nullptr)));
    ASSERT_TRUE(text.Create(window.get(), clFrame(3, 4, 10, 10), "00:00.0"));
    QLabel* label = text.GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), window.get());
    // Qt creates widgets hidden, so Create has to show the label itself.
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
    // The frame given to Create was 10 wide; fitting replaces that width with the one the text
    // asks for.
    text.SizeToFit();
    EXPECT_EQ(label->width(), label->sizeHint().width());
    text.SetText("Moves: 3");
    EXPECT_EQ(label->text(), "Moves: 3");

    clStaticText bound;
    EXPECT_TRUE(bound.Initialize(window.get(), "label"));
    bound.SetText("Score");
    EXPECT_EQ(Child<QLabel>("label")->text(), "Score");
}

TEST_F(ControlsTest, TextBoxAppendsRightAfterTheTextAndClearsOnBadText)
{
    clTextBox box;
    ASSERT_TRUE(box.Initialize(window.get(), "report"));
    box.SetText("a");
    // Goes on in the same line, where QPlainTextEdit's own appendPlainText would begin a new
    // paragraph.
    box.AppendText("b");
    box.AppendText(static_cast<const char*>(nullptr));
    EXPECT_EQ(Child<QPlainTextEdit>("report")->toPlainText(), "ab");
    // A null C string leaves the text as it is, while invalid bytes and a null QString both empty
    // the box.
    box.SetText(static_cast<const char*>(nullptr));
    EXPECT_EQ(box.GetText(), "ab");
    box.SetText("\xff");
    EXPECT_EQ(box.GetText(), "");
    box.SetText("abc");
    box.SetText(QString());
    EXPECT_EQ(box.GetText(), "");
    box.SetText("report");
    char buffer[4];
    ASSERT_TRUE(box.GetText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "rep");
}

TEST_F(ControlsTest, TabControlAddsFindsSelectsAndLabelsTabs)
{
    // Declared before its wrapper, so the widget outlives it.
    QTabWidget tabsWidget;
    clTabControl tabs(&tabsWidget);
    EXPECT_EQ(tabs.GetSelected(), -1);
    // A position past the end appends. The next tab goes in at 0 and pushes this one to index 1.
    tabs.AddTab(99, "Graphics");
    tabs.AddTab(0, "General");
    EXPECT_EQ(tabs.GetCount(), 2);
    EXPECT_EQ(tabs.FindTab("General"), 0);
    EXPECT_EQ(tabs.FindTab("Graphics"), 1);
    EXPECT_EQ(tabs.FindTab(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(tabs.FindTab("Audio"), -1);
    tabs.SelectTab(1);
    tabs.SelectTab(2); // past the tabs: nothing
    EXPECT_EQ(tabs.GetSelected(), 1);
    tabs.SelectTabById("General");
    EXPECT_EQ(tabs.GetSelected(), 0);
    char label[4];
    ASSERT_TRUE(tabs.GetTabLabel(1, label, sizeof label));
    EXPECT_STREQ(label, "Gra");
    // The name given to AddTab starts as both label and identifier. Changing the label leaves the
    // identifier, so lookups keep working after a tab is renamed.
    tabs.SetTabLabel(1, "Cards");
    EXPECT_EQ(tabs.GetTabLabel(1), "Cards");
    EXPECT_EQ(tabs.FindTab("Graphics"), 1); // the identifier stays
    tabs.RemoveTab(0);
    EXPECT_EQ(tabs.GetCount(), 1);
    tabs.RemoveAllTabs();
    EXPECT_EQ(tabs.GetCount(), 0);
    EXPECT_EQ(tabs.GetSelected(), -1);
}

} // namespace
