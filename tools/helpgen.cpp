// helpgen: writes the help page of every game of a games file, and the page that lists them.
//
// Usage: helpgen GAMES TEXTS TEMPLATE OUTPUT
//   GAMES     a games file, plain or compressed
//   TEXTS     the folder of the games' own descriptions, "<base>.txt" (plain UTF-8 text; a blank
//             line starts a new paragraph)
//   TEMPLATE  the page of the game list, in which the line "<!-- GAMES -->" becomes the list
//   OUTPUT    the help folder: every game's page is written there as "<base>.html", the list as
//             "games.html"
//
// A game's page gives its name, its description and the rules of its piles in words, as the
// game's piles describe themselves on the table. A game without a description still gets its
// page; the tool warns. A game whose base name is taken (by another game, or by a page of the
// folder that the tool does not write) stops the tool: its page would hide the other one.
// Exit status: 0 done (warnings allowed), 1 a page could not be made, 2 bad arguments or input.

#include "catalogue/kovGameInfo.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireTemplate.h"
#include "library/clXMLDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The list of pages the last run wrote, so that the page of a game that is gone goes too.
constexpr const char* kManifest = ".generated-pages";
constexpr const char* kListPage = "games";
constexpr const char* kListMarker = "<!-- GAMES -->";

std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool ReadFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool WriteFile(const fs::path& path, const std::string& text)
{
    // Written beside the page and renamed, so that a page is never seen half written.
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text) || !out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

// The description's paragraphs, each as HTML.
std::string Paragraphs(const std::string& text)
{
    std::string html, paragraph;
    std::istringstream lines(text);
    std::string line;
    const auto flush = [&] {
        if (!paragraph.empty())
            html += "<p>" + Escape(paragraph) + "</p>\n";
        paragraph.clear();
    };
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty()) {
            flush();
            continue;
        }
        if (!paragraph.empty())
            paragraph += ' ';
        paragraph += line;
    }
    flush();
    return html;
}

// What a pile says of itself, with cards on it and empty.
struct PileRules {
    std::string filled;
    std::string moving;
    std::string empty;
    bool operator<(const PileRules& other) const
    {
        return std::tie(filled, moving, empty) < std::tie(other.filled, other.moving, other.empty);
    }
    bool operator==(const PileRules& other) const
    {
        return filled == other.filled && moving == other.moving && empty == other.empty;
    }
};

// The game's other piles decide whether any of them gives the pile a card or takes one from it.
PileRules Describe(kovPile* pile, const kovSolitaireTemplate& game)
{
    PileRules rules;
    rules.empty = Trim(pile->DescribeBuild(game.piles, game.pileCount));
    // The rules of a pile that holds cards: a card lent for the question, taken back at once.
    kovCard card;
    if (pile->AddCard(&card)) {
        rules.filled = Trim(pile->DescribeBuild(game.piles, game.pileCount));
        rules.moving = Trim(pile->DescribeMove(game.piles, game.pileCount));
        pile->RemoveTop();
    }
    if (rules.moving.rfind("- ", 0) == 0)
        rules.moving.erase(0, 2);
    return rules;
}

std::string Sentence(std::string text)
{
    if (text.empty())
        return text;
    if (text.back() != '.')
        text += '.';
    return Escape(text);
}

std::string RuleItems(const PileRules& rules)
{
    std::string html;
    if (!rules.filled.empty())
        html += "<li>With cards: " + Sentence(rules.filled) + "</li>\n";
    if (!rules.moving.empty()) {
        std::string moving = rules.moving;
        moving[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(moving[0])));
        html += "<li>Moving: " + Sentence(moving) + "</li>\n";
    }
    if (!rules.empty.empty() && rules.empty != rules.filled)
        html += "<li>When empty: " + Sentence(rules.empty) + "</li>\n";
    return html;
}

std::string PilesText(int count)
{
    return count == 1 ? "1 pile" : std::to_string(count) + " piles";
}

// The rules of the game's piles, kind by kind in the order a player meets them.
std::string PileSection(kovSolitaireTemplate& game)
{
    struct Kind {
        uint32_t kind;
        int32_t count;
    };
    const Kind kinds[] = {{kovLocation::kStock, game.stockCount},
                          {kovLocation::kWaste, game.wasteCount},
                          {kovLocation::kFoundation, game.foundationCount},
                          {kovLocation::kStore, game.storeCount},
                          {kovLocation::kReserve, game.reserveCount}};
    std::string html;
    for (const Kind& kind : kinds) {
        if (kind.count <= 0)
            continue;
        // Piles of one kind with the same rules are told once, in the order they first come.
        std::vector<std::pair<PileRules, int>> groups;
        for (int32_t i = 0; i < kind.count; ++i) {
            kovPile* pile = game.PileAt(kind.kind, i);
            if (pile == nullptr)
                continue;
            const PileRules rules = Describe(pile, game);
            auto found = std::find_if(groups.begin(), groups.end(),
                                      [&](const auto& group) { return group.first == rules; });
            if (found == groups.end())
                groups.emplace_back(rules, 1);
            else
                ++found->second;
        }
        html += "<h3>" + Escape(kovPile::KindName(kind.kind)) + "</h3>\n";
        if (groups.size() == 1) {
            html += "<p>" + PilesText(kind.count) + ".</p>\n<ul>\n" +
                    RuleItems(groups.front().first) + "</ul>\n";
            continue;
        }
        html += "<p>" + PilesText(kind.count) + ", with these rules:</p>\n<ul>\n";
        for (const auto& [rules, count] : groups)
            html += "<li>" + std::to_string(count) + " of them:\n<ul>\n" + RuleItems(rules) +
                    "</ul></li>\n";
        html += "</ul>\n";
    }
    return html;
}

std::string GamePage(const std::string& name, const std::string& description,
                     const std::string& piles, int32_t decks)
{
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       Escape(name) + "</title>\n</head>\n<body>\n" +
                       "<p><a href=\"contents.html\">Contents</a> | "
                       "<a href=\"games.html\">All games</a></p>\n" +
                       "<h1>" + Escape(name) + "</h1>\n" + description;
    html += "<h2>Cards</h2>\n<p>" +
            std::string(decks == 1 ? "One deck." : std::to_string(decks) + " decks.") + "</p>\n";
    if (!piles.empty())
        html += "<h2>The piles</h2>\n" + piles;
    else
        html += "<p>The rules of this game's piles could not be read.</p>\n";
    html += "</body>\n</html>\n";
    return html;
}

struct Entry {
    std::string name;
    std::string base;
};

bool LessByName(const Entry& a, const Entry& b)
{
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    return lower(a.name) < lower(b.name);
}

int Run(const char* gamesPath, const fs::path& texts, const fs::path& templatePath,
        const fs::path& output)
{
    clXMLDocument document;
    if (!document.Decrypt(gamesPath) && !document.Load(gamesPath)) {
        std::fprintf(stderr, "helpgen: %s cannot be read as a games file\n", gamesPath);
        return 2;
    }
    document.ResetCursor();
    if (!document.FindElement("QUORVEL")) {
        std::fprintf(stderr, "helpgen: %s has no QUORVEL root element\n", gamesPath);
        return 2;
    }
    std::string listTemplate;
    if (!ReadFile(templatePath, listTemplate) ||
        listTemplate.find(kListMarker) == std::string::npos) {
        std::fprintf(stderr, "helpgen: %s cannot be read or has no line %s\n", templatePath.c_str(),
                     kListMarker);
        return 2;
    }
    std::error_code error;
    fs::create_directories(output, error);

    // The pages this tool wrote last time; any other page of the folder is not ours to replace.
    std::set<std::string> previous;
    {
        std::string manifest;
        if (ReadFile(output / kManifest, manifest)) {
            std::istringstream lines(manifest);
            for (std::string line; std::getline(lines, line);)
                if (!Trim(line).empty())
                    previous.insert(Trim(line));
        }
    }
    // The pages written by hand lie beside the list's template.
    const fs::path handWritten = templatePath.parent_path();
    const auto takenByOthers = [&](const std::string& base) {
        return base == kListPage || fs::exists(handWritten / (base + ".html")) ||
               (previous.count(base) == 0 && fs::exists(output / (base + ".html")));
    };

    std::vector<Entry> entries;
    std::set<std::string> bases;
    int status = 0;
    for (bool more = document.FindElement("GAME"); more; more = document.FindNextElement("GAME")) {
        kovGameInfo record;
        if (!kovGameInfo::LoadGame(&document, &record))
            continue; // the catalogue skips it too
        const std::string name = record.name.GetString();
        const std::string base = record.base.GetString();
        if (!bases.insert(base).second || takenByOthers(base)) {
            std::fprintf(stderr, "helpgen: %s: the base name \"%s\" of \"%s\" is taken\n",
                         gamesPath, base.c_str(), name.c_str());
            status = 1;
            continue;
        }

        std::string description;
        if (ReadFile(texts / (base + ".txt"), description) && !Trim(description).empty()) {
            description = Paragraphs(description);
        } else {
            std::fprintf(stderr,
                         "helpgen: warning: no description of \"%s\" (%s); its page has "
                         "the rules only\n",
                         name.c_str(), (texts / (base + ".txt")).c_str());
            description.clear();
        }

        std::string piles;
        kovSolitaireTemplate game;
        try {
            int32_t width = 0, height = 0;
            if (document.FindElement("LAYOUT")) {
                document.GetAttribute("width", &width);
                document.GetAttribute("height", &height);
                document.ParentElement();
            }
            game.ReadDefinition(&document, width, height);
            piles = PileSection(game);
        } catch (const char*) {
            std::fprintf(stderr, "helpgen: warning: the rules of \"%s\" cannot be read: %s\n",
                         name.c_str(), game.definitionError);
        }

        if (!WriteFile(output / (base + ".html"),
                       GamePage(name, description, piles, record.decks))) {
            std::fprintf(stderr, "helpgen: %s cannot be written\n",
                         (output / (base + ".html")).c_str());
            return 1;
        }
        entries.push_back({name, base});
    }

    std::sort(entries.begin(), entries.end(), LessByName);
    std::string list = "<ul>\n";
    for (const Entry& entry : entries)
        list +=
            "<li><a href=\"" + Escape(entry.base) + ".html\">" + Escape(entry.name) + "</a></li>\n";
    list += "</ul>\n";
    if (entries.empty())
        list = "<p>No games are installed.</p>\n";
    std::string page = listTemplate;
    page.replace(page.find(kListMarker), std::strlen(kListMarker), list);
    if (!WriteFile(output / (std::string(kListPage) + ".html"), page)) {
        std::fprintf(stderr, "helpgen: the list of games cannot be written\n");
        return 1;
    }

    // The pages of games that are gone.
    std::string manifest;
    for (const Entry& entry : entries)
        manifest += entry.base + "\n";
    for (const std::string& base : previous)
        if (bases.count(base) == 0)
            fs::remove(output / (base + ".html"), error);
    if (!WriteFile(output / kManifest, manifest)) {
        std::fprintf(stderr, "helpgen: %s cannot be written\n", (output / kManifest).c_str());
        return 1;
    }
    std::printf("helpgen: %zu game pages\n", entries.size());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: helpgen GAMES TEXTS TEMPLATE OUTPUT\n");
        return 2;
    }
    return Run(argv[1], argv[2], argv[3], argv[4]);
}
