// Shortcut keys a definition asks for must be keys a player can type: numbers far outside the
// character range neither overflow the reader nor reach a pile, and the checker is told.
#include "engine/model/kovDefinitionReport.h"
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireTemplate.h"
#include "library/clXMLDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Findings : public kovDefinitionReport {
public:
    void Report(kovDefinitionIssue issue, const char* where, const char* text) override
    {
        if (issue == kovDefinitionIssue::Adjusted)
            texts.push_back(std::string(where) + ": " + text);
    }
    std::vector<std::string> texts;
};

struct Case {
    const char* shortcut; // the SHORTCUT element, inside a RESERVE of `piles` piles
    int piles;
    const char* keys;     // the key each pile gets, '.' for none
    const char* reported; // part of the finding, or "" when the keys are all in range
};

TEST(ShortcutKeys, KeysOutsideTheTypeableRangeAreNotSetAndAreReported)
{
    const Case cases[] = {
        // Stepping on from the largest number must not overflow.
        {"<SHORTCUT type='letters' key='2147483647'/>", 2, "..", "126: 2 "},
        {"<SHORTCUT type='letters' key='2147483647'/>", 1, ".", "(the first 2147483647"},
        {"<SHORTCUT type='letters' key='125'/>", 3, "}~.", "126: 1 "},
        {"<SHORTCUT type='letters' key='88'/>", 3, "XYZ", ""},
        {"<SHORTCUT type='numbers' key='-3'/>", 2, "..", "(the first -3"},
        {"<SHORTCUT type='numbers' key='56'/>", 3, "890", ""},
        {"<SHORTCUT type='custom' keys='A\xC3\xA9'/>", 3, "A..", "(the first 195"},
        {"<SHORTCUT key='\xC3\xA9'/>", 1, ".", "(the first 195"},
        {"<SHORTCUT key='~'/>", 1, "~", ""},
    };
    for (const Case& c : cases) {
        const std::string text = "<QUORVEL><GAME name='Test'><LAYOUT><RESERVE count='" +
                                 std::to_string(c.piles) + "'>" + c.shortcut +
                                 "</RESERVE></LAYOUT></GAME></QUORVEL>";
        clXMLDocument document;
        ASSERT_TRUE(document.Parse(text.data(), static_cast<uint32_t>(text.size())));
        document.ResetCursor();
        ASSERT_TRUE(document.FindElement("QUORVEL") && document.FindElement("GAME"));
        Findings findings;
        kovSolitaireTemplate game;
        game.SetReport(&findings);
        try {
            game.ReadDefinition(&document, 10, 6);
        } catch (const char* step) {
            ADD_FAILURE() << c.shortcut << ": " << step;
        }
        ASSERT_EQ(game.pileCount, c.piles) << c.shortcut;
        for (int i = 0; i < c.piles; ++i) {
            const uint32_t expected = c.keys[i] == '.' ? 0u : static_cast<uint8_t>(c.keys[i]);
            EXPECT_EQ(game.piles[i]->shortcutKey, expected) << c.shortcut << " pile " << i;
        }
        if (c.reported[0] == 0) {
            EXPECT_TRUE(findings.texts.empty()) << c.shortcut << ": " << findings.texts[0];
            continue;
        }
        ASSERT_EQ(findings.texts.size(), 1u) << c.shortcut;
        EXPECT_NE(findings.texts[0].find("LAYOUT/RESERVE/SHORTCUT"), std::string::npos)
            << findings.texts[0];
        EXPECT_NE(findings.texts[0].find("outside the key range 32 to 126"), std::string::npos)
            << findings.texts[0];
        EXPECT_NE(findings.texts[0].find(c.reported), std::string::npos) << findings.texts[0];
    }
}

} // namespace
