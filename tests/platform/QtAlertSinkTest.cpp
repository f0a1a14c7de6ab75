/*
 * Checks the Qt alert sink with and without an application: without one an alert is recorded by
 * the default sink, with one it appears as a modal message box. Each case installs its own sink,
 * raises an alert through the ordinary functions and puts the previous sink back. The default sink
 * is shared by the process, so its list is cleared before it is examined.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "library/clError.h"
#include "platform/Alert.h"
#include "platform/ModalDepth.h"
#include "platform/qt/QtAlertSink.h"

namespace {

// Before the application exists. Another case of the same process may have made one that lives
// on, so the check runs in a fresh run of this program that holds only this case.
TEST(QtAlertSink, WithoutAnApplicationTheHeadlessSinkRecords)
{
    // The fast style merely forks, and the child would inherit an application made by an earlier
    // case.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child tells its result by its exit code, since a failed expectation inside it would not
    // reach the parent.
    EXPECT_EXIT(
        {
            bool recorded = QCoreApplication::instance() == nullptr;
            platform::QtAlertSink sink;
            platform::AlertSink* previous = platform::SetAlertSink(&sink);
            platform::DefaultAlertSink().Clear();
            recorded = recorded && !platform::QtAlertSink::CanShow();
            ErrorMessage("before the application");
            platform::SetAlertSink(previous);
            const auto& alerts = platform::DefaultAlertSink().Alerts();
            recorded = recorded && alerts.size() == 1u &&
                       alerts[0].informative == "before the application";
            std::_Exit(recorded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(QtAlertSink, ShowsAModalMessageBoxInTheApplication)
{
    // QApplication keeps a reference to argc and uses argv, so both are declared outside the block
    // and outlive it.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    platform::DefaultAlertSink().Clear();
    {
        QApplication application(argc, argv);
        platform::QtAlertSink sink;
        platform::AlertSink* previous = platform::SetAlertSink(&sink);
        QString shownText, shownInformative;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        int depthWhileShown = 0;
        // Queued before the alert because AlertMessage blocks until the box is closed. The timer
        // fires in the box's own event loop, reads the box and accepts it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            shownInformative = box->informativeText();
            shownIcon = box->icon();
            depthWhileShown = platform::ModalDepth::Get();
            box->accept();
        });
        EXPECT_EQ(AlertMessage("Title \xC3\xA9", "Text"), platform::kAlertFirstButton);
        EXPECT_EQ(shownText, QString::fromUtf8("Title \xC3\xA9"));
        EXPECT_EQ(shownInformative, "Text");
        EXPECT_EQ(shownIcon, QMessageBox::Warning);
        EXPECT_EQ(depthWhileShown, 1); // a modal run: the game clock stands still behind it
        EXPECT_EQ(platform::ModalDepth::Get(), 0);
        // Put back before the local sink is destroyed, or the global pointer would dangle.
        platform::SetAlertSink(previous);
    }
    // An alert shown in a box is not recorded by the default sink as well.
    EXPECT_TRUE(platform::DefaultAlertSink().Alerts().empty());
}

} // namespace
