// kovgames-check: reads a games file, plain or compressed, and reports for every game what
// the game-definition reader skips, falls back on or refuses. The reader itself does the
// reading, so the checker sees exactly what a game would see.
//
// Usage: kovgames-check FILE...
// Exit status: 0 when every definition is clean, 1 when something was found, 2 when a file
// cannot be read as a games file.

#include "engine/model/kovDefinitionReport.h"
#include "engine/model/game/kovSolitaireTemplate.h"
#include "library/clXMLDocument.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace {
const char* IssueName(kovDefinitionIssue issue)
{
    switch (issue) {
        case kovDefinitionIssue::UnknownElement: return "unknown element";
        case kovDefinitionIssue::UnknownKeyword: return "unknown keyword";
        case kovDefinitionIssue::SilentZero: return "falls back to 0";
        case kovDefinitionIssue::NotANumber: return "not a number";
        case kovDefinitionIssue::Adjusted: return "adjusted";
        case kovDefinitionIssue::Refused: return "refused";
        case kovDefinitionIssue::Blocking: return "blocks play";
    }
    return "finding";
}

class Printer : public kovDefinitionReport {
public:
    void Report(kovDefinitionIssue issue, const char* where, const char* text) override
    {
        std::printf("  %s: %s: %s\n", IssueName(issue), where, text);
        ++findings;
    }
    int findings = 0;
};

int32_t LayoutSize(clXMLDocument& document, const char* name)
{
    int32_t value = 0;
    if (document.FindElement("LAYOUT")) {
        if (const char* text = document.GetAttribute(name))
            value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        document.ParentElement();
    }
    return value;
}

// 0 clean, 1 findings, 2 unreadable.
int CheckFile(const char* path)
{
    clXMLDocument document;
    if (!document.Decrypt(path) && !document.Load(path)) {
        std::fprintf(stderr, "kovgames-check: %s cannot be read\n", path);
        return 2;
    }
    document.ResetCursor();
    if (!document.FindElement("QUORVEL")) {
        std::fprintf(stderr, "kovgames-check: %s has no QUORVEL root element\n", path);
        return 2;
    }
    int games = 0, gamesWithFindings = 0;
    for (bool more = document.FindElement("GAME"); more; more = document.FindNextElement("GAME")) {
        ++games;
        const char* name = document.GetAttribute("name");
        std::printf("%s: game %d \"%s\"\n", path, games, name != nullptr ? name : "(no name)");
        Printer printer;
        if (name == nullptr)
            printer.Report(kovDefinitionIssue::Refused, "GAME",
                           "a GAME without a name is skipped by the catalogue");
        kovSolitaireTemplate game;
        game.SetReport(&printer);
        try {
            game.ReadDefinition(&document, LayoutSize(document, "width"),
                                LayoutSize(document, "height"));
        } catch (const char*) {
            // The report has the reason.
        }
        if (printer.findings == 0)
            std::printf("  ok\n");
        else
            ++gamesWithFindings;
    }
    std::printf("%s: %d games, %d with findings\n", path, games, gamesWithFindings);
    return gamesWithFindings != 0 ? 1 : 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kovgames-check FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i)
        status = std::max(status, CheckFile(argv[i]));
    return status;
}
