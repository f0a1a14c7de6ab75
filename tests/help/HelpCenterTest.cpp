// The help centre: each button opens its web page, help topic or support mail; the check box
// is on and cannot be changed; Play ends the window accepted.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>

#include "app/kovHelpCenter.h"
#include "platform/Alert.h"
#include "platform/ModalResponder.h"
#include "platform/WebBrowser.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/WindowResource.h"
#include "support/TempFolder.h"
#include "ui/UiFixture.h"

namespace {

using platform::ModalResponder;

class HelpCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        ModalResponder::Install();
    }
    void TearDown() override
    {
        ModalResponder::Uninstall();
        // The help buttons reach the shared viewer, so it is shut down here rather than carried
        // into the next test.
        platform::qt::HelpViewer::Shutdown();
    }

    // Runs the help centre; press (given the dialog) stands for the player's clicks before the
    // answer ends the run.
    static bool Run(bool accept, std::function<void(kovHelpCenter&)> press = {})
    {
        // The answer is queued before Show, which returns only once the run has ended. The
        // callback receives the dialog as an untyped pointer to its clDialog base, so it is cast
        // to that base first and only then down to kovHelpCenter; a direct cast would skip any
        // pointer adjustment between the two.
        ModalResponder::PushDialog(accept, [press](void* object) {
            if (press)
                press(*static_cast<kovHelpCenter*>(static_cast<clDialog*>(object)));
        });
        kovHelpCenter helpCenter;
        return helpCenter.Show();
    }

    // Looks the button up by its object name in the window and gives null when there is none.
    static QAbstractButton* Button(kovHelpCenter& dialog, const char* name)
    {
        return dialog.GetWindow()->findChild<QAbstractButton*>(name);
    }
};

std::string Page(const char* name) { return platform::WebPageAddress(name); }

TEST_F(HelpCenterTest, EachButtonOpensItsPageTopicOrMail)
{
    const struct {
        const char* button;
        std::string address; // empty: a help topic
        const char* anchor;  // the help topic, when the button opens one
    } cases[] = {
        {"logo", "https://larkspire.example.org/logo.html?from=larkspire", nullptr},
        {"website", Page("index"), nullptr},
        {"cardsets", Page("cardsets"), nullptr},
        {"email", Page("contact"), nullptr},
        {"contact", Page("contact"), nullptr},
        {"download", "https://larkspire.example.org/latest320M.html?from=larkspire", nullptr},
        {"newsletter", Page("newsletter"), nullptr},
        {"support", "mailto:support@larkspire.example.org", nullptr},
        {"help", "", "contents"},
        {"rules", "", "games"},
        {"features", "", "introduction"},
        {"mail", "", "mail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new recorder for each case, so the list compared below holds only this button's
        // addresses.
        platform::ScopedWebBrowser browser;
        // The last anchor outlives a single run, so a web button is checked by the anchor staying
        // as it was, not by its being empty.
        const std::string anchorBefore = platform::qt::HelpViewer::LastAnchor();
        bool found = false, stillOpen = false;
        EXPECT_TRUE(Run(true, [&](kovHelpCenter& dialog) {
            QAbstractButton* button = Button(dialog, c.button);
            found = button != nullptr;
            if (button != nullptr)
                button->click();
            // The controller is still set while the window is open, so this records that the click
            // did not end the dialog.
            stillOpen = dialog.GetController() != nullptr;
        }));
        // Checked out here because a fatal assertion inside the callback would leave only the
        // callback, not the test.
        ASSERT_TRUE(found);
        EXPECT_TRUE(stillOpen);
        if (c.anchor == nullptr) {
            EXPECT_EQ(browser.Addresses(), std::vector<std::string>{c.address});
            EXPECT_EQ(platform::qt::HelpViewer::LastAnchor(), anchorBefore);
        } else {
            EXPECT_TRUE(browser.Addresses().empty());
            EXPECT_EQ(platform::qt::HelpViewer::LastAnchor(), c.anchor);
        }
    }
}

TEST_F(HelpCenterTest, WithoutABrowserTheWebButtonsGiveTheirAddress)
{
    const struct {
        const char* button;
        std::string address;
    } cases[] = {
        {"website", Page("index")},
        {"cardsets", Page("cardsets")},
        {"email", Page("contact")},
        {"support", "support@larkspire.example.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // No browser recorder is set up in this test, so each click has to end in exactly one
        // alert whose informative text contains the address; for support that is the bare mail
        // address, without "mailto:".
        platform::ScopedAlertSink alerts;
        Run(true, [&](kovHelpCenter& dialog) { Button(dialog, c.button)->click(); });
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_NE(alerts.Alerts()[0].informative.find(c.address), std::string::npos)
            << alerts.Alerts()[0].informative;
    }
}

TEST_F(HelpCenterTest, PlayAcceptsAndTheCloseBoxDoesNot)
{
    bool closedByPlay = false;
    // The queued answer is a refusal, so a true result can only come from the click on Play, which
    // has already accepted and closed the window when the answer's turn comes.
    EXPECT_TRUE(Run(false, [&](kovHelpCenter& dialog) {
        Button(dialog, "play")->click();
        closedByPlay = dialog.IsAccepted() && dialog.GetController() == nullptr;
    }));
    EXPECT_TRUE(closedByPlay);
    // Declined: the window was closed without Play.
    EXPECT_FALSE(Run(false));
}

TEST_F(HelpCenterTest, TheCheckBoxIsOnCannotBeChangedAndReadsInBlack)
{
    Run(true, [](kovHelpCenter& dialog) {
        auto* box = qobject_cast<QCheckBox*>(dialog.check.GetView());
        // On failure this leaves only the callback, which is enough to keep the lines below from
        // using a null box.
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
        // The box is disabled, so its text colour is read from the palette's disabled group.
        EXPECT_EQ(box->palette().color(QPalette::Disabled, box->foregroundRole()),
                  QColor(Qt::black));
        // A click on the disabled box must leave it checked.
        uitest::Click(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(dialog.play.IsBound());
    });
}

TEST_F(HelpCenterTest, WithoutItsWindowNothingRuns)
{
    testsupport::TempFolder empty;
    // The folder is empty, so the dialog finds no window description and Show has to fail before
    // any modal run begins.
    platform::qt::SetWindowResourceFolder(empty.Path().c_str());
    kovHelpCenter helpCenter;
    EXPECT_FALSE(helpCenter.Show());
    // The folder setting is global, so it is reset for the tests that follow.
    platform::qt::SetWindowResourceFolder(nullptr);
    EXPECT_TRUE(ModalResponder::Runs().empty());
    EXPECT_EQ(helpCenter.controller, nullptr);
}

} // namespace
