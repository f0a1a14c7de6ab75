// Every rule code a games file can name, each in a small made-up definition on a few base
// layouts (dealt like Klondike, FreeCell, Canfield and Gaps), played at random by
// the conformance suite's player with its checks: no card lost or doubled, every table seen
// again after undo or redo the one seen before, and every deal surviving a save, a restart
// that gives the fresh deal, a load with verification and a replay. A player's own games file
// can name any of these codes on any layout: where a rule makes no sense on a layout, the
// game must still keep its cards and replay its own history.
//
// The codes come from the keyword tables themselves, so that a new keyword is swept without
// being listed here. One test per family and layout, so that CTest spreads them over its jobs.
// Deals 1 to LARKSPIRE_SWEEP_DEALS (2 by default), LARKSPIRE_SWEEP_ACTIONS actions each (30 by
// default), and LARKSPIRE_SWEEP_ONLY plays one keyword alone; the player's choices come from
// LARKSPIRE_GAMES_SEED as in the conformance suite.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConformancePlayer.h"
#include "GameStage.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovKeywordTable.h"

namespace {

using conformance::Knob;
using conformance::Mix;
using conformance::PlayDeal;
using conformance::SuiteSeed;

const int kDeals = Knob("LARKSPIRE_SWEEP_DEALS", 2);
const int kActions = Knob("LARKSPIRE_SWEEP_ACTIONS", 30);

// One keyword alone (LARKSPIRE_SWEEP_ONLY), for playing a failure again; every one when unset.
bool Swept(const char* word)
{
    const char* only = std::getenv("LARKSPIRE_SWEEP_ONLY");
    return only == nullptr || *only == '\0' || kovKeywordTable::Equal(only, word);
}

// A base layout and the rules its game plays by; a family replaces one of them by its code.
struct Layout {
    const char* name;
    const char* piles;    // the LAYOUT element's contents
    const char* action;   // the ACTION element's contents
    const char* autoplay; // the rules' elements besides ACTION
    const char* force;
    const char* update;
};

// The symbol pile of the layouts whose empty actions are swept: the piles a symbol action acts
// on are the layout's own.
constexpr const char* kSymbolPile = "<SYMBOL><POSITION x='12' y='4.6'/></SYMBOL>";

const Layout kLayouts[] = {
    {"Klondike",
     "<STOCK><PILE face='down'/><POSITION x='0' y='0'/></STOCK>"
     "<WASTE><PILE face='up'/><POSITION x='1.2' y='0'/></WASTE>"
     "<FOUNDATION count='4'><POSITION type='across' x='3.6' y='0' space='0.2'/></FOUNDATION>"
     "<TABLEAU count='7'><PILE base='king'/><START type='increasing' face='top'/>"
     "<BUILD type='downalternating'/><MOVE type='downalternating'/>"
     "<POSITION type='across' x='0' y='1.3' space='0.2'/><SPREAD type='tableau'/></TABLEAU>",
     "<STOCK quick='dealstocktowaste' empty='refreshstock' cards='1'/>",
     "<AUTOPLAY type='balanced'/>", "<FORCE action='revealtopcard'/>", ""},
    {"FreeCell",
     "<RESERVE count='4'><PILE size='1'/><POSITION type='across' x='0.3' y='0' space='0.1'/>"
     "</RESERVE>"
     "<FOUNDATION count='4'><POSITION type='across' x='5.3' y='0' space='0.1'/></FOUNDATION>"
     "<TABLEAU count='8'><BUILD type='downalternating'/><MOVE type='downalternating'/>"
     "<POSITION type='across' x='0.3' y='1.3' space='0.2'/><SPREAD type='tableau'/></TABLEAU>",
     "", "<AUTOPLAY type='balanced'/>", "", "<UPDATE type='freecell'/>"},
    {"Canfield",
     "<STOCK><PILE face='down'/><POSITION x='0' y='0'/></STOCK>"
     "<WASTE><PILE face='up'/><POSITION x='1.2' y='0'/></WASTE>"
     "<FOUNDATION count='1'><PILE size='13' base='none'/><START count='1'/>"
     "<POSITION x='3.5' y='0'/></FOUNDATION>"
     "<FOUNDATION count='3'><PILE size='13' base='foundation' terminus='any'/>"
     "<POSITION type='across' x='4.7' y='0' space='0.2'/></FOUNDATION>"
     "<RESERVE><START count='13'/><MOVE type='any' max='1'/><TARGET default='false'/>"
     "<FILL default='false'/><POSITION x='0' y='1.3'/></RESERVE>"
     "<TABLEAU count='4'><PILE terminus='any'/><START count='1'/>"
     "<BUILD type='downalternating'/><MOVE type='downalternating'/>"
     "<POSITION type='across' x='1.6' y='1.3' space='0.2'/><SPREAD type='tableau'/></TABLEAU>",
     "<STOCK quick='dealstocktowaste' empty='refreshstock' cards='3'/>",
     "<AUTOPLAY type='balanced'/>", "<FORCE action='fillspacefromreserve'/>", ""},
    {"Gaps",
     "<TABLEAU count='13'><PILE size='1'/><START count='1'/><MOVE type='any' max='1'/>"
     "<POSITION type='across' x='0' y='0' space='0.05'/></TABLEAU>"
     "<TABLEAU count='13'><PILE size='1'/><START count='1'/><MOVE type='any' max='1'/>"
     "<POSITION type='across' x='0' y='1.1' space='0.05'/></TABLEAU>"
     "<TABLEAU count='13'><PILE size='1'/><START count='1'/><MOVE type='any' max='1'/>"
     "<POSITION type='across' x='0' y='2.2' space='0.05'/></TABLEAU>"
     "<TABLEAU count='13'><PILE size='1'/><START count='1'/><MOVE type='any' max='1'/>"
     "<POSITION type='across' x='0' y='3.3' space='0.05'/></TABLEAU>",
     "", "", "", ""},
};

// What a family changes in a layout's definition for one keyword.
struct Parts {
    std::string goal = "foundations";
    std::string scoring = "foundations";
    std::string deal;
    std::string symbolPile;
    std::string action;
    std::string autoplay;
    std::string force;
    std::string update;
    std::string legality;
};

std::string Definition(const Parts& parts, const Layout& layout)
{
    return "<GOAL object='" + parts.goal + "' scoring='" + parts.scoring + "'/><CARDS decks='1'/>" +
           parts.deal + "<LAYOUT width='14' height='6'>" + layout.piles + parts.symbolPile +
           "</LAYOUT><RULES><ACTION>" + parts.action + "</ACTION>" + parts.autoplay + parts.force +
           parts.update + parts.legality + "</RULES>";
}

struct Family {
    const char* name;
    const kovKeywordTable* table;
    void (*apply)(Parts& parts, const std::string& word);
};

std::string Attribute(const char* element, const char* attribute, const std::string& word)
{
    return std::string("<") + element + " " + attribute + "='" + word + "'/>";
}

// The pairing rules are pile actions: the quick actions carry them, on the tableau, the
// reserves and the waste as the pairing games name them, and on the stock.
const Family kFamilies[] = {
    {"DealMethod", &kovKeywordTable::DealMethod,
     [](Parts& parts, const std::string& word) { parts.deal = Attribute("DEAL", "method", word); }},
    {"QuickAction", &kovKeywordTable::Action,
     [](Parts& parts, const std::string& word) {
         parts.action = "<STOCK quick='" + word + "' empty='refreshstock'/><TABLEAU quick='" +
                        word + "'/><RESERVE quick='" + word + "'/><WASTE quick='" + word + "'/>";
     }},
    {"EmptyAction", &kovKeywordTable::Action,
     [](Parts& parts, const std::string& word) {
         parts.symbolPile = kSymbolPile;
         parts.action = "<STOCK quick='dealstocktowaste' empty='" + word +
                        "' limit='2'/><TABLEAU empty='" + word + "'/><RESERVE empty='" + word +
                        "'/><WASTE empty='" + word + "'/><FOUNDATION empty='" + word +
                        "'/><SYMBOL action='" + word + "' limit='2'/>";
     }},
    {"Legality", &kovKeywordTable::Legality,
     [](Parts& parts, const std::string& word) {
         parts.legality = Attribute("LEGALITY", "type", word);
     }},
    {"Goal", &kovKeywordTable::Goal,
     [](Parts& parts, const std::string& word) { parts.goal = word; }},
    {"Scoring", &kovKeywordTable::Scoring,
     [](Parts& parts, const std::string& word) { parts.scoring = word; }},
    {"AutoPlay", &kovKeywordTable::AutoPlay,
     [](Parts& parts, const std::string& word) {
         parts.autoplay = Attribute("AUTOPLAY", "type", word);
     }},
    {"Force", &kovKeywordTable::Force,
     [](Parts& parts, const std::string& word) {
         parts.force = Attribute("FORCE", "action", word);
     }},
    {"Update", &kovKeywordTable::Update,
     [](Parts& parts, const std::string& word) {
         parts.update = Attribute("UPDATE", "type", word);
     }},
};

struct SweepParam {
    const Family* family;
    const Layout* layout;
};

void PrintTo(const SweepParam& param, std::ostream* out)
{
    *out << param.family->name << " on " << param.layout->name;
}

std::vector<SweepParam> SweepParams()
{
    std::vector<SweepParam> params;
    for (const Family& family : kFamilies)
        for (const Layout& layout : kLayouts)
            params.push_back({&family, &layout});
    return params;
}

class RuleCodeSweep : public gamestests::GameStage,
                      public ::testing::WithParamInterface<SweepParam> {
protected:
    // Plays the definition on deals 1 to kDeals; false after the first failure.
    bool Sweep(const std::string& name, const std::string& body)
    {
        LoadRecord(body);
        if (HasFatalFailure())
            return false;
        gOptions.SetGameName(record.name.GetString());
        auto* started = StartGame<kovSolitaireGame>();
        if (started == nullptr) {
            ADD_FAILURE() << name << " does not start:\n" << body;
            return false;
        }
        bool passed = true;
        const uint64_t seed = Mix(SuiteSeed(), name);
        for (int64_t deal = 1; deal <= kDeals && passed; ++deal)
            passed =
                PlayDeal(*started, name, deal, seed ^ static_cast<uint64_t>(deal), kActions, temp)
                    .passed;
        if (!passed)
            std::cout << "definition of " << name << ":\n" << body << "\n";
        delete gCurrentGame;
        gCurrentGame = nullptr;
        return passed;
    }
};

TEST_P(RuleCodeSweep, EveryCodeKeepsItsCardsAndReplaysItsHistory)
{
    const Family& family = *GetParam().family;
    const Layout& layout = *GetParam().layout;
    std::cout << family.name << " on " << layout.name << ", seed " << SuiteSeed()
              << " (LARKSPIRE_GAMES_SEED)\n";
    int failed = 0;
    for (size_t i = 0; i < family.table->Count(); ++i) {
        const std::string word = family.table->At(i).word;
        if (!Swept(word.c_str()))
            continue;
        Parts parts;
        parts.action = layout.action;
        parts.autoplay = layout.autoplay;
        parts.force = layout.force;
        parts.update = layout.update;
        family.apply(parts, word);
        const std::string name = std::string(family.name) + " " + word + " on " + layout.name;
        failed += Sweep(name, Definition(parts, layout)) ? 0 : 1;
    }
    EXPECT_EQ(failed, 0) << "codes of " << family.name << " failed on " << layout.name;
}

INSTANTIATE_TEST_SUITE_P(Codes, RuleCodeSweep, ::testing::ValuesIn(SweepParams()),
                         [](const ::testing::TestParamInfo<SweepParam>& info) {
                             return std::string(info.param.family->name) + "On" +
                                    info.param.layout->name;
                         });

} // namespace
