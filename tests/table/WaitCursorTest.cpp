// Resampling a card set takes a moment: the pointer shows the wait cursor for as long as it
// runs, and only then.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/WaitCursor.h"
#include "platform/qt/QtWaitCursor.h"
#include "support/QtApplication.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "table/kovCardSymbols.h"

namespace {

// The toolkit's wait cursor, noting the application's override cursor while each hold is open.
class WatchedWaitCursor : public platform::qt::QtWaitCursor {
public:
    // The base class call comes first, because the override cursor is read straight after it and
    // has to be the one this hold has just set.
    void Show() override
    {
        QtWaitCursor::Show();
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // A hold that leaves no override cursor is noted as BlankCursor, which can't pass for
        // WaitCursor in the final comparison, so the failure stays visible and no null pointer is
        // read.
        shapes.push_back(cursor != nullptr ? cursor->shape() : Qt::BlankCursor);
    }
    std::vector<Qt::CursorShape> shapes;
};

TEST(WaitCursor, HeldWhileEachSetIsResampled)
{
    testsupport::EnsureApplication();
    WatchedWaitCursor cursor;
    // The watched cursor lives on this test's stack, so the earlier one is kept and put back at
    // the end.
    platform::WaitCursor* previous = platform::SetWaitCursor(&cursor);
    const QCursor* before = QGuiApplication::overrideCursor();
    const Qt::CursorShape shapeBefore = before != nullptr ? before->shape() : Qt::BlankCursor;

    const std::string path = platform::ResourceFolder() + "/quorvel.cards";
    kovCardSet faces;
    kovCardBacks backs;
    kovCardSymbols symbols;
    ASSERT_TRUE(faces.Load(path.c_str(), 4));
    ASSERT_TRUE(backs.Load(path.c_str(), 4));
    ASSERT_TRUE(symbols.Load(path.c_str(), 4));
    EXPECT_TRUE(cursor.shapes.empty()) << "loading a set at its own size is quick";
    EXPECT_TRUE(faces.Scale(60, 80));
    EXPECT_TRUE(backs.Scale(60, 80));
    EXPECT_TRUE(symbols.Scale(60, 80));
    EXPECT_FALSE(faces.Scale(1, 80)) << "a refused size holds nothing";

    // The three accepted Scale calls leave one entry apiece. A fourth entry would mean that
    // loading or the refused width of 1 had also opened a hold.
    EXPECT_EQ(cursor.shapes, std::vector<Qt::CursorShape>(3, Qt::WaitCursor));
    const QCursor* after = QGuiApplication::overrideCursor();
    EXPECT_EQ(after != nullptr ? after->shape() : Qt::BlankCursor, shapeBefore)
        << "the pointer comes back as it was";
    platform::SetWaitCursor(previous);
}

} // namespace
