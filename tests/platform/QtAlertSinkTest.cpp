#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "library/clError.h"
#include "platform/Alert.h"
#include "platform/ModalDepth.h"
#include "platform/qt/QtAlertSink.h"

namespace {

TEST(QtAlertSink, WithoutAnApplicationTheHeadlessSinkRecords)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    platform::QtAlertSink sink;
    platform::AlertSink* previous = platform::SetAlertSink(&sink);
    platform::DefaultAlertSink().Clear();
    EXPECT_FALSE(platform::QtAlertSink::CanShow());
    ErrorMessage("before the application");
    platform::SetAlertSink(previous);
    ASSERT_EQ(platform::DefaultAlertSink().Alerts().size(), 1u);
    EXPECT_EQ(platform::DefaultAlertSink().Alerts()[0].informative, "before the application");
}

TEST(QtAlertSink, ShowsAModalMessageBoxInTheApplication)
{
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
        platform::SetAlertSink(previous);
    }
    EXPECT_TRUE(platform::DefaultAlertSink().Alerts().empty());
}

} // namespace
