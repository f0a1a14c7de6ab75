// The play field: the player's presses, drags, releases, clicks and keys reach the running game
// through the field widget, and what the widget paints is the table after each of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QMainWindow>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clImage.h"
#include "platform/Folders.h"
#include "platform/TimerService.h"
#include "platform/qt/QtPlatformImage.h"
#include "support/AppHarness.h"
#include "support/QtApplication.h"
#include "support/RulesGame.h"
#include "table/kovAnimation.h"
#include "table/kovCardSet.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"

using testsupport::RulesGame;
using testsupport::WaitFor;

namespace {

constexpr uint32_t kTableau = RulesGame::kTableau;
constexpr uint32_t kFoundation = RulesGame::kFoundation;

// The edge timer's time, moved on by hand.
struct ManualTimers {
    ManualTimers() { platform::TimerService::Install(&service); }
    ~ManualTimers() { platform::TimerService::Install(nullptr); }
    platform::ManualTimerService service;
};

// The program's own card set at the 71 x 96 size, a field widget in the play window, and the
// rules test game dealt on it without animation.
class PlayField : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        savedFolder = here;
        // Card sets are found in the working folder.
        ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
        gOptions.SetCardSetName("quorvel.cards");
        gOptions.SetCardBacksName("quorvel.cards");
        gOptions.SetCardSymbolsName("quorvel.cards");
        gOptions.ScanCardSets();
        gOptions.minsize = gOptions.maxsize = 4;
        gOptions.forcevirtual = false;
        gOptions.animation = false;
        gOptions.dealanimation = false;
        gOptions.keyboard = true;

        field = new kovPlayField();
        playWindowWidget->setCentralWidget(field);
        gInterface.BindPlayField(field);
        playWindowWidget->resize(900, 720);
        playWindowWidget->show();
        QApplication::processEvents();
        ASSERT_TRUE(gDisplay.Initialize());
        LoadRecord(Definition());
        game = StartGame<RulesGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(gDisplay.GetCardWidth(), 71u);
        ASSERT_EQ(gDisplay.GetCardHeight(), 96u);
    }

    virtual std::string Definition() const { return testsupport::kRulesDefinition; }

    void TearDown() override
    {
        gInterface.BindPlayField(nullptr);
        AppHarness::TearDown();
        kovAnimation::Clear();
        ASSERT_EQ(chdir(savedFolder.c_str()), 0);
    }

    // Widget point of a field point.
    QPoint At(const clPoint& point) const
    {
        return QPoint(point.h - field->ScrollX(), point.v - field->ScrollY());
    }
    void Mouse(QEvent::Type type, const clPoint& point, Qt::MouseButton button,
               Qt::MouseButtons held)
    {
        const QPointF local(At(point));
        QMouseEvent event(type, local, field->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    }
    void Press(const clPoint& point, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, point, button, button);
    }
    void Release(const clPoint& point, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonRelease, point, button, Qt::NoButton);
    }
    // What the window system sends for a double click.
    void DoubleClick(const clPoint& point)
    {
        Press(point);
        Release(point);
        Mouse(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        Release(point);
    }
    void Key(int key, const char* text)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(field, &event);
    }
    // A pointer motion with the button held (or none).
    void Move(const clPoint& point, Qt::MouseButtons held)
    {
        Mouse(QEvent::MouseMove, point, Qt::NoButton, held);
    }

    // The frame once the steps queued on the timeline (a few milliseconds apart) have run.
    QImage Frame()
    {
        QElapsedTimer clock;
        clock.start();
        WaitFor([&clock] { return clock.elapsed() >= 40; });
        return field->Frame();
    }

    // Writes the frame as a PNG into the folder named by LARKSPIRE_SHOTS, or the test's own.
    void Shoot(const QImage& frame, const char* name)
    {
        const char* folder = std::getenv("LARKSPIRE_SHOTS");
        const std::string path =
            (folder != nullptr && *folder ? std::string(folder) : temp.Path()) + "/" + name +
            ".png";
        EXPECT_TRUE(frame.save(QString::fromStdString(path), "PNG")) << path;
    }

    // Whether the frame shows the face of the card with its top left at the field point: a
    // grid of its pixels against the face picture.
    bool ShowsFace(const QImage& frame, int32_t id, int x, int y)
    {
        const clImage* face = gDisplay.GetFaceSet()->GetImage(id);
        if (face == nullptr)
            return false;
        for (int fy = 4; fy < face->height - 4; fy += 9) {
            for (int fx = 4; fx < face->width - 4; fx += 9) {
                const uint8_t* p = face->PixelAddress(fx, fy);
                const QRgb shown =
                    frame.pixel(x - field->ScrollX() + fx, y - field->ScrollY() + fy);
                if (qRed(shown) != p[1] || qGreen(shown) != p[2] || qBlue(shown) != p[3])
                    return false;
            }
        }
        return true;
    }
    bool ShowsCard(const QImage& frame, const kovCard* card)
    {
        int32_t x = 0, y = 0;
        game->GetGraphics()->GetCardPosition(card, x, y);
        return ShowsFace(frame, card->id, x, y);
    }
    // Whether the frame shows the table background at the field point.
    bool ShowsBackground(const QImage& frame, int x, int y)
    {
        const QImage* table = platform::qt::ToQImage(gDisplay.GetFieldPicture().get());
        if (table == nullptr)
            return false;
        // A colour background is one column stretched across the field.
        const int column = table->width() == 1 ? 0 : x;
        return frame.pixel(x - field->ScrollX(), y - field->ScrollY()) == table->pixel(column, y);
    }

    kovPile* Pile(uint32_t kind, uint32_t index) const
    {
        return game->PileAt(kind, int32_t(index));
    }
    uint32_t Played() const { return game->GetMoves()->GetCount(); }

    std::string savedFolder;
    kovPlayField* field = nullptr;
    RulesGame* game = nullptr;
};

TEST_F(PlayField, DraggedCardFollowsThePointerAndLandsOnItsNewPile)
{
    const QImage dealt = Frame();
    Shoot(dealt, "dealt-table");
    kovCard* moved = Pile(kTableau, 0)->TopCard();
    ASSERT_TRUE(ShowsCard(dealt, moved)) << "the dealt table shows each pile's top card";
    int32_t fromX = 0, fromY = 0;
    game->GetGraphics()->GetCardPosition(moved, fromX, fromY);

    const clPoint target = game->PointOfCard(kTableau, 2, 3);
    Press(game->PointOfCard(kTableau, 0, 3));
    Move(clPoint(target.h - 20, target.v - 30), Qt::LeftButton);
    Move(target, Qt::LeftButton);
    const QImage dragging = Frame();
    Shoot(dragging, "drag-in-progress");
    ASSERT_TRUE(kovGraphics::IsDragImageShown());
    // The drag image hangs from the pointer by its hotspot; the card left its pile.
    const kovGraphics* view = game->GetGraphics();
    EXPECT_TRUE(ShowsFace(dragging, moved->id, target.h - int(view->hotspotX),
                          target.v - int(view->hotspotY)));
    EXPECT_TRUE(ShowsBackground(dragging, fromX + 30, fromY + 95));

    Release(target);
    ASSERT_EQ(Played(), 1u);
    EXPECT_EQ(Pile(kTableau, 0)->GetCount(), 3u);
    ASSERT_EQ(Pile(kTableau, 2)->TopCard()->id, moved->id);
    EXPECT_FALSE(kovGraphics::IsDragImageShown());
    const QImage after = Frame();
    Shoot(after, "after-move");
    EXPECT_TRUE(ShowsCard(after, Pile(kTableau, 2)->TopCard()));
    EXPECT_TRUE(ShowsCard(after, Pile(kTableau, 0)->TopCard())) << "the card below is uncovered";
    // Below the uncovered card the table shows where the moved card was.
    EXPECT_TRUE(ShowsBackground(after, fromX + 30, fromY + 95));
}

// The paints the window system asked of a widget: how many, and how many pixels in all.
class PaintLog : public QObject {
public:
    int paints = 0;
    int64_t pixels = 0;
    void Clear() { paints = 0, pixels = 0; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& area : static_cast<QPaintEvent*>(event)->region())
                pixels += int64_t(area.width()) * area.height();
        }
        return false;
    }
};

TEST_F(PlayField, EachMotionBringsAFrameThatPaintsOnlyWhereTheDraggedCardWasAndIs)
{
    // What the window shows: its pixels as the paints left them.
    const auto shown = [this] {
        const QPoint at = field->mapTo(field->window(), QPoint());
        return QGuiApplication::primaryScreen()
            ->grabWindow(field->window()->winId(), at.x(), at.y(), field->width(), field->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [this] { return field->Frame().convertToFormat(QImage::Format_RGB32); };
    ASSERT_TRUE(WaitFor([this] { return !field->IsTicking(); })) << "a dealt table sleeps";
    PaintLog log;
    field->installEventFilter(&log);
    const int64_t card = int64_t(gDisplay.GetCardWidth()) * gDisplay.GetCardHeight();

    clPoint at = game->PointOfCard(kTableau, 0, 3);
    Press(at);
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        at = clPoint(at.h + 13, at.v + 7);
        log.Clear();
        Move(at, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&log] { return log.paints > 0; }));
        QApplication::processEvents();
        // The first motion also takes the card off its pile.
        if (step > 0) {
            EXPECT_LE(log.pixels, 2 * card);
            EXPECT_FALSE(field->IsTicking()) << "the drag image follows without animating";
        }
        EXPECT_EQ(shown(), whole());
    }
    // After the drop the window shows the table as a whole frame does.
    Release(at);
    Frame();
    EXPECT_TRUE(WaitFor([this] { return !field->IsTicking(); }));
    QApplication::processEvents();
    EXPECT_EQ(shown(), whole());
    field->removeEventFilter(&log);
}

// The table shows no keyboard focus: the window gaining or losing the keyboard (a game's window
// shown and activated, a dialog opened over it) paints nothing of the field.
TEST_F(PlayField, TheKeyboardComingAndGoingPaintsNothingOfTheTable)
{
    ASSERT_TRUE(WaitFor([this] { return !field->IsTicking(); })) << "a dealt table sleeps";
    QApplication::processEvents();
    PaintLog log;
    field->installEventFilter(&log);
    for (const QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
        QFocusEvent event(type, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(field, &event);
    }
    QApplication::processEvents();
    EXPECT_EQ(log.paints, 0);
    field->removeEventFilter(&log);
}

// The same table dealt from two packs.
class TwoDeckPlayField : public PlayField {
protected:
    std::string Definition() const override
    {
        std::string body = testsupport::kRulesDefinition;
        body.replace(body.find("decks='1'"), 9, "decks='2'");
        return body;
    }
};

TEST_F(TwoDeckPlayField, DraggedRunLandsOnItsNewPile)
{
    ASSERT_EQ(game->GetDeck()->GetCount(), 104);
    // The two top cards of the second pile go onto the fourth.
    kovPile* from = Pile(kTableau, 1);
    const int32_t bottom = from->CardAt(2u)->id;
    const int32_t top = from->TopCard()->id;
    const clPoint target = game->PointOfCard(kTableau, 3, 3);
    Press(game->PointOfCard(kTableau, 1, 2));
    Move(target, Qt::LeftButton);
    Release(target);
    ASSERT_EQ(Played(), 1u);
    kovPile* to = Pile(kTableau, 3);
    ASSERT_EQ(to->GetCount(), 6u);
    EXPECT_EQ(to->CardAt(4u)->id, bottom);
    EXPECT_EQ(to->TopCard()->id, top);
    const QImage frame = Frame();
    EXPECT_TRUE(ShowsCard(frame, to->TopCard()));
    EXPECT_TRUE(ShowsCard(frame, from->TopCard()));
}

TEST_F(PlayField, RefusedDropPutsTheCardBack)
{
    // A foundation takes only an Ace.
    uint32_t pile = 0;
    while (pile < 3 && Pile(kTableau, pile)->TopCard()->IsAce())
        ++pile;
    kovPile* from = Pile(kTableau, pile);
    const std::string table = game->Table();
    const int32_t id = from->TopCard()->id;
    const clPoint foundation = game->PointOfBase(kFoundation, 1);
    Press(game->PointOfCard(kTableau, pile, 3));
    Move(foundation, Qt::LeftButton);
    Release(foundation);
    EXPECT_EQ(Played(), 0u);
    EXPECT_EQ(game->Table(), table);
    EXPECT_FALSE(kovGraphics::IsDragImageShown());
    const QImage frame = Frame();
    EXPECT_EQ(from->TopCard()->id, id);
    EXPECT_TRUE(ShowsCard(frame, from->TopCard())) << "the card is drawn on its pile again";
}

TEST_F(PlayField, RightClickMovesACardAndADoubleClickReachesThePageAsOneClick)
{
    kovPile* from = Pile(kTableau, 1);
    const int32_t id = from->TopCard()->id;
    Press(game->PointOfCard(kTableau, 1, 3), Qt::RightButton);
    ASSERT_EQ(Played(), 1u) << "a right press sends the card where it can go";
    EXPECT_EQ(from->GetCount(), 3u);
    const kovCard* card = game->CardWithId(id);
    EXPECT_TRUE(ShowsCard(Frame(), card));

    // A double click is one gesture: had its second press reached the page, the card the
    // first click uncovered would have moved too.
    DoubleClick(game->PointOfCard(kTableau, 3, 3));
    EXPECT_EQ(game->basicClicks, 1);
    // The next press after it is a click of its own again.
    Press(game->PointOfCard(kTableau, 3, 3));
    Release(game->PointOfCard(kTableau, 3, 3));
    EXPECT_EQ(game->basicClicks, 2);
}

TEST_F(PlayField, KeysPlayThePileShortcutsAndEscapePauses)
{
    const std::string table = game->Table();
    Key(Qt::Key_A, "a");
    ASSERT_EQ(Played(), 1u) << "key A plays from the first tableau pile";
    EXPECT_LT(Pile(kTableau, 0)->GetCount(), 4u);
    Key(Qt::Key_Backspace, "\b");
    EXPECT_EQ(game->Table(), table) << "backspace takes the move back";

    Key(Qt::Key_Escape, "\x1b");
    ASSERT_TRUE(game->IsPaused());
    const std::string paused = game->Table();
    Key(Qt::Key_B, "b");
    Press(game->PointOfCard(kTableau, 1, 3), Qt::RightButton);
    EXPECT_EQ(game->Table(), paused) << "a paused game takes no keys and no presses";
    Key(Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(game->IsPaused());
    // While the game list is the current page, Escape pauses nothing.
    gOptions.gameListActive = true;
    Key(Qt::Key_Escape, "\x1b");
    gOptions.gameListActive = false;
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(PlayField, PointerNearTheEdgeOfALargerFieldScrollsIt)
{
    ManualTimers timers;
    gOptions.autoscroll = true;
    // The layout at this card size (710 x 576) no longer fits.
    playWindowWidget->resize(520, 420);
    QApplication::processEvents();
    ASSERT_TRUE(gOptions.fieldScroll);
    ASSERT_GT(field->MaxScrollX(), 0);

    const int w = field->width();
    const int h = field->height();
    Move(clPoint(w - 16, h / 2), Qt::NoButton);
    EXPECT_FALSE(gInterface.IsScrollTimerRunning()) << "16 pixels from the edge is not near it";
    Move(clPoint(w - 15, h / 2), Qt::NoButton);
    EXPECT_TRUE(gInterface.IsScrollTimerRunning());
    Move(clPoint(w - 14, h / 2), Qt::NoButton);
    timers.service.Advance(0.02);
    EXPECT_EQ(field->ScrollX(), kovInterface::kEdgeScrollStep);
    EXPECT_EQ(field->ScrollY(), 0) << "one timer at a time, one step per arming";
    // The pointer leaving the window stops the scroll.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(field, &leave);
    EXPECT_FALSE(gInterface.IsScrollTimerRunning());
    timers.service.Advance(1.0);
    EXPECT_EQ(field->ScrollX(), kovInterface::kEdgeScrollStep);
    // The bottom edge scrolls down the same way.
    ASSERT_GT(field->MaxScrollY(), kovInterface::kEdgeScrollStep);
    Move(clPoint(field->ScrollX() + w / 2, h - 14), Qt::NoButton);
    timers.service.Advance(0.02);
    QApplication::sendEvent(field, &leave);
    EXPECT_EQ(field->ScrollY(), kovInterface::kEdgeScrollStep);
    EXPECT_EQ(field->ScrollX(), kovInterface::kEdgeScrollStep);
    // Scrolled as far down as the field goes: its bottom row of pixels is the window's last.
    field->ScrollTo(field->ScrollX(), field->MaxScrollY());
    EXPECT_EQ(field->ScrollY() + field->height(), gDisplay.GetFieldHeight());

    // Presses reach the page at field points: a right press on the shown card plays it.
    const int32_t id = Pile(kTableau, 3)->TopCard()->id;
    Press(game->PointOfCard(kTableau, 3, 3), Qt::RightButton);
    EXPECT_EQ(Played(), 1u);
    EXPECT_NE(Pile(kTableau, 3)->GetCount(), 4u);
    // Scrolled so that its new place is in the window, the window shows it there.
    int32_t cardX = 0, cardY = 0;
    game->GetGraphics()->GetCardPosition(game->CardWithId(id), cardX, cardY);
    field->ScrollTo(field->ScrollX(),
                    std::max(0, cardY + int(gDisplay.GetCardHeight()) - field->height()));
    EXPECT_TRUE(ShowsCard(Frame(), game->CardWithId(id)));

    // Without the option, or with a field that fits, nothing is armed.
    gOptions.autoscroll = false;
    Move(clPoint(field->ScrollX() + 2, field->ScrollY() + 2), Qt::NoButton);
    EXPECT_FALSE(gInterface.IsScrollTimerRunning());
    gOptions.autoscroll = true;
    playWindowWidget->resize(900, 720);
    QApplication::processEvents();
    ASSERT_FALSE(gOptions.fieldScroll);
    EXPECT_EQ(field->ScrollX(), 0);
    Move(clPoint(2, 2), Qt::NoButton);
    EXPECT_FALSE(gInterface.IsScrollTimerRunning());
}

TEST_F(PlayField, ANewDealStartsAtTheTopLeftAndACardDraggedToTheEdgeScrollsTheTable)
{
    ManualTimers timers;
    gOptions.autoscroll = true;
    playWindowWidget->resize(520, 420);
    QApplication::processEvents();
    ASSERT_TRUE(gOptions.fieldScroll);
    const int w = field->width();
    const int h = field->height();
    ASSERT_GT(field->MaxScrollY(), 2 * kovInterface::kEdgeScrollStep);
    // A new deal of the same game shows its first row again.
    field->ScrollTo(field->MaxScrollX(), field->MaxScrollY());
    game->NextGame();
    EXPECT_EQ(field->ScrollX(), 0);
    EXPECT_EQ(field->ScrollY(), 0);
    field->ScrollTo(0, 0);

    // The card held still at the bottom edge: the table scrolls on without further motion,
    // as far as it goes, and the card is still in hand where the pointer goes next.
    const kovCard* moved = Pile(kTableau, 0)->TopCard();
    Press(game->PointOfCard(kTableau, 0, 3));
    Move(clPoint(w / 2, h / 2), Qt::LeftButton);
    Move(clPoint(w / 2, h - 6), Qt::LeftButton);
    timers.service.Advance(2.5);
    ASSERT_EQ(field->ScrollY(), field->MaxScrollY());
    EXPECT_FALSE(gInterface.IsScrollTimerRunning()) << "at the field's end the scroll stops";
    EXPECT_EQ(field->ScrollX(), 0);
    ASSERT_TRUE(kovGraphics::IsDragImageShown());
    const kovGraphics* view = game->GetGraphics();
    const clPoint under(w / 2, field->ScrollY() + h / 3);
    Move(under, Qt::LeftButton);
    EXPECT_TRUE(ShowsFace(Frame(), moved->id, under.h - int(view->hotspotX),
                          under.v - int(view->hotspotY)));
    // Released, the scroll stops where it is.
    Release(under);
    const int scrolled = field->ScrollY();
    Frame();
    EXPECT_EQ(field->ScrollY(), scrolled);
    EXPECT_FALSE(kovGraphics::IsDragImageShown());
}

// The pointer resting at any edge, a card held or not, scrolls the table on, step by step with
// the time it rests there, until the field's end; released, the scroll stops.
TEST_F(PlayField, ThePointerRestingAtAnEdgeScrollsTheTableOnWithTheTime)
{
    ManualTimers timers;
    gOptions.autoscroll = true;
    playWindowWidget->resize(520, 420);
    QApplication::processEvents();
    ASSERT_TRUE(gOptions.fieldScroll);
    const int w = field->width();
    const int h = field->height();
    struct Edge {
        const char* edge;
        QPoint rest; // widget point
        int dx, dy;
    };
    const Edge edges[] = {
        {"right", QPoint(w - 3, h / 2), 1, 0},
        {"bottom", QPoint(w / 2, h - 3), 0, 1},
        {"left", QPoint(2, h / 2), -1, 0},
        {"top", QPoint(w / 2, 2), 0, -1},
    };
    constexpr int kStep = kovInterface::kEdgeScrollStep;
    for (const bool held : {true, false}) {
        for (const Edge& c : edges) {
            SCOPED_TRACE(std::string(c.edge) + (held ? ", a card held" : ", no card held"));
            game->NextGame(); // a new deal, from the top left
            const int range = c.dx != 0 ? field->MaxScrollX() : field->MaxScrollY();
            ASSERT_GT(range, 2 * kStep);
            // Towards the left or the top, the scroll starts from the far end.
            const int start = c.dx + c.dy < 0 ? range : 0;
            auto scrolled = [&] { return c.dx != 0 ? field->ScrollX() : field->ScrollY(); };
            field->ScrollTo(c.dx != 0 ? start : 0, c.dy != 0 ? start : 0);
            const Qt::MouseButtons buttons = held ? Qt::LeftButton : Qt::NoButton;
            if (held) {
                // The card taken where the window shows it, then the table scrolled under it.
                field->ScrollTo(0, 0);
                Press(game->PointOfCard(kTableau, 0, 3));
                field->ScrollTo(c.dx != 0 ? start : 0, c.dy != 0 ? start : 0);
            }
            const auto toField = [&](QPoint at) {
                return clPoint(at.x() + field->ScrollX(), at.y() + field->ScrollY());
            };
            Move(toField(QPoint(w / 2, h / 2)), buttons);
            Move(toField(c.rest), buttons);
            // No further motion: two intervals give two steps.
            const int from = scrolled();
            timers.service.Advance(0.04);
            EXPECT_EQ(scrolled(), from + 2 * kStep * (c.dx + c.dy));
            timers.service.Advance(2.5);
            EXPECT_EQ(scrolled(), c.dx + c.dy < 0 ? 0 : range) << "as far as the field goes";
            EXPECT_FALSE(gInterface.IsScrollTimerRunning()) << "at the field's end it stops";
            EXPECT_EQ(kovGraphics::IsDragImageShown(), held);
            if (held)
                Release(toField(c.rest));
            EXPECT_FALSE(gInterface.IsScrollTimerRunning());
        }
    }
    // Without the option the pointer at an edge scrolls nothing.
    gOptions.autoscroll = false;
    field->ScrollTo(0, 0);
    Move(clPoint(w - 3, h / 2), Qt::NoButton);
    timers.service.Advance(1.0);
    EXPECT_EQ(field->ScrollX(), 0);
}

// The wheel scrolls the table up and down, Shift+wheel (or a tilted wheel) sideways, a notch by
// the lines the desktop asks for and a touchpad by its pixels, within the field, with or without
// the edge option, and a card held follows the pointer onto the table the wheel brought.
TEST_F(PlayField, TheWheelScrollsTheTableAndShiftWheelScrollsItSideways)
{
    gOptions.autoscroll = false;
    playWindowWidget->resize(360, 300);
    QApplication::processEvents();
    ASSERT_TRUE(gOptions.fieldScroll);
    const int w = field->width();
    const int h = field->height();
    const int notch = QApplication::wheelScrollLines() * kovInterface::kWheelLineStep;
    ASSERT_GT(notch, 0);
    ASSERT_GT(field->MaxScrollX(), 5);
    ASSERT_GT(field->MaxScrollY(), notch + 7);
    auto wheel = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers,
                     Qt::MouseButtons buttons = Qt::NoButton) {
        const QPointF at(w / 2, h / 2);
        QWheelEvent event(at, field->mapToGlobal(at), pixels, angle, buttons, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &event);
    };
    // Each moves the table by (dx, dy) from where the last one left it, kept within the field.
    struct Case {
        const char* what;
        QPoint pixels, angle;
        Qt::KeyboardModifiers modifiers;
        int dx, dy;
    };
    const Case cases[] = {
        {"a notch down", {}, {0, -120}, Qt::NoModifier, 0, notch},
        {"a notch up, back", {}, {0, 120}, Qt::NoModifier, 0, -notch},
        {"up at the top", {}, {0, 120}, Qt::NoModifier, 0, -notch},
        {"Shift and a notch down: right", {}, {0, -120}, Qt::ShiftModifier, notch, 0},
        {"Shift and a notch up: left", {}, {0, 120}, Qt::ShiftModifier, -notch, 0},
        {"a tilt to the right", {}, {-120, 0}, Qt::NoModifier, notch, 0},
        {"a tilt to the left", {}, {120, 0}, Qt::NoModifier, -notch, 0},
        {"a touchpad's pixels", {-5, -7}, {-60, -84}, Qt::NoModifier, 5, 7},
        {"far past the end", {}, {0, -120 * 100}, Qt::NoModifier, 0, 100 * notch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int x = std::clamp(field->ScrollX() + c.dx, 0, field->MaxScrollX());
        const int y = std::clamp(field->ScrollY() + c.dy, 0, field->MaxScrollY());
        wheel(c.pixels, c.angle, c.modifiers);
        EXPECT_EQ(field->ScrollX(), x);
        EXPECT_EQ(field->ScrollY(), y);
    }
    EXPECT_EQ(field->ScrollY(), field->MaxScrollY());

    // A card held: the wheel brings another part of the table under it, and it is drawn
    // under the pointer there.
    field->ScrollTo(0, 0);
    const kovCard* moved = Pile(kTableau, 0)->TopCard();
    Press(game->PointOfCard(kTableau, 0, 3));
    const clPoint middle(w / 2, h / 2);
    Move(middle, Qt::LeftButton);
    wheel({}, {0, -120}, Qt::NoModifier, Qt::LeftButton);
    ASSERT_EQ(field->ScrollY(), notch);
    ASSERT_TRUE(kovGraphics::IsDragImageShown());
    const kovGraphics* view = game->GetGraphics();
    const clPoint under(middle.h, middle.v + notch);
    EXPECT_TRUE(ShowsFace(Frame(), moved->id, under.h - int(view->hotspotX),
                          under.v - int(view->hotspotY)));
    Release(under);
    EXPECT_FALSE(kovGraphics::IsDragImageShown());
}

} // namespace
