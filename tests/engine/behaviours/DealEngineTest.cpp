// The deal engine: counts left to the deal, the face codes, the dealers, the derived bases and
// definitions that ask for more cards than the pack holds.

#include "support/CardNames.h"
#include "support/DealtGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovPile.h"
#include "platform/Alert.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using testsupport::DealtGame;
using testsupport::TableText;

namespace {

// U for each face-up card, D for each face-down one, bottom first.
std::string Faces(const kovPile* pile)
{
    std::string faces;
    for (uint32_t i = 0; i < pile->GetCount(); ++i)
        faces += pile->CardAt(i)->faceDown ? 'D' : 'U';
    return faces;
}

// Every card object of the pack lies on exactly one pile.
void ExpectWholePack(DealtGame& game, int expected)
{
    std::set<const kovCard*> seen;
    int total = 0;
    auto add = [&](const kovPile* pile) {
        for (uint32_t i = 0; i < pile->GetCount(); ++i) {
            EXPECT_TRUE(seen.insert(pile->CardAt(i)).second)
                << DealtGame::Name(pile->CardAt(i)) << " twice";
            ++total;
        }
    };
    for (int32_t p = 0; p < game.pileCount; ++p)
        add(game.piles[p]);
    add(game.GetScratchPile());
    EXPECT_EQ(total, expected);
}

std::string Counts(const DealtGame& game)
{
    std::string counts;
    for (int32_t p = 0; p < game.storeCount; ++p)
        counts += (counts.empty() ? "" : ",") + std::to_string(game.stores[p]->GetCount());
    return counts;
}

} // namespace

TEST(DealEngine, EveryFaceCodeDealsItsPatternAndTheWholePack)
{
    const struct {
        const char* face;
        const char* pattern; // fourteen cards, bottom first
    } cases[] = {
        {"", "UUUUUUUUUUUUUU"},        {"up", "UUUUUUUUUUUUUU"},       {"down", "DDDDDDDDDDDDDD"},
        {"top", "DDDDDDDDDDDDDU"},     {"even", "UDUDUDUDUDUDUD"},     {"odd", "DUDUDUDUDUDUDU"},
        {"one", "DUUUUUUUUUUUUU"},     {"two", "DDUUUUUUUUUUUU"},      {"three", "DDDUUUUUUUUUUU"},
        {"four", "DDDDUUUUUUUUUU"},    {"five", "DDDDDUUUUUUUUU"},     {"six", "DDDDDDUUUUUUUU"},
        {"seven", "DDDDDDDUUUUUUU"},   {"eight", "DDDDDDDDUUUUUU"},    {"nine", "DDDDDDDDDUUUUU"},
        {"ten", "DDDDDDDDDDUUUU"},     {"eleven", "DDDDDDDDDDDUUU"},   {"twelve", "DDDDDDDDDDDDUU"},
        {"topdown", "UUUUUUUUUUUUUD"}, {"sideways", "UUUUUUUUUUUUUU"},
    };
    for (const auto& c : cases) {
        DealtGame game(std::string("<LAYOUT><STOCK/><TABLEAU count='3'><START count='14' face='") +
                       c.face + "'/></TABLEAU></LAYOUT>");
        game.Deal(12);
        for (int32_t p = 0; p < 3; ++p)
            EXPECT_EQ(Faces(game.stores[p]), c.pattern) << c.face << " pile " << p;
        EXPECT_EQ(game.stocks[0]->GetCount(), 10u);
        ExpectWholePack(game, 52);
        EXPECT_FALSE(game.WasDealShort());
    }
    // The short patterns the face rules are usually met with.
    EXPECT_FALSE(kovSolitaireGame::IsDealtFaceUp(3, 0, 4));
    EXPECT_TRUE(kovSolitaireGame::IsDealtFaceUp(3, 3, 4));
    EXPECT_FALSE(kovSolitaireGame::IsDealtFaceUp(18, 3, 4));
    EXPECT_TRUE(kovSolitaireGame::IsDealtFaceUp(0, 0, 1));
    EXPECT_TRUE(kovSolitaireGame::IsDealtFaceUp(19, 0, 1));
}

TEST(DealEngine, CountsLeftToTheDeal)
{
    DealtGame seven("<LAYOUT><TABLEAU count='7'/></LAYOUT>");
    seven.Deal(1);
    EXPECT_EQ(Counts(seven), "8,8,8,7,7,7,7");

    // The stock keeps what the piles with counts leave, whatever else the layout holds.
    DealtGame stock(
        "<LAYOUT><STOCK/><RESERVE><START count='3'/></RESERVE><TABLEAU count='4'><START count='5'/>"
        "</TABLEAU><WASTE><START count='1'/></WASTE></LAYOUT>");
    stock.Deal(1);
    EXPECT_EQ(stock.stocks[0]->startCount, 28u);
    EXPECT_EQ(stock.stocks[0]->GetCount(), 28u);
    EXPECT_EQ(stock.reserves[0]->GetCount(), 3u);
    EXPECT_EQ(stock.wastes[0]->GetCount(), 1u);
    EXPECT_EQ(Counts(stock), "5,5,5,5");

    // A foundation with a start card and a count of one keeps only its start card.
    DealtGame start("<LAYOUT><FOUNDATION><START rank='ace' count='1'/></FOUNDATION><TABLEAU "
                    "count='3'/></LAYOUT>");
    start.Deal(1);
    ASSERT_EQ(start.foundations[0]->GetCount(), 1u);
    EXPECT_EQ(start.foundations[0]->TopCard()->GetRank(), 1);
    EXPECT_EQ(Counts(start), "17,17,17");

    // Cards that no pile asks for wait on the scratch pile below the layout.
    DealtGame rest("<LAYOUT><TABLEAU count='2'><START count='3'/></TABLEAU></LAYOUT>");
    rest.Deal(1);
    EXPECT_EQ(rest.GetScratchPile()->GetCount(), 46u);
    double x = 0, y = 0;
    int32_t dx = 0, dy = 0;
    rest.GetScratchPile()->GetPosition(x, y, dx, dy);
    EXPECT_DOUBLE_EQ(x, 4.5);
    EXPECT_DOUBLE_EQ(y, 6.1);
    // A second deal starts again from the whole pack.
    rest.Deal(2);
    ExpectWholePack(rest, 52);
    EXPECT_EQ(rest.GetScratchPile()->GetCount(), 46u);
}

TEST(DealEngine, DealersOrder)
{
    // Round by round; reversed; longest piles first. Deck card 0 is dealt first.
    const struct {
        void (kovSolitaireGame::*dealer)(kovPile*, int32_t, int32_t);
        const char* piles[3];
    } cases[] = {
        {&kovSolitaireGame::DealRound, {"0", "1 3", "2 4 5"}},
        {&kovSolitaireGame::DealRoundReverse, {"2", "1 4", "0 3 5"}},
        {&kovSolitaireGame::DealRoundGrow, {"3", "1 4", "0 2 5"}},
    };
    for (const auto& c : cases) {
        DealtGame game("<LAYOUT><TABLEAU count='3'><START type='increasing'/></TABLEAU></LAYOUT>");
        gOptions.deal = 8;
        game.Shuffle();
        std::string names[6];
        for (int32_t k = 0; k < 6; ++k)
            names[k] = DealtGame::Name(game.Deck()->GetCard(k), false);
        kovPile* pack = game.PrepareDeal();
        (game.*c.dealer)(pack, 0, 3);
        game.FinishDeal();
        for (int32_t p = 0; p < 3; ++p) {
            std::string expected;
            for (char k : std::string(c.piles[p]))
                if (k != ' ')
                    expected += (expected.empty() ? "" : " ") + names[k - '0'];
            EXPECT_EQ(DealtGame::Cards(game.stores[p], false), expected)
                << "dealer " << (&c - cases) << ", pile " << p;
        }
        // An empty range deals nothing.
        kovPile* again = game.PrepareDeal();
        (game.*c.dealer)(again, 0, 0);
        EXPECT_EQ(again->GetCount(), 52u);
    }
}

TEST(DealEngine, GrowingDealGivesAStartPileEveryLowerLevel)
{
    // The start pile is passed over at the top level only; the level below deals nothing to
    // the short pile, and must not be skipped for the start pile's sake.
    DealtGame game("<LAYOUT><TABLEAU><START rank='ace' count='3'/></TABLEAU>"
                   "<TABLEAU><START count='1'/></TABLEAU></LAYOUT>");
    gOptions.deal = 4;
    game.Shuffle();
    kovPile* pack = game.PrepareDeal();
    game.DealRoundGrow(pack, 0, 2);
    game.FinishDeal();
    EXPECT_EQ(game.stores[0]->GetCount(), 3u) << DealtGame::Cards(game.stores[0]);
    EXPECT_TRUE(game.stores[0]->BottomCard()->IsAce());
    EXPECT_EQ(game.stores[1]->GetCount(), 1u);
    EXPECT_FALSE(game.WasDealShort());
}

TEST(DealEngine, BasesTakenFromTheDeal)
{
    DealtGame game(
        "<LAYOUT><FOUNDATION count='2'><START count='1'/></FOUNDATION><FOUNDATION count='2'/>"
        "<TABLEAU count='2'/></LAYOUT>");
    for (int k = 0; k < 2; ++k)
        game.foundations[k]->baseRank = 0;
    for (int k = 2; k < 4; ++k)
        game.foundations[k]->baseRank = 18;
    game.stores[0]->baseRank = 17;
    for (int64_t number : {1, 2, 3}) {
        game.Deal(number);
        const uint32_t r0 = static_cast<uint32_t>(game.foundations[0]->BottomCard()->GetRank());
        const uint32_t r1 = static_cast<uint32_t>(game.foundations[1]->BottomCard()->GetRank());
        EXPECT_EQ(game.foundations[0]->baseRank, r0) << number;
        EXPECT_EQ(game.foundations[0]->marker, r0 + 2);
        EXPECT_EQ(game.foundations[1]->baseRank, r1);
        // Built up: nothing follows the rank below the base.
        EXPECT_EQ(game.foundations[0]->terminus, r0 == 1 ? 13u : r0 - 1);
        // Empty foundations copy the first dealt foundation's base.
        EXPECT_EQ(game.foundations[2]->baseRank, r0);
        EXPECT_EQ(game.foundations[3]->marker, r0 + 2);
        // A tableau built down starts one below the foundations' base.
        EXPECT_EQ(game.stores[0]->baseRank, r0 == 1 ? 13u : r0 - 1);
        EXPECT_EQ(game.stores[1]->baseRank, 14u);
    }

    // Before any dealt foundation there is no base to copy: the pile keeps waiting.
    DealtGame early("<LAYOUT><FOUNDATION/><FOUNDATION><START count='1'/></FOUNDATION><TABLEAU "
                    "count='2'/></LAYOUT>");
    early.foundations[0]->baseRank = 18;
    early.Deal(1);
    EXPECT_EQ(early.foundations[0]->baseRank, 18u);
}

namespace {

// Shuffles and gives the pack cards, top first, the faces of the text ("AH 2C ..."; the rest
// keep theirs).
void StackPack(DealtGame& game, const std::string& cards)
{
    static const std::string kRanks = "A23456789TJQK";
    static const std::string kSuits = "CDHS";
    gOptions.deal = 4;
    game.Shuffle();
    for (size_t i = 0, k = 0; i + 1 < cards.size(); i += 3, ++k)
        game.Deck()
            ->GetCard(static_cast<int32_t>(k))
            ->Set(static_cast<int32_t>(kRanks.find(cards[i]) + 1),
                  static_cast<int32_t>(kSuits.find(cards[i + 1]) + 1));
}

// StackPack, then the deal prepared; returns the pack pile.
kovPile* PrepareStackedDeal(DealtGame& game, const std::string& cards)
{
    StackPack(game, cards);
    return game.PrepareDeal();
}

} // namespace

TEST(DealEngine, BaseCardsGoUpAfterEveryRound)
{
    // Aces go up to the empty foundations in order, each tableau that gave one is refilled at
    // once, and a foundation takes only its base card: the two of hearts stays in play, and
    // the ace of clubs too once no foundation is empty.
    DealtGame game(
        "<LAYOUT><FOUNDATION count='2'/><TABLEAU count='3'><START count='2'/></TABLEAU></LAYOUT>");
    game.DealRoundBase(PrepareStackedDeal(game, "5C AH AS 2H 7D AC 9S 3D"), 0, 5);
    game.FinishDeal();
    EXPECT_EQ(DealtGame::Cards(game.foundations[0]), "AH");
    EXPECT_EQ(DealtGame::Cards(game.foundations[1]), "AS");
    EXPECT_EQ(DealtGame::Cards(game.stores[0]), "5C AC");
    EXPECT_EQ(DealtGame::Cards(game.stores[1]), "2H 9S");
    EXPECT_EQ(DealtGame::Cards(game.stores[2]), "7D 3D");
    ExpectWholePack(game, 52);
    EXPECT_FALSE(game.WasDealShort());

    // Face-down cards are not in play and stay where they were dealt.
    DealtGame down("<LAYOUT><FOUNDATION/><TABLEAU count='2'><START count='2' "
                   "face='down'/></TABLEAU></LAYOUT>");
    down.DealRoundBase(PrepareStackedDeal(down, "AH AS"), 0, 3);
    EXPECT_TRUE(down.foundations[0]->IsEmpty());
    EXPECT_EQ(DealtGame::Cards(down.stores[0], false),
              "AH " + DealtGame::Name(down.Deck()->GetCard(2), false));
}

TEST(DealEngine, BaseMethodTakesTheBaseFromThePackEveryDeal)
{
    const char* const body = "<DEAL method='base'/><LAYOUT><STOCK/><FOUNDATION count='4'/>"
                             "<TABLEAU count='4'><START count='1'/></TABLEAU></LAYOUT>";
    DealtGame game(body);
    for (int k = 0; k < 4; ++k)
        game.foundations[k]->baseRank = 0;
    for (int64_t number : {1, 2, 3}) {
        gOptions.deal = number;
        game.Shuffle();
        // The pack's top card is dealt first, to the first tableau, and goes up at once.
        const kovCard* first = game.Deck()->GetCard(0);
        const std::string name = DealtGame::Name(first);
        const uint32_t base = static_cast<uint32_t>(first->GetRank());
        game.DealLayout();
        EXPECT_EQ(DealtGame::Name(game.foundations[0]->BottomCard()), name) << number;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(game.foundations[k]->baseRank, base) << number << " foundation " << k;
            EXPECT_EQ(game.foundations[k]->marker, base + 2);
            // Foundations left empty by the tableaux take the pack's next cards.
            EXPECT_EQ(game.foundations[k]->GetCount(), 1u);
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(game.stores[k]->GetCount(), 1u);
        ExpectWholePack(game, 52);
    }

    // The second deal takes its base from its own pack, as a fresh game of that deal does.
    DealtGame fresh(body);
    for (int k = 0; k < 4; ++k)
        fresh.foundations[k]->baseRank = 0;
    fresh.Deal(3);
    EXPECT_EQ(TableText(game), TableText(fresh));

    // A base given by the layout is kept.
    DealtGame given(body);
    given.Deal(1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(given.foundations[k]->baseRank, 1u);
}

TEST(DealEngine, ALaterDealBuildsOnItsDealtBaseAsAFreshGameDoes)
{
    // The dealt base decides where its foundation's sequence ends (a Jack: at the Ten). The
    // next deal derives that end again from its own base: dealt a Ten, the foundation takes the
    // Jack of hearts that an automatic row offers it, as it does in a fresh game.
    const char* const body = "<DEAL method='autorow'/><LAYOUT><STOCK/><FOUNDATION><START "
                             "count='1'/></FOUNDATION><TABLEAU count='2'><START "
                             "count='1'/></TABLEAU></LAYOUT>";
    const auto deal = [](DealtGame& game, const std::string& cards) {
        StackPack(game, cards);
        game.DealLayout();
    };
    DealtGame game(body);
    game.foundations[0]->baseRank = 0;
    deal(game, "JS 5C 9S");
    ASSERT_EQ(DealtGame::Cards(game.foundations[0]), "JS");
    deal(game, "TH JH 5C");

    DealtGame fresh(body);
    fresh.foundations[0]->baseRank = 0;
    deal(fresh, "TH JH 5C");
    EXPECT_EQ(DealtGame::Cards(fresh.foundations[0]), "TH JH");
    EXPECT_EQ(TableText(game), TableText(fresh));
}

TEST(DealEngine, DefinitionsAskingForTooManyCardsEndAndAreReportedOnce)
{
    platform::ScopedAlertSink alerts;
    DealtGame game("<LAYOUT><TABLEAU count='8'><START count='10'/></TABLEAU></LAYOUT>");
    game.Deal(1);
    EXPECT_TRUE(game.WasDealShort());
    EXPECT_EQ(Counts(game), "7,7,7,7,6,6,6,6");
    ExpectWholePack(game, 52);
    game.Deal(2);
    EXPECT_EQ(alerts.Alerts().size(), 1u);

    // A pile that cannot hold its count: the rest stays in the pack.
    DealtGame full("<LAYOUT><STOCK/><FOUNDATION><START count='20'/></FOUNDATION></LAYOUT>");
    full.Deal(1);
    EXPECT_TRUE(full.WasDealShort());
    EXPECT_EQ(full.foundations[0]->GetCount(), 13u);
    ExpectWholePack(full, 52);

    // The same for every dealer.
    for (auto dealer : {&kovSolitaireGame::DealRoundReverse, &kovSolitaireGame::DealRoundGrow}) {
        DealtGame grow("<LAYOUT><FOUNDATION count='2'><START count='2000000000'/></FOUNDATION>"
                       "<TABLEAU count='2'><START count='40'/></TABLEAU></LAYOUT>");
        gOptions.deal = 3;
        grow.Shuffle();
        kovPile* pack = grow.PrepareDeal();
        (grow.*dealer)(pack, 0, 4);
        grow.FinishDeal();
        EXPECT_TRUE(grow.WasDealShort());
        EXPECT_TRUE(pack->IsEmpty());
        ExpectWholePack(grow, 52);
    }

    // A sound definition is not reported.
    platform::ScopedAlertSink quiet;
    DealtGame sound("<CARDS type='piquet'/><LAYOUT><TABLEAU count='7'/></LAYOUT>");
    sound.Deal(1);
    EXPECT_FALSE(sound.WasDealShort());
    EXPECT_EQ(Counts(sound), "5,5,5,5,4,4,4");
    EXPECT_TRUE(quiet.Alerts().empty());
}

TEST(DealEngine, AnimatedDealLaysTheSameTable)
{
    const char* const body = "<LAYOUT><STOCK/><TABLEAU count='7'><START type='increasing' "
                             "face='top'/></TABLEAU></LAYOUT>";
    std::string tables[2];
    for (const bool animated : {false, true}) {
        gOptions.dealanimation = animated;
        DealtGame game(body);
        game.Deal(5);
        tables[animated] = TableText(game);
    }
    gOptions.dealanimation = false;
    EXPECT_EQ(tables[1], tables[0]);
}

TEST(GameObject, ConstructionAndPack)
{
    EXPECT_THROW(kovSolitaireGame(nullptr), const char*);
    DealtGame game("<LAYOUT><TABLEAU count='2'/></LAYOUT>");
    EXPECT_EQ(game.GetScratchPile()->GetCapacity(), 216u);
    // Keyboard play is off while a deal runs and comes back afterwards.
    gOptions.keyboard = true;
    game.PrepareDeal();
    EXPECT_FALSE(gOptions.keyboard);
    game.FinishDeal();
    EXPECT_TRUE(gOptions.keyboard);

    // A new deal drops what the player had picked up from the last one.
    game.Deal(1);
    game.selectionGroup.AddCard(game.stores[0]->TopCard());
    game.currentPile = game.stores[0];
    game.Deal(2);
    EXPECT_TRUE(game.selectionGroup.IsEmpty());
    EXPECT_TRUE(game.transferGroup.IsEmpty());
    EXPECT_EQ(game.currentPile, nullptr);
}

TEST(DealEngine, ADealUpdatesTheWindowOnceWhateverItsCardCount)
{
    kovRecordingApplication application;
    kovApplicationPort* previous = SetApplicationPort(&application);
    for (const char* layout : {"<LAYOUT><STOCK/><TABLEAU count='7'><START type='increasing' "
                               "face='top'/></TABLEAU></LAYOUT>",
                               "<LAYOUT><STOCK/><TABLEAU count='3'><START count='14'/></TABLEAU>"
                               "<FOUNDATION count='4'/></LAYOUT>"}) {
        SCOPED_TRACE(layout);
        DealtGame game(layout);
        application.updates = 0;
        game.Deal(5);
        EXPECT_EQ(application.updates, 1);
    }
    SetApplicationPort(previous);
}
