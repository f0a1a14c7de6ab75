// What a new deal paints on the play window's field, in the real program offscreen: the table
// dealt reaches the window in one paint of the whole field, and no card of it is painted again
// once the deal has settled (on an X display a second paint of every card's rectangle doubles
// the time until the table is settled).
#include <cstdint>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPaintEvent>
#include <QRegion>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovPlayField.h"
#include "catalogue/kovOptions.h"
#include "catalogue/view/kovGameList.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "platform/ModalResponder.h"

#include "support/AppFirstStart.h"
#include "support/QtApplication.h"

namespace {

// The paints of one widget and the area they covered.
class FieldPaints : public QObject {
public:
    explicit FieldPaints(QWidget* field) : field(field) { field->installEventFilter(this); }
    ~FieldPaints() override { field->removeEventFilter(this); }
    FieldPaints(const FieldPaints&) = delete;
    FieldPaints& operator=(const FieldPaints&) = delete;

    void Clear()
    {
        paints = 0;
        area = QRegion();
    }

    int paints = 0;
    QRegion area;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            area += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget* field;
};

class DealPaint : public testsupport::FirstStart {
protected:
    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }

    // The event loop for a while: every frame, posted update and timer the deal left has run.
    static void RunFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents();
        }
    }
};

TEST_F(DealPaint, ANewDealPaintsTheWholeFieldOnce)
{
    ASSERT_NO_FATAL_FAILURE(Start("Dealer"));
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(List()->PlayGame("Klondike"));
    ASSERT_NE(Game(), nullptr);
    gOptions.confirm = false;
    // The deal alone: no card of it played to a foundation by itself afterwards, which is a move
    // of its own.
    gOptions.autoplay = false;
    kovPlayField* field = delegate->screen->GetField();
    ASSERT_NE(field, nullptr);
    RunFor(300);
    FieldPaints log(field);
    // The command as the menu and its key give it, and the deal the game's own rules start.
    for (const char* command : {"New:", "New:", "Restart:"}) {
        SCOPED_TRACE(command);
        log.Clear();
        ASSERT_TRUE(delegate->Perform(command, delegate->screen));
        RunFor(300);
        EXPECT_EQ(log.paints, 1);
        EXPECT_EQ(log.area, QRegion(field->rect()));
    }
}

} // namespace
