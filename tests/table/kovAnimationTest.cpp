// The card timeline's rules on a fake clock: queued moves, groups, merging, suspension,
// speeding up, and what the sprites show meanwhile.
#include "library/clImage.h"
#include "platform/Layer.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "table/kovAnimation.h"
#include "table/kovCardLayer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using platform::Animation;
using platform::FakeMediaClock;
using platform::MainQueue;

namespace {

// Points are turned into pairs so that both coordinates are compared in one expectation and
// printed together when it fails.
std::pair<double, double> XY(platform::PointF p) { return {p.x, p.y}; }

std::pair<double, double> WH(platform::SizeF s) { return {s.width, s.height}; }

class TimelineTest : public ::testing::Test {
protected:
    // The timeline and the main queue are static and outlive a test, so suspension, an open group
    // or queued work could leak in from the one before. EndGroup is called here even when no group
    // is open. The fake clock is already in use at this point, since the fixture's members are
    // built before SetUp runs.
    void SetUp() override
    {
        kovAnimation::Clear();
        kovAnimation::Resume();
        kovAnimation::EndGroup();
        MainQueue::Discard();
        gTableLayer = &table;
    }
    // The test's own sprites are gone by now, being locals of its body. The timeline is cleared
    // while gTableLayer still points to the table, and the pointer is dropped before the fixture
    // destroys that layer.
    void TearDown() override
    {
        kovAnimation::Clear();
        MainQueue::Discard();
        gTableLayer = nullptr;
    }

    // Null means either that the sprite has no layer yet or that its layer has no animation under
    // this key, so a test that needs to tell them apart must look at the layer itself.
    static const Animation* Get(const kovCardLayer& sprite, const char* key)
    {
        return sprite.layer ? sprite.layer->AnimationForKey(key) : nullptr;
    }
    // Card sounds heard once the main loop has run.
    int SoundsHeard()
    {
        // Stop reports travel through the main queue, so it is drained before the count is read.
        // The count is a running total: a second call in the same test includes the sounds of the
        // first.
        MainQueue::Drain();
        return sound.count;
    }
    // Only the forward links are followed here. Tail() is checked separately where the end of the
    // list matters.
    static std::vector<kovCardLayer*> OnScreenList()
    {
        std::vector<kovCardLayer*> list;
        for (kovCardLayer* s = kovAnimation::Head(); s; s = s->next)
            list.push_back(s);
        return list;
    }

    // The order of declaration matters: useClock refers to clock, so clock must be built before it
    // and destroyed after it.
    FakeMediaClock clock{10.0};
    platform::ScopedMediaClock useClock{clock};
    platform::Layer table;
    kovScopedCardSound sound;
};

TEST_F(TimelineTest, MovesOutsideAGroupPlayOneAfterAnother)
{
    kovCardLayer cards[3];
    for (kovCardLayer& card : cards)
        card.Animate(0, 0, 100, 50, 0.16);
    // Each move begins where the one before ends: 10 + 0.16 = 10.16, then 10.16 + 0.16 = 10.32.
    // The third ends at 10.48, which is where the cursor is left.
    double begins[] = {10.00, 10.16, 10.32};
    for (int i = 0; i < 3; ++i) {
        const Animation* move = Get(cards[i], "animate");
        ASSERT_TRUE(move);
        EXPECT_NEAR(move->beginTime, begins[i], 1e-9);
        EXPECT_NEAR(move->duration, 0.16, 1e-12);
        // The sprite's own coordinates take the destination as soon as the move is queued; only
        // what the layer presents lags behind.
        EXPECT_EQ(cards[i].x, 100);
        EXPECT_EQ(cards[i].y, 50);
    }
    EXPECT_NEAR(kovAnimation::Cursor(), 10.48, 1e-9);
    EXPECT_NEAR(kovAnimation::EndTime(), 10.48, 1e-9);
    EXPECT_EQ(OnScreenList(), (std::vector<kovCardLayer*>{&cards[0], &cards[1], &cards[2]}));
    EXPECT_EQ(table.Sublayers().size(), 3u);

    // A redraw after the moves waits for them; a queued card keeps its old place meanwhile.
    cards[2].Draw();
    EXPECT_NEAR(Get(cards[2], "draw")->beginTime, 10.48, 1e-9);
    // At 10.2 the third move, due at 10.32, has not begun, so the layer still presents its
    // starting point.
    EXPECT_EQ(XY(cards[2].layer->Present(10.2).position), XY({0, 0}));
}

TEST_F(TimelineTest, MovesInsideAGroupStartTogetherAndTheCursorWaitsForTheLongest)
{
    kovCardLayer cards[3];
    kovAnimation::BeginGroup();
    cards[0].Animate(0, 0, 10, 0, 0.16);
    cards[1].Animate(0, 0, 10, 0, 0.30);
    cards[2].Animate(0, 0, 10, 0, 0.16);
    // Inside the group the cursor stays put, which is what gives the three moves the same
    // beginning. EndGroup then carries it past the longest one, 10 + 0.30 = 10.30, and not past
    // the sum of 0.62.
    EXPECT_NEAR(kovAnimation::Cursor(), 10.0, 1e-9);
    kovAnimation::EndGroup();
    for (const kovCardLayer& card : cards)
        EXPECT_NEAR(Get(card, "animate")->beginTime, 10.0, 1e-9);
    EXPECT_NEAR(kovAnimation::Cursor(), 10.30, 1e-9);

    // A group opened later starts no earlier than now.
    clock.Set(12.0);
    // The cursor was left at 10.30, which is now in the past, so opening the group brings it up to
    // the clock.
    kovAnimation::BeginGroup();
    EXPECT_NEAR(kovAnimation::Cursor(), 12.0, 1e-9);
    EXPECT_NEAR(kovAnimation::EndTime(), 12.0, 1e-9);
    kovAnimation::EndGroup();
}

TEST_F(TimelineTest, ASecondMoveOfAMovingCardMergesWithTheFirst)
{
    kovCardLayer card;
    card.Animate(0, 0, 10, 0, 0.16);
    clock.Set(10.05);
    // At 10.05 the first move still has until 10.16 to run. The merged move keeps the first one's
    // starting point, beginning and duration and takes only the destination of the second, so the
    // card goes from 0 to 20 without a pause at 10.
    card.Animate(10, 0, 20, 0, 0.16);

    const Animation* move = Get(card, "animate");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->From().x, 0);
    EXPECT_EQ(move->To().x, 20);
    EXPECT_NEAR(move->beginTime, 10.0, 1e-9);
    EXPECT_NEAR(move->duration, 0.16, 1e-12);
    EXPECT_NEAR(kovAnimation::Cursor(), 10.16, 1e-9) << "the merged move does not push the cursor";
    // Unlike the merged move, the raise of the second call is placed at the cursor, 10.16.
    EXPECT_NEAR(Get(card, "raise")->beginTime, 10.16, 1e-9);
    EXPECT_EQ(SoundsHeard(), 1) << "the replaced move reports its stop";

    // A move that has already ended is not merged.
    clock.Set(11.0);
    // The earlier move ended at 10.16, so this one uses its own starting point. The cursor is
    // behind the clock as well, so the move begins at 11.0 and leaves the cursor at 11.16.
    card.Animate(20, 0, 30, 0, 0.16);
    EXPECT_EQ(Get(card, "animate")->From().x, 20);
    EXPECT_NEAR(Get(card, "animate")->beginTime, 11.0, 1e-9);
    EXPECT_NEAR(kovAnimation::Cursor(), 11.16, 1e-9);
}

TEST_F(TimelineTest, WhileSuspendedEveryChangeIsMadeAtOnce)
{
    kovCardLayer card;
    kovAnimation::Suspend();
    card.Animate(0, 0, 40, 30, 0.16);
    card.Hide();
    card.Place(5, 6, false);
    kovAnimation::Resume();
    // The checks come after Resume, so they also show that nothing was stored up during the
    // suspension to be played later. The cursor is still at 0, the value Clear gave it in SetUp.
    EXPECT_FALSE(card.layer->HasAnimations());
    EXPECT_FALSE(kovAnimation::IsAnimating());
    EXPECT_EQ(XY(card.layer->Position()), XY({5, 6}));
    EXPECT_EQ(kovAnimation::Cursor(), 0.0);
}

TEST_F(TimelineTest, AMoveIsSeenStepByStepAndEndsWithItsSound)
{
    kovCardLayer card;
    card.Place(0, 0, false);
    card.Animate(0, 0, 30, 0, 0.16);
    EXPECT_TRUE(kovAnimation::IsAnimating());
    // A time before the beginning shows the starting point, not the destination already stored in
    // the layer. Half way through, at 10.08, the card is at 15 of 30.
    EXPECT_EQ(card.layer->Present(9.9).position.x, 0);
    EXPECT_NEAR(card.layer->Present(10.08).position.x, 15, 1e-9);

    clock.Set(10.2);
    EXPECT_FALSE(kovAnimation::IsAnimating());
    // An ended animation is no longer found under its key. The card stays at 30 because that is
    // the layer's own position by then, not because an animation holds it there.
    EXPECT_EQ(Get(card, "animate"), nullptr);
    EXPECT_EQ(card.layer->Present(10.2).position.x, 30);
    EXPECT_EQ(SoundsHeard(), 1);
}

TEST_F(TimelineTest, HideAndFadeShowAtTheCursor)
{
    clImage oldFace(4, 4), newFace(4, 4);
    kovCardLayer blocker, card;
    blocker.Animate(0, 0, 1, 1, 1.0); // the cursor now lies at 11
    card.SetImage(&oldFace);
    card.Place(0, 0, false);
    // The contents are noted before Fade, which gives the layer the new picture at once even
    // though the change is only shown from the cursor on.
    platform::LayerContents oldContents = card.layer->Contents();

    card.Hide();
    EXPECT_EQ(card.layer->Opacity(), 0.0);
    // Forward fill does nothing before the begin: the sprite is hidden at once.
    EXPECT_EQ(card.layer->Present(10.5).opacity, 0.0);

    card.Fade(&newFace);
    platform::LayerContents newContents = card.layer->Contents();
    EXPECT_NE(newContents, oldContents);
    EXPECT_EQ(card.layer->Present(10.5).contents, oldContents);
    // The fade begins at 11, and 0.05 s later the two pictures are mixed in equal parts. By 11.2
    // only the new one is left.
    platform::LayerState middle = card.layer->Present(11.05);
    EXPECT_EQ(middle.contents, oldContents);
    EXPECT_EQ(middle.contentsNext, newContents);
    EXPECT_NEAR(middle.contentsMix, 0.5, 1e-6);
    EXPECT_EQ(card.layer->Present(11.2).contents, newContents);
}

// A pile drawn again hides its cards and lays them anew; from the moment the timeline gives
// that step, every frame shows the card whole, never half faded in: a table laid without
// animation is final in its first frame.
TEST_F(TimelineTest, ACardLaidAgainIsSeenWholeFromItsMoment)
{
    clImage face(4, 4);
    struct Case {
        const char* name;
        bool afterAMove; // the step waits for a move still running
        double moment;
    };
    for (const Case& c : {Case{"now", false, 10.0}, Case{"after a move", true, 11.0}}) {
        SCOPED_TRACE(c.name);
        // Without this the second case would inherit the cursor and the depth steps of the first,
        // and its moments would no longer be 10 and 11.
        kovAnimation::Clear();
        kovCardLayer blocker, card;
        card.SetImage(&face);
        card.Place(0, 0, false);
        if (c.afterAMove)
            blocker.Animate(0, 0, 1, 1, 1.0);
        // Hide and Place are both set for the same moment, so the later call has to win from that
        // very instant. The sample times lie on the moment, half a millisecond after it and two
        // milliseconds after it, to catch a brief dip in opacity.
        card.Hide();
        card.SetImage(&face);
        card.Place(0, 0, false);
        for (double t : {c.moment, c.moment + 0.0005, c.moment + 0.002})
            EXPECT_EQ(card.layer->Present(t).opacity, 1.0) << t;
    }
}

TEST_F(TimelineTest, AFlipNarrowsTheCardAboutItsMiddleAndChangesThePictureHalfWay)
{
    clImage back(90, 120), face(90, 120);
    for (bool reveal : {true, false}) {
        SCOPED_TRACE(reveal);
        // The count runs on between passes, and clearing the timeline at the end of a pass may add
        // to it, so each pass counts from zero.
        sound.count = 0;
        kovCardLayer card;
        card.SetImage(&back);
        card.Place(100, 10, false);
        platform::LayerContents backContents = card.layer->Contents();
        // The clock moves on by 0.2 s in each pass, so the times below are measured from the start
        // of this flip.
        double t0 = clock.Now();
        card.Flip(&face, reveal);
        platform::LayerContents faceContents = card.layer->Contents();
        // The width falls from 90 to 2 in 0.05 s and grows back in the next 0.05 s, passing 46
        // half way each time. The left edge moves in by half of what is lost: 100 + (90 - 46) / 2
        // = 122.5 and 100 + (90 - 2) / 2 = 145.
        struct Case {
            double at, width, x;
        } cases[] = {{0.025, 46, 122.5}, {0.05, 2, 145}, {0.075, 46, 122.5}};
        for (const Case& c : cases) {
            platform::LayerState s = card.layer->Present(t0 + c.at);
            EXPECT_NEAR(s.bounds.width, c.width, 1e-6);
            EXPECT_NEAR(s.position.x, c.x, 1e-6);
            EXPECT_EQ(s.bounds.height, 120);
        }
        EXPECT_EQ(card.layer->Present(t0 + 0.049).contents, backContents);
        EXPECT_EQ(card.layer->Present(t0 + 0.06).contents, faceContents);
        EXPECT_EQ(card.layer->Present(t0 + 0.1).bounds.width, 90);

        clock.Advance(0.2);
        EXPECT_FALSE(kovAnimation::IsAnimating());
        // Ended animations are completed explicitly so that their stop reports are queued before
        // the sounds are counted. Only a flip with reveal set makes one.
        card.layer->CompleteAnimations(clock.Now());
        EXPECT_EQ(SoundsHeard(), reveal ? 1 : 0);
        kovAnimation::Clear();
    }
}

TEST_F(TimelineTest, EveryPlacementAndMoveTakesANewDepthAboveTheEarlierOnes)
{
    // Depth is a running value shared by all sprites, so the expectations are relative to where it
    // stands now. A step takes the current depth and then advances it by 0.0001: bottom gets start
    // itself and top the next value.
    double start = kovAnimation::Depth();
    kovCardLayer bottom, top;
    bottom.Place(0, 0, true);
    top.Place(0, 0, false);
    // With true as the last argument the lift comes from -0.01; with false it starts at the depth
    // the sprite has just been given.
    EXPECT_NEAR(Get(bottom, "lift")->From().x, -0.01, 1e-12);
    EXPECT_NEAR(Get(top, "lift")->From().x, start + 0.0001, 1e-12);
    EXPECT_NEAR(bottom.layer->ZPosition(), start, 1e-12);
    EXPECT_NEAR(top.layer->ZPosition(), start + 0.0001, 1e-12);

    top.MoveTo(5, 5); // no animation, but a new depth
    EXPECT_NEAR(top.layer->ZPosition(), start + 0.0002, 1e-12);
    top.Animate(5, 5, 9, 9, 0.1);
    EXPECT_NEAR(top.layer->ZPosition(), start + 0.0003, 1e-12);
    // While it moves, a card is raised by a whole unit above its resting depth of start + 0.0003,
    // far more than the 0.0001 between neighbouring cards.
    EXPECT_NEAR(Get(top, "raise")->To().x, 1.0003 + start, 1e-12);
    for (int i = 0; i < 10; ++i)
        bottom.Place(0, 0, false);
    // Fourteen depths have been taken: two placements, MoveTo, Animate and the ten placements of
    // this loop, hence 14 * 0.0001 = 0.0014.
    EXPECT_NEAR(kovAnimation::Depth(), start + 0.0014, 1e-12);
}

TEST_F(TimelineTest, ClearEmptiesTheScreenAndTheNextStepBeginsNow)
{
    kovCardLayer a, b;
    a.Animate(0, 0, 10, 10, 0.5);
    b.Animate(0, 0, 10, 10, 0.5);
    kovAnimation::Clear();
    EXPECT_EQ(kovAnimation::Head(), nullptr);
    EXPECT_EQ(kovAnimation::Tail(), nullptr);
    EXPECT_FALSE(a.onScreen);
    EXPECT_TRUE(table.Sublayers().empty());
    EXPECT_FALSE(kovAnimation::IsAnimating());
    EXPECT_EQ(kovAnimation::Cursor(), 0.0);
    EXPECT_EQ(SoundsHeard(), 2) << "removed moves report their stop too";

    clock.Set(20.0);
    // After Clear the cursor is 0, so the beginning comes from the clock. The sprite itself
    // survives Clear and can be used again.
    a.Animate(0, 0, 10, 10, 0.5);
    EXPECT_NEAR(Get(a, "animate")->beginTime, 20.0, 1e-9);
}

TEST_F(TimelineTest, StopAllJumpsToTheEndButKeepsTheSprites)
{
    kovCardLayer a;
    a.Animate(0, 0, 10, 10, 0.5);
    // The move would have run until 10.5, yet at 10.1 the card is already at its destination. The
    // cursor goes back to 0 as with Clear, but the sprite stays in the list.
    kovAnimation::StopAll();
    EXPECT_FALSE(a.layer->HasAnimations());
    EXPECT_EQ(XY(a.layer->Present(10.1).position), XY({10, 10}));
    EXPECT_EQ(kovAnimation::Head(), &a);
    EXPECT_EQ(kovAnimation::Cursor(), 0.0);
}

TEST_F(TimelineTest, SpeedUpMakesPendingMovesThreeTimesFaster)
{
    kovCardLayer first, second;
    first.Animate(0, 0, 10, 0, 0.3);
    second.Animate(0, 0, 10, 0, 0.16); // due to begin 0.3 s from now
    // Both values are read before SpeedUp, which replaces the pending animations.
    double secondDepth = second.layer->ZPosition();
    double raiseFrom = Get(second, "raise")->From().x;
    kovAnimation::SpeedUp();

    const Animation* move = Get(second, "animate");
    // The wait shrinks along with the move: 0.3 s from now becomes 0.1 s, so the second move
    // begins at 10.1 and lasts about 0.0533 s.
    EXPECT_NEAR(move->beginTime, 10.1, 1e-9);
    EXPECT_NEAR(move->duration, 0.16 / 3, 1e-12);
    EXPECT_EQ(move->To().x, 10);
    // The move still has to wait for its beginning, and backwards fill keeps the card at its
    // starting point until then.
    EXPECT_EQ(move->fill, platform::FillMode::Backwards);
    const Animation* raise = Get(second, "raise");
    EXPECT_NEAR(raise->beginTime, 10.1, 1e-9);
    EXPECT_NEAR(raise->duration, 0.001, 1e-12);
    EXPECT_EQ(raise->From().x, raiseFrom);
    EXPECT_NEAR(raise->To().x, secondDepth + 1.0, 1e-12);
    EXPECT_NEAR(Get(first, "animate")->duration, 0.1, 1e-12);

    // The win loop: moves end three times sooner and each still ends with its sound.
    EXPECT_EQ(SoundsHeard(), 2); // the replaced moves
    // The second move ends at about 10.1533, so 10.15 and 10.16 lie on either side of the end. Its
    // sound and the first move's bring the running total from 2 to 4.
    clock.Set(10.15);
    EXPECT_TRUE(kovAnimation::IsAnimating());
    clock.Set(10.16);
    EXPECT_FALSE(kovAnimation::IsAnimating());
    EXPECT_EQ(SoundsHeard(), 4);
}

TEST_F(TimelineTest, TheOnScreenListStaysWholeWhenSpritesLeaveOrDie)
{
    auto a = std::make_unique<kovCardLayer>();
    auto b = std::make_unique<kovCardLayer>();
    auto c = std::make_unique<kovCardLayer>();
    kovCardLayer d;
    for (kovCardLayer* s : {a.get(), b.get(), c.get(), &d})
        s->Place(0, 0, false);
    // The sprites leave from the middle, the head and the tail in turn, since each place needs
    // different links mended.
    b.reset();
    EXPECT_EQ(OnScreenList(), (std::vector<kovCardLayer*>{a.get(), c.get(), &d}));
    a.reset();
    EXPECT_EQ(kovAnimation::Head(), c.get());
    d.Remove();
    EXPECT_FALSE(d.onScreen);
    EXPECT_EQ(kovAnimation::Tail(), c.get());
    EXPECT_EQ(table.Sublayers().size(), 1u);
    // Resetting a sprite still on the screen takes it off first, so that no link dangles.
    c->Reset();
    EXPECT_EQ(kovAnimation::Head(), nullptr);
    EXPECT_TRUE(table.Sublayers().empty());
    // This destroys the sprite, whereas c->Reset() above only emptied it. It is already off the
    // list, so its destruction must leave Head and Tail null.
    c.reset();
    EXPECT_EQ(kovAnimation::Tail(), nullptr);
}

TEST_F(TimelineTest, PicturesAndSizesAreCheckedBeforeUse)
{
    kovCardLayer card;
    // A null picture is turned away before a layer is made, so after all these calls the sprite
    // still has none.
    EXPECT_FALSE(card.SetImage(nullptr));
    EXPECT_EQ(card.layer, nullptr);
    card.Show(nullptr);
    card.Fade(nullptr);
    card.Flip(nullptr, true);
    card.SetImageNow(nullptr);
    card.Hide(); // nothing to hide yet
    EXPECT_EQ(card.layer, nullptr);
    EXPECT_EQ(card.Resize(0, 5), nullptr);
    EXPECT_EQ(card.Resize(5, -1), nullptr);

    clImage* own = card.Resize(30, 20);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->width, 30);
    EXPECT_EQ(card.width, 30);
    EXPECT_EQ(WH(card.layer->Bounds()), WH({30, 20}));
    EXPECT_EQ(card.layer->Contents(), nullptr) << "Resize leaves the picture to the caller";
    EXPECT_TRUE(card.SetImage(own));
    EXPECT_NE(card.layer->Contents(), nullptr);

    // SetImageNow shows the image's current pixels and stops the timeline.
    kovCardLayer mover;
    // The running move belongs to another sprite, which shows that SetImageNow stops the whole
    // timeline and not just the steps of its own card.
    mover.Animate(0, 0, 5, 5, 1.0);
    own->Fill(0x00FF00);
    card.SetImageNow(own);
    EXPECT_FALSE(kovAnimation::IsAnimating());
    EXPECT_EQ(kovAnimation::Cursor(), 0.0);
}

} // namespace
