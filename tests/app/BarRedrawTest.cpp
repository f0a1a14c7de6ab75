// What the play window's toolbar and status bar redraw while a game is played, in the real
// program offscreen: a step of play (a move with its automatic move, an undo, a redo) repaints
// no bar item whose state it leaves as it was, and an item whose state changes repaints itself
// and nothing else of its bar. On an X display every repaint is a round trip to the server.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "catalogue/kovOptions.h"
#include "catalogue/view/kovGameList.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clFrame.h"
#include "library/ui/clTickerView.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

#include "support/AppFirstStart.h"
#include "support/QtApplication.h"
#include "support/StackedTable.h"

namespace {

// The paint events of the widgets below the watched roots, with the area each one covered.
class PaintLog : public QObject {
public:
    PaintLog(QWidget* toolBar, QWidget* statusArea) : roots{toolBar, statusArea}
    {
        qApp->installEventFilter(this);
    }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    PaintLog(const PaintLog&) = delete;
    PaintLog& operator=(const PaintLog&) = delete;

    void Clear()
    {
        counts.clear();
        areas.clear();
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (Watches(widget)) {
                ++counts[widget];
                areas[widget] += static_cast<QPaintEvent*>(event)->region();
            }
        }
        return false;
    }

    bool Watches(const QWidget* widget) const
    {
        for (const QPointer<QWidget>& root : roots) {
            if (root != nullptr && (widget == root || root->isAncestorOf(widget)))
                return true;
        }
        return false;
    }

    int PaintsBelow(const QWidget* root) const
    {
        int total = 0;
        for (const auto& [widget, count] : counts) {
            if (widget == root || root->isAncestorOf(widget))
                total += count;
        }
        return total;
    }

    int Total() const
    {
        int total = 0;
        for (const auto& [widget, count] : counts)
            total += count;
        return total;
    }

    const QPointer<QWidget> roots[2];
    std::map<QWidget*, int> counts;
    std::map<QWidget*, QRegion> areas;
};

// What a bar's widget shows: an item's state, a field's text; a widget that shows neither is
// described by its place alone.
QString Shown(const QWidget* widget)
{
    QString shown = QString::number(widget->isVisible()) + QString::number(widget->isEnabled()) +
                    QStringLiteral("%1,%2 %3x%4")
                        .arg(widget->x())
                        .arg(widget->y())
                        .arg(widget->width())
                        .arg(widget->height());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        shown += QStringLiteral(" text ") + label->text();
    if (const auto* clock = qobject_cast<const clTickerView*>(widget))
        shown += QStringLiteral(" text ") + clock->text();
    if (const auto* button = qobject_cast<const QToolButton*>(widget)) {
        shown += QStringLiteral(" item ") + button->text() + QStringLiteral(" icon ") +
                 QString::number(button->icon().cacheKey());
    }
    return shown;
}

std::string Name(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QToolButton*>(widget))
        name += QStringLiteral(" \"") + button->text() + QStringLiteral("\"");
    else if (!widget->objectName().isEmpty())
        name += QStringLiteral(" ") + widget->objectName();
    return name.toStdString();
}

class BarRedraw : public testsupport::FirstStart {
protected:
    void SetUp() override { FirstStart::SetUp(); }

    void TearDown() override
    {
        log.reset();
        if (replacedDisplay != nullptr)
            kovTimer::SetDisplay(replacedDisplay);
        FirstStart::TearDown();
    }

    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }
    kovPile* Column(int32_t i) const { return Game()->PileAt(kovLocation::kStore, i); }
    kovPile* Cell(int32_t i) const { return Game()->PileAt(kovLocation::kReserve, i); }
    kovPile* Foundation(int32_t i) const { return Game()->PileAt(kovLocation::kFoundation, i); }
    QMainWindow* PlayWindow() const { return delegate->screen; }
    QToolBar* ToolBar() const { return gInterface.GetGameToolBar().GetToolBar(); }
    QStatusBar* StatusArea() const { return PlayWindow()->statusBar(); }

    QToolButton* Button(const char* suffix) const
    {
        QAction* item = gInterface.GetGameToolBar().FindSuffix(suffix);
        return item != nullptr ? qobject_cast<QToolButton*>(ToolBar()->widgetForAction(item))
                               : nullptr;
    }

    // FreeCell on a prepared table: the five of hearts covers the ace of spades in the first
    // column, the other aces lie at the bottom of the next three, and every other column ends in
    // its highest cards, so that only the ace of spades ever goes up by itself.
    void StartFreeCell()
    {
        ASSERT_NO_FATAL_FAILURE(Start("Painter"));
        // The clock's tenths would change the time field during any step: silenced once the
        // interface has installed itself as the clock's display.
        replacedDisplay = kovTimer::SetDisplay(&silentClock);
        ASSERT_NE(List(), nullptr);
        ASSERT_TRUE(List()->PlayGame("FreeCell"));
        ASSERT_NE(Game(), nullptr);
        gOptions.autoplay = true;
        testsupport::Table table(*Game());
        table.Put(Column(0), "AS 5H");
        std::vector<std::string> columns = {"AH ", "AD ", "AC ", "", "", "", ""};
        size_t next = 0;
        for (const char rank : std::string("23456789TJQK")) {
            for (const char suit : std::string("CDHS")) {
                if (rank == '5' && suit == 'H')
                    continue;
                columns[next++ % columns.size()] += std::string{rank, suit, ' '};
            }
        }
        for (size_t c = 0; c < columns.size(); ++c)
            table.Put(Column(static_cast<int32_t>(1 + c)), columns[c]);
        Game()->Refresh();
        PlayWindow()->show();
        Settle();
    }

    // Every posted repaint delivered.
    static void Settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
    }

    void Drag(kovPile* from, kovPile* to) { testsupport::DragTopCard(*delegate, from, to); }

    void Perform(const char* command) { delegate->Perform(command, delegate->screen); }

    // What every widget of the two bars shows.
    std::map<QWidget*, QString> BarState() const
    {
        std::map<QWidget*, QString> state;
        for (QWidget* root :
             {static_cast<QWidget*>(ToolBar()), static_cast<QWidget*>(StatusArea())}) {
            state[root] = Shown(root);
            for (QWidget* widget : root->findChildren<QWidget*>())
                state[widget] = Shown(widget);
        }
        return state;
    }

    // Runs the step and settles; then every paint of the bars must lie on a widget whose state
    // the step changed. The widgets that changed come back.
    std::vector<QWidget*> ExpectPaintsOnlyWhereChanged(const char* step,
                                                       const std::function<void()>& run)
    {
        Settle();
        const std::map<QWidget*, QString> before = BarState();
        log->Clear();
        run();
        Settle();
        const std::map<QWidget*, QString> after = BarState();
        std::vector<QWidget*> changed;
        for (const auto& [widget, shown] : after) {
            const auto was = before.find(widget);
            if (was == before.end() || was->second != shown)
                changed.push_back(widget);
        }
        for (const auto& [widget, count] : log->counts) {
            // What a changed widget covers, in the painted widget's coordinates.
            QRegion allowed;
            for (QWidget* other : changed) {
                if (other == widget || other->isAncestorOf(widget))
                    allowed += widget->rect();
                else if (widget->isAncestorOf(other))
                    allowed += QRect(other->mapTo(widget, QPoint(0, 0)), other->size());
            }
            EXPECT_TRUE((log->areas[widget] - allowed).isEmpty())
                << step << ": " << Name(widget) << " painted " << count
                << " times though nothing it shows changed";
        }
        std::printf("[ paints ] %-24s %3d paint events on the bars\n", step, log->Total());
        for (const auto& [widget, count] : log->counts)
            std::printf("[ paints ]     %3d %s\n", count, Name(widget).c_str());
        return changed;
    }

    kovSilentTimerDisplay silentClock;
    kovTimerDisplay* replacedDisplay = nullptr;
    std::unique_ptr<PaintLog> log;
};

TEST_F(BarRedraw, StepsOfPlayThatChangeNoBarItemRepaintNone)
{
    ASSERT_NO_FATAL_FAILURE(StartFreeCell());
    ASSERT_NE(ToolBar(), nullptr);
    ASSERT_TRUE(ToolBar()->isVisible());
    ASSERT_NE(Button(".undo"), nullptr);
    log = std::make_unique<PaintLog>(ToolBar(), StatusArea());

    // Two moves into the cells: from here on undo is on and redo off.
    Drag(Column(1), Cell(0));
    Drag(Column(2), Cell(1));
    ASSERT_EQ(Game()->GetMoves()->GetCount(), 2u);

    // The five of hearts into a cell frees the ace, which goes up by itself: the score is the
    // one thing the bars show that changes.
    ExpectPaintsOnlyWhereChanged("move with autoplay", [&] { Drag(Column(0), Cell(2)); });
    EXPECT_EQ(Foundation(0)->GetCount() + Foundation(1)->GetCount() + Foundation(2)->GetCount() +
                  Foundation(3)->GetCount(),
              1u)
        << "the ace of spades goes up by itself";
    EXPECT_EQ(log->PaintsBelow(ToolBar()), 0) << "no toolbar item changed";

    // Back to the two moves with redo on; an undo and a redo there change nothing shown.
    while (Game()->GetMoves()->GetCursor() > 2)
        Perform("Undo:");
    ASSERT_TRUE(gInterface.GetGameToolBar().IsItemEnabled(".redo"));
    for (const char* command : {"Undo:", "Redo:"}) {
        const std::vector<QWidget*> changed =
            ExpectPaintsOnlyWhereChanged(command, [&] { Perform(command); });
        EXPECT_TRUE(changed.empty()) << command;
        EXPECT_EQ(log->Total(), 0) << command;
    }
    EXPECT_EQ(Game()->GetMoves()->GetCursor(), 2u);
}

TEST_F(BarRedraw, AnItemThatChangesRepaintsItselfAndNothingElseOfItsBar)
{
    ASSERT_NO_FATAL_FAILURE(StartFreeCell());
    log = std::make_unique<PaintLog>(ToolBar(), StatusArea());
    Drag(Column(1), Cell(0));
    ASSERT_TRUE(gInterface.GetGameToolBar().IsItemEnabled(".undo"));

    const std::vector<QWidget*> changed =
        ExpectPaintsOnlyWhereChanged("last undo", [&] { Perform("Undo:"); });
    EXPECT_FALSE(gInterface.GetGameToolBar().IsItemEnabled(".undo"));
    EXPECT_GT(log->counts[Button(".undo")], 0) << "the undo item shows that it is off";
    EXPECT_GT(log->counts[Button(".redo")], 0) << "the redo item shows that it is on";
    EXPECT_NE(std::find(changed.begin(), changed.end(), Button(".undo")), changed.end());
}

} // namespace
