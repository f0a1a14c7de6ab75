// Parsing speed of a games file: parse about 1 MB of text shaped like one, then visit every
// element and attribute through the cursor, as the definition reader does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "library/clXMLDocument.h"

namespace {

// Appends whole games until the text has reached the wanted size, then closes the root element.
// The size is tested only before a game starts, so the result runs past the wanted size by part of
// a game and the closing tag.
std::string GamesFileText(size_t wanted)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QUORVEL version=\"1.1\">\r\n";
    // Holds one formatted piece at a time. The longest piece must stay under 512 bytes with its
    // NUL, because snprintf would cut it and leave broken XML.
    char line[512];
    for (int game = 1; text.size() < wanted; ++game) {
        // The values vary with the game number: game 1 gets 2 decks and id 0x1, game 10 gets 1
        // deck and id 0xA. The "&amp;" in the group gives the parser an entity to decode in each
        // game.
        std::snprintf(
            line, sizeof line,
            "<GAME name=\"Game %d\" group=\"Builders &amp; Packers\" decks=\"%d\" id=\"0x%X\">\r\n"
            "<GOAL type=\"foundation\" score=\"52\" />\r\n"
            "<CARDS type=\"standard\" jokers=\"no\" />\r\n<LAYOUT>\r\n",
            game, 1 + game % 2, game);
        text += line;
        for (int pile = 0; pile < 12; ++pile) {
            std::snprintf(
                line, sizeof line,
                "<PILE kind=\"tableau\" x=\"%d\" y=\"%d\" spread=\"down\" face=\"up\" "
                "build=\"down alternate\" move=\"sequence\" empty=\"king\" redeal=\"0\" />\r\n",
                pile * 90, 200 + pile);
            text += line;
        }
        text +=
            "</LAYOUT>\r\n<DEAL method=\"standard\" count=\"3\" />\r\n"
            "<RULES autoplay=\"yes\" force=\"none\" update=\"none\">Cards move one at a time to "
            "the foundations.</RULES>\r\n</GAME>\r\n";
    }
    text += "</QUORVEL>\r\n";
    return text;
}

// Visits every node below the cursor's start and reads every attribute value.
size_t Walk(clXMLDocument& document)
{
    // Sums the first byte of each value, so that the result depends on every attribute read.
    size_t seen = 0;
    clXMLNode* start = document.GetCursor();
    for (;;) {
        clXMLNode* node = document.GetCursor();
        for (uint32_t i = 0; i < node->GetAttributeCount(); ++i) {
            const char* value = node->AttributeAt(i)->GetValue();
            seen += value ? static_cast<unsigned char>(value[0]) : 0;
        }
        if (document.FirstChild())
            continue;
        // At a leaf or the end of a branch, climb until some ancestor has a next sibling. Reaching
        // the start again means that everything below it was visited, and it leaves the cursor
        // where it began.
        while (!document.NextSibling()) {
            document.ParentElement();
            if (document.GetCursor() == start)
                return seen;
        }
    }
}

void BM_ParseGamesFile(benchmark::State& state)
{
    // Built once, outside the timed loop, so that only parsing and walking are measured.
    const std::string text = GamesFileText(1 << 20);
    clXMLDocument document;
    for (auto _ : state) {
        document.Parse(text.data(), static_cast<uint32_t>(text.size()));
        benchmark::DoNotOptimize(Walk(document));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseGamesFile)->Unit(benchmark::kMillisecond);

} // namespace
