/*
 * Feeds small XML game definitions to the reader and checks the piles, rule codes, messages and
 * findings that come out. Most tests build a Definition, which parses the text, places the cursor
 * on the GAME element, attaches a collecting report and reads at once, keeping any thrown step
 * name instead of failing. The tests then compare its game, report and thrown members with
 * expected values. The last test goes through game records instead, and so also covers the layout
 * size and the alert shown to the player. Many expected numbers are the codes stored for keywords,
 * so renumbering those codes breaks the tests.
 */
#include "engine/model/kovDefinitionReport.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireTemplate.h"
#include "library/clXMLDocument.h"
#include "catalogue/kovGameInfo.h"
#include "platform/Alert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Holds its own copies of the texts, so a finding stays readable whatever the reader does with its
// buffers after the call.
struct Finding {
    kovDefinitionIssue issue;
    std::string where;
    std::string text;
};

// Keeps findings in the order they are reported, which lets tests address them by index as well as
// count them.
class Collector : public kovDefinitionReport {
public:
    void Report(kovDefinitionIssue issue, const char* where, const char* text) override
    {
        findings.push_back({issue, where, text});
    }
    size_t Count(kovDefinitionIssue issue) const
    {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matches.
        for (const Finding& f : findings)
            n += f.issue == issue;
        return n;
    }
    std::vector<Finding> findings;
};

// Reads the body of one GAME element (layout 10 x 6 card units).
class Definition {
public:
    explicit Definition(const std::string& body, bool withReport = true)
    {
        // The body becomes the content of a single GAME element, so a test writes only the
        // sections it needs.
        const std::string text = "<QUORVEL><GAME name=\"Test\">" + body + "</GAME></QUORVEL>";
        EXPECT_TRUE(document.Parse(text.data(), static_cast<uint32_t>(text.size())));
        document.ResetCursor();
        EXPECT_TRUE(document.FindElement("QUORVEL"));
        EXPECT_TRUE(document.FindElement("GAME"));
        // The report has to be attached before reading starts, since findings are delivered during
        // the read.
        if (withReport)
            game.SetReport(&report);
        try {
            game.ReadDefinition(&document, 10, 6);
        } catch (const char* step) {
            // The exception is kept rather than passed on, so that refusal tests can still look at
            // the message, the piles and the cursor.
            thrown = step;
        }
    }

    // Counts over all kinds in creation order, unlike stores, wastes and the other arrays, which
    // count within one kind.
    kovPile* Pile(int32_t i) const { return game.piles[i]; }

    clXMLDocument document;
    kovSolitaireTemplate game;
    Collector report;
    const char* thrown = nullptr;
};

// --- sections -------------------------------------------------------------------------------

TEST(DefinitionReader, SectionsAreReadInFixedOrderWhateverTheDocumentOrder)
{
    Definition usual("<LAYOUT><TABLEAU count='2'/></LAYOUT>"
                     "<RULES><ACTION><TABLEAU quick='matchrank'/></ACTION></RULES>");
    // Here the action stands before the piles it applies to. Both piles can get code 23 only if
    // the layout is read first, whatever the order in the text.
    Definition reversed("<RULES><ACTION><TABLEAU quick='matchrank'/></ACTION></RULES>"
                        "<LAYOUT><TABLEAU count='2'/></LAYOUT>");
    for (Definition* d : {&usual, &reversed}) {
        ASSERT_EQ(d->game.storeCount, 2);
        EXPECT_EQ(d->game.stores[0]->action, 23u);
        EXPECT_EQ(d->game.stores[1]->action, 23u);
        EXPECT_EQ(d->game.tableauQuick, 23u);
    }
}

TEST(DefinitionReader, GoalCardsAndDeal)
{
    Definition golf("<GOAL scoring='GOLF'/>");
    EXPECT_EQ(golf.game.scoring, 6u);
    EXPECT_EQ(golf.game.goal, 0u);

    // Element names are case-sensitive: a lower-case goal is reported as unknown and leaves both
    // fields at 0.
    Definition lower("<goal object='discard' scoring='waste'/>");
    EXPECT_EQ(lower.game.goal, 0u);
    EXPECT_EQ(lower.game.scoring, 0u);
    EXPECT_EQ(lower.report.Count(kovDefinitionIssue::UnknownElement), 1u);

    // One keyword sets two flags. The sum below confirms in a single check that none of the other
    // six was touched, and the deck count is 1 although none was written.
    Definition cards("<CARDS type='nokingsqueens'/>");
    EXPECT_EQ(cards.game.decks, 1u);
    EXPECT_EQ(cards.game.noKings, 1);
    EXPECT_EQ(cards.game.noQueens, 1);
    EXPECT_EQ(cards.game.oneSuit + cards.game.twoSuits + cards.game.threeSuits + cards.game.piquet +
                  cards.game.euchre + cards.game.amazons,
              0);

    // Without the attribute, swapping is on.
    Definition emptyDeal("<DEAL/>");
    EXPECT_EQ(emptyDeal.game.swap, 1);
    EXPECT_EQ(emptyDeal.game.dealMethod, 0u);
    // Of the values tried, just "no" and "0" turn swapping off.
    const struct {
        const char* swap;
        int expected;
    } swaps[] = {{"no", 0}, {"0", 0}, {"yes", 1}, {"", 1}};
    for (const auto& s : swaps) {
        Definition deal(std::string("<DEAL swap='") + s.swap + "' method='Yukon'/>");
        EXPECT_EQ(deal.game.swap, s.expected) << s.swap;
        EXPECT_EQ(deal.game.dealMethod, 15u);
    }
}

TEST(DefinitionReader, RulesChildren)
{
    // A missing element and type 'none' both give 0, while a bare element and an unknown type both
    // give 1. An unknown word therefore acts like no type at all.
    EXPECT_EQ(Definition("<RULES><AUTOPLAY/></RULES>").game.autoPlayType, 1u);
    EXPECT_EQ(Definition("<RULES/>").game.autoPlayType, 0u);
    EXPECT_EQ(Definition("<RULES><AUTOPLAY type='none'/></RULES>").game.autoPlayType, 0u);
    EXPECT_EQ(Definition("<RULES><AUTOPLAY type='bogus'/></RULES>").game.autoPlayType, 1u);

    Definition twice("<RULES><FORCE action='clock'/><FORCE action='octave'/></RULES>");
    EXPECT_EQ(twice.game.force, 32u);

    // Each child element has its own field and its own set of codes: 'golf' is 15 as an update
    // type but 6 as a scoring.
    Definition all("<RULES><UPDATE type='golf'/><FIND type='stepping'/><LEGALITY type='zodiac'/>"
                   "<KLUDGE type='amazons'/></RULES>");
    EXPECT_EQ(all.game.update, 15u);
    EXPECT_EQ(all.game.findType, 4u);
    EXPECT_EQ(all.game.legality, 46u);
    EXPECT_EQ(all.game.kludge, 7u);
}

TEST(DefinitionReader, StockActionsSetTheRedealLimit)
{
    // An 'empty' action of refreshstock sets marker 1 and takes the written limit, or -1 if there
    // is none. A stock with only a quick action keeps both fields at 0.
    const struct {
        const char* stock;
        int32_t limit;
        uint32_t marker;
    } cases[] = {
        {"<STOCK empty='refreshstock'/>", -1, 1},
        {"<STOCK empty='refreshstock' limit='2'/>", 2, 1},
        {"<STOCK quick='dealstocktowaste'/>", 0, 0},
    };
    for (const auto& c : cases) {
        // The layout has to provide a stock, because the action element sets values on existing
        // piles and creates none.
        Definition d(std::string("<LAYOUT><STOCK/></LAYOUT><RULES><ACTION>") + c.stock +
                     "</ACTION></RULES>");
        ASSERT_EQ(d.game.stockCount, 1);
        EXPECT_EQ(d.game.stocks[0]->redealLimit, c.limit) << c.stock;
        EXPECT_EQ(d.game.stocks[0]->marker, c.marker) << c.stock;
    }
    Definition quick("<LAYOUT><STOCK/></LAYOUT><RULES><ACTION><STOCK quick='dealstocktowaste' "
                     "cards='3'/></ACTION></RULES>");
    // The action code goes to the pile, but the number of cards per deal is kept once for the
    // whole game.
    EXPECT_EQ(quick.game.stocks[0]->action, 13u);
    EXPECT_EQ(quick.game.stockDealCount, 3u);

    Definition symbol("<LAYOUT><SYMBOL count='2'/></LAYOUT><RULES><ACTION><SYMBOL "
                      "action='redealtableau'/></ACTION></RULES>");
    // The code is stored on the game and the redeal limit on the piles; looking at index 1 shows
    // that the limit reaches more than the first symbol.
    EXPECT_EQ(symbol.game.symbolAction, 1u);
    EXPECT_EQ(symbol.game.symbols[1]->redealLimit, -1);
}

TEST(DefinitionReader, AQuickCodeStaysOnThePilesWhenALaterOneIsUnknown)
{
    // The unknown word resets the game-wide tableauQuick to 0, but that 0 is not copied to the
    // piles, which keep 23 from the first element. The report is the only other trace of it.
    Definition d("<LAYOUT><TABLEAU count='3'/></LAYOUT><RULES><ACTION>"
                 "<TABLEAU quick='matchrank'/><TABLEAU quick='nonsense'/></ACTION></RULES>");
    EXPECT_EQ(d.game.tableauQuick, 0u);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(d.game.stores[i]->action, 23u);
    EXPECT_EQ(d.report.Count(kovDefinitionIssue::SilentZero), 1u);
}

// --- piles ----------------------------------------------------------------------------------

TEST(DefinitionReader, PilesAreNumberedWithinTheirKindInCreationOrder)
{
    // Creation order gives piles 0 and 1 to the first tableau, 2 to 5 to the foundations, 6 to the
    // second tableau and 7 to the waste. So piles[6] is also stores[2]: a kind goes on counting
    // across elements.
    Definition d("<LAYOUT><TABLEAU count='2'/><FOUNDATION count='4'/><TABLEAU/><!-- a note "
                 "--><WASTE/></LAYOUT>");
    ASSERT_EQ(d.thrown, nullptr);
    EXPECT_EQ(d.game.pileCount, 8);
    EXPECT_EQ(d.game.storeCount, 3);
    EXPECT_EQ(d.game.stores[2]->pileIndex, 2u);
    EXPECT_EQ(d.game.piles[6], d.game.stores[2]);
    EXPECT_EQ(d.game.foundations[3]->pileIndex, 3u);
    EXPECT_EQ(d.game.wastes[0]->pileIndex, 0u);
    EXPECT_TRUE(d.report.findings.empty());
    // Zero and negative counts create no piles.
    Definition none("<LAYOUT><TABLEAU count='0'/><RESERVE count='-3'/></LAYOUT>");
    EXPECT_EQ(none.game.pileCount, 0);
}

TEST(DefinitionReader, StartCounts)
{
    // The count is the first pile's number of cards: increasing from 3 over seven piles ends at 9.
    // Without a count, increasing starts at 1 and decreasing at the number of piles. The counts
    // are unsigned, so a decreasing row must stop at 0: 2, 1, 0, 0, 0. The updown row mirrors
    // itself, and with six piles the peak of 3 appears twice.
    const struct {
        const char* start;
        int n;
        std::vector<uint32_t> counts;
    } cases[] = {
        {"<START type='increasing'/>", 7, {1, 2, 3, 4, 5, 6, 7}},
        {"<START type='decreasing'/>", 7, {7, 6, 5, 4, 3, 2, 1}},
        {"<START type='increasing' count='3'/>", 7, {3, 4, 5, 6, 7, 8, 9}},
        {"<START type='updown'/>", 5, {1, 2, 3, 2, 1}},
        {"<START type='updown'/>", 6, {1, 2, 3, 3, 2, 1}},
        {"<START count='4'/>", 3, {4, 4, 4}},
        {"<START/>", 3, {0, 0, 0}},
        {"<START type='decreasing' count='2'/>", 5, {2, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Definition d("<LAYOUT><TABLEAU count='" + std::to_string(c.n) + "'>" + c.start +
                     "</TABLEAU></LAYOUT>");
        // Comparing the whole row at once also catches a wrong number of piles.
        std::vector<uint32_t> counts;
        for (int32_t i = 0; i < d.game.storeCount; ++i)
            counts.push_back(d.game.stores[i]->startCount);
        EXPECT_EQ(counts, c.counts) << c.start;
    }
    Definition plain("<LAYOUT><TABLEAU><START/></TABLEAU></LAYOUT>");
    EXPECT_EQ(plain.Pile(0)->startRank, 0u);
    EXPECT_EQ(plain.Pile(0)->startSuit, 0u);
    EXPECT_EQ(plain.Pile(0)->startFace, 0u);
    Definition faces(
        "<LAYOUT><TABLEAU count='2'><START face='up' rank='10' suit='hearts'/></TABLEAU>"
        "<RESERVE><START face='sideways'/></RESERVE></LAYOUT>");
    // The START values reach every pile of their element, so face is checked on one pile and rank
    // and suit on the other.
    EXPECT_EQ(faces.Pile(0)->startFace, 1u);
    EXPECT_EQ(faces.Pile(1)->startRank, 10u);
    EXPECT_EQ(faces.Pile(1)->startSuit, 4u);
    // An unknown face falls back to 1, the same as 'up', whereas a START without a face gives 0.
    EXPECT_EQ(faces.Pile(2)->startFace, 1u);
}

TEST(DefinitionReader, PileElement)
{
    Definition king("<LAYOUT><TABLEAU><PILE base='king'/></TABLEAU><TABLEAU><PILE base='king' "
                    "symbol='none'/></TABLEAU>"
                    "<TABLEAU><PILE terminus='any' size='0'/></TABLEAU><TABLEAU><PILE base='none' "
                    "face='top' suit='black'/></TABLEAU>"
                    "<TABLEAU><PILE symbol='queen' size='13'/></TABLEAU></LAYOUT>");
    // A base of king brings its own marker, 15, unless a symbol attribute overrides it, as on the
    // next pile, which gets 16.
    EXPECT_EQ(king.Pile(0)->baseRank, 13u);
    EXPECT_EQ(king.Pile(0)->marker, 15u);
    EXPECT_EQ(king.Pile(1)->marker, 16u);
    EXPECT_EQ(king.Pile(2)->terminus, 0u);
    // A size of 0 does not mean an empty pile: the capacity becomes 216, the maximum.
    EXPECT_EQ(king.Pile(2)->GetCapacity(), 216u);
    EXPECT_EQ(king.Pile(3)->baseRank, 0u);
    // With base 'none' the marker is 18, not the 16 that symbol 'none' gives.
    EXPECT_EQ(king.Pile(3)->marker, 18u);
    EXPECT_EQ(king.Pile(3)->face, 3u);
    EXPECT_EQ(king.Pile(3)->emptySuit, 2u);
    EXPECT_EQ(king.Pile(4)->marker, 14u);
    EXPECT_EQ(king.Pile(4)->GetCapacity(), 13u);
}

TEST(DefinitionReader, ATerminusThatIsNoRankIsKeptAndReported)
{
    // Such a pile refuses every step-one build and run; the checker says so for each element.
    Definition d("<LAYOUT><TABLEAU><PILE terminus='same'/></TABLEAU><TABLEAU><PILE "
                 "terminus='Dynamic'/></TABLEAU><TABLEAU><PILE terminus='foundation'/></TABLEAU>"
                 "<TABLEAU><PILE terminus='aceking'/></TABLEAU><TABLEAU><PILE "
                 "terminus='king'/></TABLEAU></LAYOUT>");
    // All five codes are stored, but only the first three words lead to a finding; 'aceking' and
    // 'king' do not.
    const uint32_t kept[] = {16, 17, 18, 15, 13};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(d.Pile(i)->terminus, kept[i]) << i;
    // Checked fatally because the lines below index into the findings. The total of 3 shows that
    // nothing else was reported.
    ASSERT_EQ(d.report.Count(kovDefinitionIssue::Blocking), 3u);
    EXPECT_EQ(d.report.findings.size(), 3u);
    // Findings follow document order, so index 1 belongs to the second pile, the one with
    // 'Dynamic'.
    EXPECT_EQ(d.report.findings[1].where, "GAME/LAYOUT/TABLEAU/PILE");
    EXPECT_NE(d.report.findings[1].text.find("terminus=\"Dynamic\""), std::string::npos);
}

TEST(DefinitionReader, BuildAndMoveRules)
{
    Definition d(
        "<LAYOUT><TABLEAU><BUILD type='downalternating' sequence='down' step='2' max='3' min='1'/>"
        "<MOVE type='upinsuit'/></TABLEAU>"
        "<TABLEAU><BUILD type='downalternating' step='2'/><BUILD "
        "pattern='insuit'/></TABLEAU></LAYOUT>");
    const kovPileRule& build = d.Pile(0)->build;
    // A type is a shorthand for two fields: 'downalternating' gives sequence 3 and pattern 2, and
    // 'upinsuit' below gives 2 and 1.
    EXPECT_EQ(build.sequence, 3u);
    EXPECT_EQ(build.pattern, 2u);
    EXPECT_EQ(build.step, 2u);
    EXPECT_EQ(build.max, 3u);
    EXPECT_EQ(build.min, 1u);
    EXPECT_EQ(d.Pile(0)->move.sequence, 2u);
    EXPECT_EQ(d.Pile(0)->move.pattern, 1u);
    // The second BUILD names just a pattern. The sequence still ends as 3, but the step of 2 from
    // the first element is gone and back at 1, so a step has to be repeated in a later element.
    const kovPileRule& later = d.Pile(1)->build;
    EXPECT_EQ(later.sequence, 3u);
    EXPECT_EQ(later.pattern, 1u);
    EXPECT_EQ(later.step, 1u);
    EXPECT_EQ(later.max, 0u);
    EXPECT_EQ(later.min, 0u);
}

TEST(DefinitionReader, PileSetFilters)
{
    Definition d("<LAYOUT><TABLEAU><SOURCE tableau='2-4'/><TARGET default='false' tableau='2-4'/>"
                 "<FILL waste='1-'/></TABLEAU></LAYOUT>");
    // SOURCE limits only the kind it names: tableau piles 2 to 4 pass, and stock and waste, which
    // it does not mention, stay open.
    const kovPileFilter& give = d.Pile(0)->giveFilter;
    const kovPileFilter& target = d.Pile(0)->targetFilter;
    for (uint32_t p = 0; p < 7; ++p) {
        const bool inRange = p >= 2 && p <= 4;
        EXPECT_EQ(give.Match(kovLocation(kovLocation::kStore, p, 0)), inRange) << p;
        // With default='false' the named range is the excluded part: tableau piles 0, 1, 5 and 6
        // match and 2 to 4 do not. Kinds that are not named, such as foundations, are refused.
        EXPECT_EQ(target.Match(kovLocation(kovLocation::kStore, p, 0)), !inRange) << p;
    }
    EXPECT_TRUE(give.Match(kovLocation(kovLocation::kStock, 0, 0)));
    EXPECT_TRUE(give.Match(kovLocation(kovLocation::kWaste, 3, 0)));
    EXPECT_FALSE(target.Match(kovLocation(kovLocation::kFoundation, 0, 0)));
    EXPECT_FALSE(target.Match(kovLocation(kovLocation::kReserve, 0, 0)));
    // A range without an end is open upwards, so '1-' accepts wastes 1 and 7 but not 0. Unlike
    // SOURCE, FILL refuses the symbol pile it does not name.
    const kovPileFilter& fill = d.Pile(0)->fillFilter;
    EXPECT_FALSE(fill.Match(kovLocation(kovLocation::kWaste, 0, 0)));
    EXPECT_TRUE(fill.Match(kovLocation(kovLocation::kWaste, 1, 0)));
    EXPECT_TRUE(fill.Match(kovLocation(kovLocation::kWaste, 7, 0)));
    EXPECT_FALSE(fill.Match(kovLocation(kovLocation::kSymbol, 0, 0)));
}

TEST(DefinitionReader, Positions)
{
    Definition right(
        "<LAYOUT><TABLEAU count='4'><POSITION type='right' x='10' gap='4'/></TABLEAU></LAYOUT>");
    // For type 'right', x is the right edge of the row. Four cards, each one unit wide, ending at
    // 10 start at 6, and the last stands at 9.
    const double xs[] = {6, 7, 8, 9};
    // Pixel gaps also count back from the right: the last pile has 0 and the first -3 * 4 = -12.
    const int32_t offsets[] = {-12, -8, -4, 0};
    for (int32_t i = 0; i < 4; ++i) {
        double x = 0, y = 0;
        int32_t xo = 0, yo = 0;
        right.Pile(i)->GetPosition(x, y, xo, yo);
        EXPECT_DOUBLE_EQ(x, xs[i]);
        EXPECT_EQ(xo, offsets[i]);
    }
    // A centred row is centred on x exactly; its pixel gaps halve as integers.
    Definition center("<LAYOUT><TABLEAU count='3'><POSITION type='center' x='5' y='1' "
                      "gap='3'/></TABLEAU></LAYOUT>");
    double x = 0, y = 0;
    int32_t xo = 0, yo = 0;
    // Three cards centred on 5 begin at 5 - 3 / 2 = 3.5. The two gaps of 3 pixels total 6, so the
    // first pile is moved by -3 and the last by 3.
    center.Pile(0)->GetPosition(x, y, xo, yo);
    EXPECT_DOUBLE_EQ(x, 3.5);
    EXPECT_EQ(xo, -3);
    center.Pile(2)->GetPosition(x, y, xo, yo);
    EXPECT_DOUBLE_EQ(x, 5.5);
    EXPECT_EQ(xo, 3);

    Definition across("<LAYOUT><RESERVE count='3'><POSITION type='down' x='1' y='0.5' space='0.5' "
                      "rotated='odd'/></RESERVE></LAYOUT>");
    // Each step down is one card plus the space of 0.5, so pile 2 lies at 0.5 + 2 * 1.5 = 3.5.
    across.Pile(2)->GetPosition(x, y, xo, yo);
    EXPECT_DOUBLE_EQ(y, 3.5);
    // 'odd' counts piles from one: the first and third are rotated, which are indexes 0 and 2.
    EXPECT_EQ(across.Pile(0)->rotated, 1);
    EXPECT_EQ(across.Pile(1)->rotated, 0);
    EXPECT_EQ(across.Pile(2)->rotated, 1);
}

TEST(DefinitionReader, SpreadRangeIsLimitedToTheLayout)
{
    Definition d("<LAYOUT><TABLEAU count='2'><POSITION type='across' x='1' y='1.5'/><SPREAD "
                 "type='tableau'/></TABLEAU>"
                 "<WASTE><POSITION x='7' y='0'/><SPREAD type='fan' range='5'/></WASTE></LAYOUT>");
    EXPECT_DOUBLE_EQ(d.Pile(0)->spreadY, 0.2);
    EXPECT_EQ(d.Pile(0)->shield, 1u);
    // The tableau spreads downwards from y 1.5 in a layout 6 units high, which leaves 4.5.
    EXPECT_DOUBLE_EQ(d.Pile(0)->spreadRange, 4.5);
    EXPECT_DOUBLE_EQ(d.Pile(1)->spreadRange, 4.5);
    EXPECT_DOUBLE_EQ(d.Pile(2)->spreadX, 0.15);
    // The requested range of 5 is cut to the room on the right: 10 - 7 = 3.
    EXPECT_DOUBLE_EQ(d.Pile(2)->spreadRange, 3.0);
}

TEST(DefinitionReader, Shortcuts)
{
    Definition numbers("<LAYOUT><TABLEAU count='12'><SHORTCUT type='numbers'/></TABLEAU></LAYOUT>");
    // The digits follow the number row: the tenth pile gets 0 and the eleventh starts again at 1,
    // so keys repeat in long rows.
    const char keys[] = "123456789012";
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(numbers.Pile(i)->shortcutKey, static_cast<uint32_t>(keys[i])) << i;

    Definition single("<LAYOUT><RESERVE><SHORTCUT key='Q'/></RESERVE><RESERVE count='2'><SHORTCUT "
                      "key='R'/></RESERVE></LAYOUT>");
    EXPECT_EQ(single.Pile(0)->shortcutKey, static_cast<uint32_t>('Q'));
    // One key cannot stand for two piles, so an element with two piles gets no shortcut from it.
    EXPECT_EQ(single.Pile(1)->shortcutKey, 0u);
    EXPECT_EQ(single.Pile(2)->shortcutKey, 0u);

    Definition noKey("<LAYOUT><RESERVE><SHORTCUT/></RESERVE></LAYOUT>");
    EXPECT_EQ(noKey.Pile(0)->shortcutKey, 0u);

    Definition custom(
        "<LAYOUT><RESERVE count='3'><SHORTCUT type='custom' keys='XY'/></RESERVE></LAYOUT>");
    EXPECT_EQ(custom.Pile(1)->shortcutKey, static_cast<uint32_t>('Y'));
    // Custom keys are handed out one per pile; a pile beyond the end of the list gets none.
    EXPECT_EQ(custom.Pile(2)->shortcutKey, 0u);

    Definition grid("<LAYOUT><RESERVE count='3'><SHORTCUT type='grid' columns='2' rows='3' "
                    "persistent='yes'/></RESERVE></LAYOUT>");
    EXPECT_EQ(grid.Pile(0)->shortcutKey, static_cast<uint32_t>('A'));
    EXPECT_EQ(grid.Pile(0)->secondKey, static_cast<uint32_t>('1'));
    // The letter names the column and the digit the row. With two columns, pile 2 starts the
    // second row, hence A and 2.
    EXPECT_EQ(grid.Pile(2)->shortcutKey, static_cast<uint32_t>('A'));
    EXPECT_EQ(grid.Pile(2)->secondKey, static_cast<uint32_t>('2'));

    // A one-pile grid element ends the grid at its pile.
    Definition ending(
        "<LAYOUT><RESERVE count='3'/><RESERVE><SHORTCUT type='grid'/></RESERVE></LAYOUT>");
    // The grid is declared on the fourth pile, yet it reaches back to the three piles created
    // before it. Pile 3 gets B and 2, its place in a grid two columns wide.
    EXPECT_EQ(ending.Pile(0)->shortcutKey, static_cast<uint32_t>('A'));
    EXPECT_EQ(ending.Pile(3)->shortcutKey, static_cast<uint32_t>('B'));
    EXPECT_EQ(ending.Pile(3)->secondKey, static_cast<uint32_t>('2'));
}

TEST(DefinitionReader, HintTexts)
{
    Definition d("<LAYOUT><TABLEAU count='2'><HINT space='Kings only'/><HINT card='Anything "
                 "goes'/></TABLEAU></LAYOUT>");
    // The second HINT adds the card text without clearing the space text set by the first.
    EXPECT_STREQ(d.Pile(1)->spaceText, "Kings only");
    EXPECT_STREQ(d.Pile(1)->cardText, "Anything goes");
}

// --- refusals -------------------------------------------------------------------------------

TEST(DefinitionReader, UnplayableDefinitionsAreRefusedWithAReason)
{
    // The limits are tried per element, across elements and over the whole table: 3 + 2 stocks
    // exceed four, and 100 + 29 piles exceed 128. The huge count is the largest 32-bit integer, so
    // adding it to a running total before comparing would overflow.
    const struct {
        const char* what;
        const char* body;
    } cases[] = {
        {"five stocks", "<LAYOUT><STOCK count='5'/></LAYOUT>"},
        {"stocks over two elements", "<LAYOUT><STOCK count='3'/><STOCK count='2'/></LAYOUT>"},
        {"109 tableau piles", "<LAYOUT><TABLEAU count='109'/></LAYOUT>"},
        {"a huge count", "<LAYOUT><TABLEAU count='2147483647'/></LAYOUT>"},
        {"more than 128 piles", "<LAYOUT><TABLEAU count='100'/><FOUNDATION count='29'/></LAYOUT>"},
        {"size -1", "<LAYOUT><TABLEAU><PILE size='-1'/></TABLEAU></LAYOUT>"},
        {"size 217", "<LAYOUT><TABLEAU><PILE size='217'/></TABLEAU></LAYOUT>"},
        {"no decks", "<CARDS decks='0'/>"},
        {"five decks", "<CARDS decks='5'/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Definition d(c.body);
        ASSERT_NE(d.thrown, nullptr);
        // The same step name is thrown for every reason; the reason itself is found in
        // definitionError.
        EXPECT_STREQ(d.thrown, "kovSolitaireTemplate::ReadTemplate");
        EXPECT_EQ(std::strncmp(d.game.definitionError, "This game cannot be played: ", 28), 0);
        // A refusal is also reported, and exactly once.
        EXPECT_EQ(d.report.Count(kovDefinitionIssue::Refused), 1u);
        // The cursor is back on the GAME element.
        EXPECT_STREQ(d.document.GetName(), "GAME");
        // Even after a refusal the counts stay within the limits, so code that walks the piles by
        // these counts keeps to valid indexes.
        EXPECT_LE(d.game.stockCount, kovSolitaireRules::kMaxStocks);
        EXPECT_LE(d.game.pileCount, kovSolitaireRules::kMaxPiles);
    }
}

TEST(DefinitionReader, ARecordThatIsNotAGameElementIsRefused)
{
    const std::string text = "<QUORVEL><!-- no game here --><GAME name='x'/></QUORVEL>";
    clXMLDocument document;
    ASSERT_TRUE(document.Parse(text.data(), static_cast<uint32_t>(text.size())));
    document.ResetCursor();
    ASSERT_TRUE(document.FindElement("QUORVEL"));
    // The comment is the first child, so the cursor now stands on a node that is not an element,
    // although a GAME follows it.
    ASSERT_TRUE(document.FirstChild()); // the comment
    kovSolitaireTemplate game;
    EXPECT_THROW(game.ReadDefinition(&document, 10, 6), const char*);
    EXPECT_NE(game.definitionError[0], 0);
    // A null document is refused by the same kind of exception, and the game still has no piles
    // after both attempts.
    EXPECT_THROW(game.ReadDefinition(nullptr, 10, 6), const char*);
    EXPECT_EQ(game.pileCount, 0);

    // A game constructed without a record has nothing for ReadTemplate to read; it must throw and
    // leave a message.
    kovSolitaireTemplate noRecord;
    EXPECT_THROW(noRecord.ReadTemplate(), const char*);
    EXPECT_NE(noRecord.definitionError[0], 0);
}

TEST(DefinitionReader, CommentsAndTextWhereElementsAreExpectedAreSkipped)
{
    Definition d("<!-- c --><LAYOUT>text<!-- c --><TABLEAU><!-- c -->more<PILE "
                 "size='13'/></TABLEAU></LAYOUT>"
                 "<RULES><!-- c --><ACTION><!-- c --><TABLEAU quick='match13'/></ACTION></RULES>");
    ASSERT_EQ(d.thrown, nullptr);
    EXPECT_EQ(d.Pile(0)->GetCapacity(), 13u);
    EXPECT_EQ(d.Pile(0)->action, 24u);
    // Skipping text and comments is normal reading, so it must not show up as unknown elements.
    EXPECT_TRUE(d.report.findings.empty());
}

TEST(DefinitionReader, BaseNoneIsNoBaseOnPurposeAndAnyOtherWordIsReported)
{
    // Both words lead to the same base and marker, so a misspelt base would go unnoticed in the
    // game. The report is what tells them apart: one finding, for "nothing" alone.
    Definition d("<LAYOUT><FOUNDATION><PILE base='none'/></FOUNDATION><FOUNDATION><PILE "
                 "base='nothing'/></FOUNDATION></LAYOUT>");
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(d.game.foundations[i]->baseRank, kovRankNone) << i;
        EXPECT_EQ(d.game.foundations[i]->marker, kovMarkerNothing) << i;
    }
    ASSERT_EQ(d.report.Count(kovDefinitionIssue::SilentZero), 1u);
    EXPECT_NE(d.report.findings[0].text.find("\"nothing\""), std::string::npos);
}

TEST(DefinitionReader, TheReportNamesWhatTheReaderSkipsOrFallsBackOn)
{
    // The tableau count 'x' reads as 0 and creates no pile, so the waste becomes pile 0.
    Definition d("<GOAL object='foundation'/><LAYOUT><TABLEAU count='x'/><WASTE><PILES/>"
                 "<START face='sideways'/><PILE size='12abc'/></WASTE></LAYOUT><EXTRA/><GOAL/>");
    EXPECT_EQ(d.report.Count(kovDefinitionIssue::SilentZero), 1u);     // goal "foundation"
    EXPECT_EQ(d.report.Count(kovDefinitionIssue::UnknownKeyword), 1u); // START face
    EXPECT_EQ(d.report.Count(kovDefinitionIssue::NotANumber), 2u);     // count, size
    // A second GOAL counts as unknown, as just one section of that name is read.
    EXPECT_EQ(d.report.Count(kovDefinitionIssue::UnknownElement), 3u); // PILES, EXTRA, second GOAL
    EXPECT_EQ(d.game.storeCount, 0);
    // The leading digits of '12abc' are still used, although the value is reported as not being a
    // number.
    EXPECT_EQ(d.Pile(0)->GetCapacity(), 12u);
    bool named = false;
    // The path in where ends at the parent element, and the skipped child is named in the text, so
    // both parts have to be checked together.
    for (const Finding& f : d.report.findings)
        named =
            named || (f.where == "GAME/LAYOUT/WASTE" && f.text.find("PILES") != std::string::npos);
    EXPECT_TRUE(named);
}
} // namespace

namespace {
TEST(DefinitionReader, ReadTemplateReadsTheGameRecordAndTellsThePlayerWhyItRefuses)
{
    // The first game gives its own layout size, 4 by 3, since ReadTemplate takes no size as an
    // argument. The second asks for nine stocks, which is too many.
    const std::string text =
        "<QUORVEL><GAME name='Good'><LAYOUT width='4' height='3'><TABLEAU>"
        "<SPREAD type='tableau'/></TABLEAU></LAYOUT></GAME>"
        "<GAME name='Bad'><LAYOUT><STOCK count='9'/></LAYOUT></GAME></QUORVEL>";
    clXMLDocument document;
    ASSERT_TRUE(document.Parse(text.data(), static_cast<uint32_t>(text.size())));
    document.ResetCursor();
    ASSERT_TRUE(document.FindElement("QUORVEL"));
    ASSERT_TRUE(document.FindElement("GAME"));
    kovGameInfo good;
    ASSERT_TRUE(kovGameInfo::LoadGame(&document, &good));
    ASSERT_TRUE(document.FindNextElement("GAME"));
    kovGameInfo bad;
    // Loading the record succeeds even for the bad game: the pile limits are applied later, by
    // ReadTemplate.
    ASSERT_TRUE(kovGameInfo::LoadGame(&document, &bad));

    kovSolitaireTemplate game(&good);
    game.ReadTemplate();
    ASSERT_EQ(game.storeCount, 1);
    // The spread may use the full layout height of 3 from the record.
    EXPECT_DOUBLE_EQ(game.stores[0]->spreadRange, 3.0);

    // The alert sink is shared by the whole program, so it is emptied first; otherwise alerts from
    // earlier tests would spoil the count of one.
    platform::DefaultAlertSink().Clear();
    kovSolitaireTemplate refused(&bad);
    EXPECT_THROW(refused.ReadTemplate(), const char*);
    ASSERT_EQ(platform::DefaultAlertSink().Alerts().size(), 1u);
    // The player sees the same text that definitionError holds, and it has to name the kind of
    // pile at fault.
    EXPECT_EQ(platform::DefaultAlertSink().Alerts()[0].informative, refused.definitionError);
    EXPECT_NE(std::string(refused.definitionError).find("stock"), std::string::npos);
}
} // namespace
