/*
 * Turns the XML definition of one game into piles, rule codes and settings. ReadTemplate gets the
 * document from the game record, and ReadDefinition runs the section readers in a fixed order,
 * with the layout before the rules because the action readers write to piles the layout made. The
 * readers share one document cursor and one path text: each must leave the cursor on the element
 * where it found it, and the path names that element in findings. Small faults go through Note and
 * reading continues with a fallback; Refuse throws and ends the reading.
 */
#include "engine/model/game/kovSolitaireTemplate.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovDefinitionReport.h"
#include "engine/model/kovKeywordTable.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovPileFilter.h"
#include "catalogue/kovGameInfo.h"
#include "library/clError.h"
#include "library/clXMLDocument.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {
// Refusals are thrown as a plain C string, the type that ReadTemplate catches.
const char* const kRefusal = "kovSolitaireTemplate::ReadTemplate";

bool SameName(const char* name, const char* wanted)
{
    // Comments, text and other nameless nodes have no name and never match.
    return name != nullptr && std::strcmp(name, wanted) == 0;
}

// Tells whether a number used up its whole text. Trailing blanks are accepted, so "12 " counts as
// a number and "12px" does not.
bool OnlyBlanksFrom(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    return *p == 0;
}
} // namespace

kovSolitaireTemplate::kovSolitaireTemplate(kovGameInfo* info) : kovSolitaireRules(info) {}

kovSolitaireTemplate::~kovSolitaireTemplate() = default;

uint32_t kovSolitaireTemplate::ParseAction(const char* text)
{
    return static_cast<uint32_t>(kovKeywordTable::Action.Lookup(text));
}

uint32_t kovSolitaireTemplate::ParseRank(const char* text)
{
    return static_cast<uint32_t>(kovKeywordTable::Rank.Lookup(text));
}

// --- entry points ---------------------------------------------------------------------------

void kovSolitaireTemplate::ReadTemplate()
{
    // Cleared first, so that the handler below can tell a refusal, which fills this text, from
    // another thrown string, which leaves it empty.
    definitionError[0] = 0;
    kovGameInfo* info = GetGameInfo();
    clXMLDocument* document = info != nullptr ? info->GetElement() : nullptr;
    try {
        if (info == nullptr || document == nullptr || info->element == nullptr) {
            // ReadDefinition has not run yet, so the path may still be that of an earlier reading,
            // and Refuse would report it.
            pathLength = 0;
            path[0] = 0;
            Refuse("The game record holds no game definition.");
        }
        ReadDefinition(document, info->width, info->height);
    } catch (const char*) {
        // The message is shown when there is one; the exception goes on to the caller in either
        // case.
        if (definitionError[0] != 0)
            ErrorMessage(definitionError);
        throw;
    }
}

void kovSolitaireTemplate::ReadDefinition(clXMLDocument* document, int32_t width, int32_t height)
{
    definitionError[0] = 0;
    pathLength = 0;
    path[0] = 0;
    // Kept for SetPilePosition and SetPileSpread, which limit the spread of a pile to the edge of
    // the layout.
    layoutWidth = width;
    layoutHeight = height;
    if (document == nullptr)
        Refuse("The game record holds no game definition.");
    // The cursor must be on the game's own element: anything else (a comment, another
    // element, the root) would build some other game.
    if (!SameName(document->GetName(), "GAME"))
        Refuse("The game record does not point at a GAME element.");

    EnterElement("GAME");
    try {
        // The first five names are the sections that are read, and their positions index the seen
        // array below. HELP and BACKGROUND are accepted without a finding but not read here.
        static const char* const known[] = {"GOAL",  "CARDS", "LAYOUT",    "DEAL",
                                            "RULES", "HELP",  "BACKGROUND"};
        // Report what the reader will not look at: unknown children and repeated sections.
        if (report != nullptr && document->FirstChild()) {
            bool seen[5] = {};
            do {
                const char* name = document->GetName();
                // In a do-while loop, continue goes to the condition, so the cursor still moves on
                // to the next sibling.
                if (name == nullptr)
                    continue;
                size_t k = 0;
                while (k < 7 && !SameName(name, known[k]))
                    ++k;
                if (k == 7)
                    UnknownElement(name);
                else if (k < 5) {
                    if (seen[k])
                        Note(kovDefinitionIssue::UnknownElement,
                             "a second %s element is never read", name);
                    seen[k] = true;
                }
            } while (document->NextSibling());
            // FirstChild moved the cursor down. It must be back on the GAME element before the
            // sections are looked up.
            document->ParentElement();
        }

        // This order holds whatever the order in the file. RULES has to follow LAYOUT, because its
        // action readers loop over the piles that exist by then.
        static const Child sections[] = {
            {"GOAL", &kovSolitaireTemplate::ReadGoal},
            {"CARDS", &kovSolitaireTemplate::ReadCards},
            {"LAYOUT", &kovSolitaireTemplate::ReadLayout},
            {"DEAL", &kovSolitaireTemplate::ReadDeal},
            {"RULES", &kovSolitaireTemplate::ReadRules},
        };
        for (const auto& section : sections) {
            // A missing section is skipped, and the fields its reader would set keep their values.
            if (!document->FindElement(section.name))
                continue;
            const auto reader = section.reader;
            EnterElement(section.name);
            (this->*reader)(document);
            LeaveElement();
            document->ParentElement();
        }
    } catch (...) {
        // Put the cursor back on the GAME element before the failure travels on.
        while (pathLength > 0 && std::strcmp(path, "GAME") != 0) {
            LeaveElement();
            document->ParentElement();
        }
        LeaveElement();
        throw;
    }
    LeaveElement();
}

// --- findings -------------------------------------------------------------------------------

void kovSolitaireTemplate::EnterElement(const char* name)
{
    int written = std::snprintf(path + pathLength, sizeof(path) - pathLength, "%s%s",
                                pathLength ? "/" : "", name);
    // The print function returns the length it wanted, not the length it wrote. The cap keeps
    // pathLength inside the buffer when a long path is cut, so the next append starts at a valid
    // place.
    if (written > 0)
        pathLength =
            std::min<uint32_t>(pathLength + static_cast<uint32_t>(written), sizeof(path) - 1);
}

void kovSolitaireTemplate::LeaveElement()
{
    // Removes the last name and then its slash: GAME/LAYOUT becomes GAME, and GAME becomes an
    // empty path.
    while (pathLength > 0 && path[pathLength - 1] != '/')
        --pathLength;
    if (pathLength > 0)
        --pathLength;
    path[pathLength] = 0;
}

void kovSolitaireTemplate::Note(kovDefinitionIssue issue, const char* format, ...)
{
    // Without a report attached, findings are dropped before any text is formatted.
    if (report == nullptr)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    report->Report(issue, path, text);
}

// Does not return. The buffered message is for the player, while the report gets the bare reason
// with the path.
void kovSolitaireTemplate::Refuse(const char* format, ...)
{
    // The 32 bytes held back make room for the prefix added below, which has 28 characters, so the
    // longest reason still fits into definitionError with its end mark.
    char reason[kErrorSize - 32];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    std::snprintf(definitionError, sizeof(definitionError), "This game cannot be played: %s",
                  reason);
    if (report != nullptr)
        report->Report(kovDefinitionIssue::Refused, path, reason);
    throw kRefusal;
}

void kovSolitaireTemplate::UnknownElement(const char* name)
{
    Note(kovDefinitionIssue::UnknownElement, "unknown element %s is skipped", name);
}

// --- attribute readers ----------------------------------------------------------------------

const char* kovSolitaireTemplate::Text(clXMLDocument* document, const char* name)
{
    return document->GetAttribute(name);
}

// A missing attribute leaves the value alone and returns false, so callers set their default first
// and may ignore the result.
bool kovSolitaireTemplate::Number(clXMLDocument* document, const char* name, int32_t& value)
{
    const char* text = document->GetAttribute(name);
    if (text == nullptr)
        return false;
    // The base follows the prefix: "0x10" is 16, "010" is 8.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 0);
    // This is a finding, not a failure: "12px" is noted and stored as 12, and a text without any
    // digits is stored as 0.
    if (end == text || !OnlyBlanksFrom(end))
        Note(kovDefinitionIssue::NotANumber, "%s=\"%s\" is not a number (reads %ld)", name, text,
             end == text ? 0L : parsed);
    // Both tests are needed because long has 32 bits on some platforms and 64 on others. The first
    // catches what does not fit a long, the second what does not fit 32 bits. The value is then
    // held at the nearer limit.
    if (errno == ERANGE || parsed > INT32_MAX || parsed < INT32_MIN) {
        Note(kovDefinitionIssue::NotANumber, "%s=\"%s\" is out of range", name, text);
        parsed = parsed < 0 ? INT32_MIN : INT32_MAX;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

// Follows the same contract as Number: missing leaves the default, and a partly readable text is
// noted and used as far as it goes.
bool kovSolitaireTemplate::Double(clXMLDocument* document, const char* name, double& value)
{
    const char* text = document->GetAttribute(name);
    if (text == nullptr)
        return false;
    char* end = nullptr;
    double parsed = std::strtod(text, &end);
    if (end == text || !OnlyBlanksFrom(end))
        Note(kovDefinitionIssue::NotANumber, "%s=\"%s\" is not a number (reads %g)", name, text,
             end == text ? 0.0 : parsed);
    value = parsed;
    return true;
}

bool kovSolitaireTemplate::Boolean(clXMLDocument* document, const char* name, bool& value)
{
    const char* text = document->GetAttribute(name);
    if (text == nullptr)
        return false;
    // The first character decides. "0", "no" and "False" are false; any text starting with another
    // character is true, even "off".
    value =
        !(text[0] == '0' || text[0] == 'N' || text[0] == 'n' || text[0] == 'F' || text[0] == 'f');
    return true;
}

// True means that the attribute is present, not that its word is known. For an unknown word the
// code is the table's fallback, and the caller's default is lost.
bool kovSolitaireTemplate::Keyword(clXMLDocument* document, const char* name,
                                   const kovKeywordTable& table, int32_t& code)
{
    const char* text = document->GetAttribute(name);
    if (text == nullptr)
        return false;
    // A fallback of 0 is reported as a kind of its own, apart from a fallback to some other code.
    if (!table.Find(text, code))
        Note(code == 0 ? kovDefinitionIssue::SilentZero : kovDefinitionIssue::UnknownKeyword,
             "%s=\"%s\" is not a %s keyword (falls back to %d)", name, text, table.Name(), code);
    return true;
}

// --- GOAL, CARDS, DEAL ----------------------------------------------------------------------

void kovSolitaireTemplate::ReadGoal(clXMLDocument* document)
{
    ReadCode(document, "object", kovKeywordTable::Goal, goal);
    ReadCode(document, "scoring", kovKeywordTable::Scoring, scoring);
}

void kovSolitaireTemplate::ReadCards(clXMLDocument* document)
{
    int32_t value = 1;
    decks = 1;
    Number(document, "decks", value);
    // More decks than the pack pile holds would lose cards; a huge count would make a huge pack.
    if (value < 1 || static_cast<uint32_t>(value) > kMaxDecks)
        Refuse("it asks for %d decks; a game uses 1 to %u.", value, kMaxDecks);
    decks = static_cast<uint32_t>(value);

    // Everything is switched off first, so a definition without a type does not inherit the card
    // flags of an earlier reading.
    oneSuit = twoSuits = threeSuits = piquet = euchre = noKings = noQueens = amazons = 0;
    int32_t flags = 0;
    if (Keyword(document, "type", kovKeywordTable::CardType, flags)) {
        // The keyword's code is a set of bits, so one word can switch on several of these flags.
        oneSuit = (flags & kovCardOneSuit) != 0;
        twoSuits = (flags & kovCardTwoSuits) != 0;
        threeSuits = (flags & kovCardThreeSuits) != 0;
        piquet = (flags & kovCardPiquet) != 0;
        euchre = (flags & kovCardEuchre) != 0;
        noKings = (flags & kovCardNoKings) != 0;
        noQueens = (flags & kovCardNoQueens) != 0;
        amazons = (flags & kovCardAmazons) != 0;
    }
    numberedShuffle = 0;
    int32_t shuffle = kovShuffleRandom;
    if (Keyword(document, "shuffle", kovKeywordTable::Shuffle, shuffle))
        numberedShuffle = shuffle == kovShuffleNumbered;
}

void kovSolitaireTemplate::ReadDeal(clXMLDocument* document)
{
    // Without the attribute, swap is on.
    bool value = true;
    Boolean(document, "swap", value);
    swap = value;
    ReadCode(document, "method", kovKeywordTable::DealMethod, dealMethod);
}

// --- RULES ----------------------------------------------------------------------------------

template <class Entry, class Visit>
void kovSolitaireTemplate::VisitChildren(clXMLDocument* document, const Entry* entries,
                                         size_t count, Visit visit)
{
    // Without children the cursor has not moved, so there must be no climb back to the parent.
    if (!document->FirstChild())
        return;
    do {
        const char* name = document->GetName();
        // Goes on to the sibling step in the loop condition, so nameless nodes are passed over
        // without a finding.
        if (name == nullptr)
            continue;
        size_t k = 0;
        while (k < count && !SameName(name, entries[k].name))
            ++k;
        if (k == count) {
            UnknownElement(name);
            continue;
        }
        EnterElement(name);
        visit(entries[k]);
        LeaveElement();
    } while (document->NextSibling());
    document->ParentElement();
}

// The tables hold member function pointers, so each call is made on this object with the cursor on
// the matching child.
void kovSolitaireTemplate::Dispatch(clXMLDocument* document, const Child* children, size_t count)
{
    VisitChildren(document, children, count,
                  [&](const Child& child) { (this->*child.reader)(document); });
}

void kovSolitaireTemplate::ReadRules(clXMLDocument* document)
{
    static const Child children[] = {
        {"ACTION", &kovSolitaireTemplate::ReadActions},
        {"AUTOPLAY", &kovSolitaireTemplate::ReadAutoPlay},
        {"FORCE", &kovSolitaireTemplate::ReadForce},
        {"UPDATE", &kovSolitaireTemplate::ReadUpdate},
        {"FIND", &kovSolitaireTemplate::ReadFind},
        {"LEGALITY", &kovSolitaireTemplate::ReadLegality},
        {"KLUDGE", &kovSolitaireTemplate::ReadKludge},
    };
    Dispatch(document, children, sizeof(children) / sizeof(children[0]));
}

void kovSolitaireTemplate::ReadActions(clXMLDocument* document)
{
    static const Child children[] = {
        {"SYMBOL", &kovSolitaireTemplate::ReadSymbolAction},
        {"STOCK", &kovSolitaireTemplate::ReadStockAction},
        {"FOUNDATION", &kovSolitaireTemplate::ReadFoundationAction},
        {"TABLEAU", &kovSolitaireTemplate::ReadTableauAction},
        {"RESERVE", &kovSolitaireTemplate::ReadReserveAction},
        {"WASTE", &kovSolitaireTemplate::ReadWasteAction},
    };
    Dispatch(document, children, sizeof(children) / sizeof(children[0]));
}

void kovSolitaireTemplate::ReadCode(clXMLDocument* document, const char* name,
                                    const kovKeywordTable& table, uint32_t& code)
{
    int32_t value = 0;
    // Unlike Number, this sets the code to 0 when the attribute is missing, so an earlier value
    // does not survive.
    code = 0;
    if (Keyword(document, name, table, value))
        code = static_cast<uint32_t>(value);
}

void kovSolitaireTemplate::ReadSymbolAction(clXMLDocument* document)
{
    ReadCode(document, "action", kovKeywordTable::Action, symbolAction);
    int32_t limit = 0;
    // A missing, zero or negative limit keeps the value the field already had.
    if (Number(document, "limit", limit) && limit > 0)
        symbolRedealLimit = static_cast<uint32_t>(limit);
    // The field uses 0 for no limit given, which is handed to the symbols as -1.
    for (int32_t i = 0; i < symbolCount; ++i)
        symbols[i]->SetRedealLimit(symbolRedealLimit != 0 ? static_cast<int32_t>(symbolRedealLimit)
                                                          : -1);
}

void kovSolitaireTemplate::ReadStockAction(clXMLDocument* document)
{
    ReadCode(document, "quick", kovKeywordTable::Action, stockQuick);
    ReadCode(document, "empty", kovKeywordTable::Action, stockEmpty);
    int32_t value = 0;
    if (Number(document, "cards", value) && value > 0)
        stockDealCount = static_cast<uint32_t>(value);
    value = 0;
    if (Number(document, "limit", value) && value > 0)
        stockRedealLimit = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < stockCount; ++i) {
        // A stock keeps its own action unless the definition names one.
        if (stockQuick != kovActionNone)
            stocks[i]->action = stockQuick;
        // A given limit wins; without one, an action for the empty stock gives -1, and without
        // either the limit is 0. So limit="2" yields 2 whatever the empty action is.
        int32_t limit = 0;
        if (stockRedealLimit != 0)
            limit = static_cast<int32_t>(stockRedealLimit);
        else if (stockEmpty != kovActionNone)
            limit = -1;
        stocks[i]->SetRedealLimit(limit);
    }
}

// Only the two codes are stored; unlike the readers for the other kinds, this one does not touch
// the action of the piles themselves.
void kovSolitaireTemplate::ReadFoundationAction(clXMLDocument* document)
{
    ReadCode(document, "quick", kovKeywordTable::Action, foundationQuick);
    ReadCode(document, "empty", kovKeywordTable::Action, foundationEmpty);
}

// Shared by tableau, reserve and waste. The quick action is also copied to each pile of the kind
// made so far; without one the piles keep the action they have.
template <class Kind>
void kovSolitaireTemplate::ReadKindAction(clXMLDocument* document, uint32_t& quick, uint32_t& empty,
                                          Kind* const* array, int32_t count)
{
    ReadCode(document, "quick", kovKeywordTable::Action, quick);
    ReadCode(document, "empty", kovKeywordTable::Action, empty);
    if (quick != kovActionNone)
        for (int32_t i = 0; i < count; ++i)
            array[i]->action = quick;
}

void kovSolitaireTemplate::ReadTableauAction(clXMLDocument* document)
{
    // The tableau of the definition is the stores array in the code, here and in the layout.
    ReadKindAction(document, tableauQuick, tableauEmpty, stores, storeCount);
}

void kovSolitaireTemplate::ReadReserveAction(clXMLDocument* document)
{
    ReadKindAction(document, reserveQuick, reserveEmpty, reserves, reserveCount);
}

void kovSolitaireTemplate::ReadWasteAction(clXMLDocument* document)
{
    ReadKindAction(document, wasteQuick, wasteEmpty, wastes, wasteCount);
}

void kovSolitaireTemplate::ReadAutoPlay(clXMLDocument* document)
{
    // A present element turns automatic play on even without a (known) type.
    int32_t code = kovAutoPlayPlain;
    Keyword(document, "type", kovKeywordTable::AutoPlay, code);
    autoPlayType = static_cast<uint32_t>(code);
}

void kovSolitaireTemplate::ReadForce(clXMLDocument* document)
{
    ReadCode(document, "action", kovKeywordTable::Force, force);
}
void kovSolitaireTemplate::ReadUpdate(clXMLDocument* document)
{
    ReadCode(document, "type", kovKeywordTable::Update, update);
}
void kovSolitaireTemplate::ReadFind(clXMLDocument* document)
{
    ReadCode(document, "type", kovKeywordTable::FindType, findType);
}
void kovSolitaireTemplate::ReadLegality(clXMLDocument* document)
{
    ReadCode(document, "type", kovKeywordTable::Legality, legality);
}
void kovSolitaireTemplate::ReadKludge(clXMLDocument* document)
{
    ReadCode(document, "type", kovKeywordTable::Kludge, kludge);
}

// --- LAYOUT ---------------------------------------------------------------------------------

void kovSolitaireTemplate::ReadLayout(clXMLDocument* document)
{
    static const Child children[] = {
        {"STOCK", &kovSolitaireTemplate::AddStockPiles},
        {"FOUNDATION", &kovSolitaireTemplate::AddFoundationPiles},
        {"TABLEAU", &kovSolitaireTemplate::AddTableauPiles},
        {"RESERVE", &kovSolitaireTemplate::AddReservePiles},
        {"WASTE", &kovSolitaireTemplate::AddWastePiles},
        {"SYMBOL", &kovSolitaireTemplate::AddSymbolPiles},
    };
    // This only asks whether there are children. The cursor climbs back because Dispatch goes down
    // again by itself.
    bool hasChildren = document->FirstChild();
    if (hasChildren)
        document->ParentElement();
    Dispatch(document, children, sizeof(children) / sizeof(children[0]));
    // An empty LAYOUT element leaves the search start as it was.
    if (hasChildren)
        storeSearchStart = 0;
}

template <class Kind>
void kovSolitaireTemplate::AddPiles(clXMLDocument* document, Kind** array, int32_t& kindCount,
                                    int32_t limit, const char* kindName)
{
    // One element without a count makes one pile. With 0 or less it makes none, but its children
    // are still read and checked.
    int32_t count = 1;
    Number(document, "count", count);
    if (count <= 0)
        count = 0;
    // Pile indexes are baked into saved games: a definition that needs more piles than the
    // table holds is refused rather than trimmed.
    if (count > limit - kindCount)
        Refuse("its layout asks for %lld %s piles; the table holds at most %d.",
               static_cast<long long>(kindCount) + count, kindName, limit);
    if (count > kMaxPiles - pileCount)
        Refuse("its layout asks for more than %d piles in all.", kMaxPiles);

    // The new piles lie next to each other in the common table, so the start and the count are
    // enough for the item readers to find them.
    int32_t first = pileCount;
    for (int32_t i = 0; i < count; ++i) {
        Kind* pile = new Kind();
        // The index runs within the kind and continues across elements: a second TABLEAU element
        // after one with 7 piles starts at 7.
        pile->pileIndex = static_cast<uint32_t>(kindCount);
        // Both tables point to the same pile, one by kind and one by overall order.
        array[kindCount++] = pile;
        piles[pileCount++] = pile;
    }
    ReadPileItems(document, count, first);
}

void kovSolitaireTemplate::AddStockPiles(clXMLDocument* document)
{
    AddPiles(document, stocks, stockCount, kMaxStocks, "stock");
}
void kovSolitaireTemplate::AddFoundationPiles(clXMLDocument* document)
{
    AddPiles(document, foundations, foundationCount, kMaxFoundations, "foundation");
}
void kovSolitaireTemplate::AddTableauPiles(clXMLDocument* document)
{
    AddPiles(document, stores, storeCount, kMaxStores, "tableau");
}
void kovSolitaireTemplate::AddReservePiles(clXMLDocument* document)
{
    AddPiles(document, reserves, reserveCount, kMaxReserves, "reserve");
}
void kovSolitaireTemplate::AddWastePiles(clXMLDocument* document)
{
    AddPiles(document, wastes, wasteCount, kMaxWastes, "waste");
}
void kovSolitaireTemplate::AddSymbolPiles(clXMLDocument* document)
{
    AddPiles(document, symbols, symbolCount, kMaxSymbols, "symbol");
}

kovPile* kovSolitaireTemplate::PileOf(int32_t first, int32_t i) const { return piles[first + i]; }

void kovSolitaireTemplate::ReadPileItems(clXMLDocument* document, int32_t count, int32_t first)
{
    using Setter = void (kovSolitaireTemplate::*)(clXMLDocument*, int32_t, int32_t);
    // Items are applied in file order. POSITION and SPREAD may come either way round, since each
    // limits the spread range with what the other has set so far.
    static const struct {
        const char* name;
        Setter setter;
    } items[] = {
        {"PILE", &kovSolitaireTemplate::SetPile},
        {"START", &kovSolitaireTemplate::SetPileStart},
        {"BUILD", &kovSolitaireTemplate::SetPileBuild},
        {"MOVE", &kovSolitaireTemplate::SetPileMove},
        {"SOURCE", &kovSolitaireTemplate::SetPileSource},
        {"TARGET", &kovSolitaireTemplate::SetPileTarget},
        {"FILL", &kovSolitaireTemplate::SetPileFill},
        {"POSITION", &kovSolitaireTemplate::SetPilePosition},
        {"SPREAD", &kovSolitaireTemplate::SetPileSpread},
        {"SHORTCUT", &kovSolitaireTemplate::SetPileShortcut},
        {"HINT", &kovSolitaireTemplate::SetPileHint},
    };
    using Item = std::remove_extent_t<decltype(items)>;
    VisitChildren(document, items, sizeof(items) / sizeof(items[0]),
                  [&](const Item& item) { (this->*item.setter)(document, count, first); });
}

void kovSolitaireTemplate::SetPile(clXMLDocument* document, int32_t count, int32_t first)
{
    int32_t size = 0;
    Number(document, "size", size);
    // A missing or zero size means the largest pile allowed.
    if (size == 0)
        size = kMaxPileSize;
    // A pile larger than the transfer groups would lose cards in a move; a negative size
    // would wrap around to a huge capacity.
    if (size < 0 || size > kMaxPileSize)
        Refuse("a pile size of %d is outside 1 to %d.", size, kMaxPileSize);

    int32_t base = 0;
    bool hasBase = false;
    const char* baseText = Text(document, "base");
    if (baseText != nullptr) {
        hasBase = true;
        // "none" asks for no base on purpose: the empty pile accepts nothing, and a foundation
        // dealt a card takes its base from that card.
        if (!kovKeywordTable::Rank.Find(baseText, base) &&
            !kovKeywordTable::Equal(baseText, "none"))
            Note(kovDefinitionIssue::SilentZero,
                 "base=\"%s\" is not a rank keyword (the empty pile accepts nothing)", baseText);
    }
    int32_t suit = 0, terminus = 0, faceCode = 0;
    bool hasSuit = Keyword(document, "suit", kovKeywordTable::Suit, suit);
    bool hasTerminus = Keyword(document, "terminus", kovKeywordTable::Rank, terminus);
    // A terminus may be an ordinary rank, the any-rank code or the ace-king code; a code above
    // these is stored all the same, but noted as blocking.
    if (hasTerminus && terminus > static_cast<int32_t>(kovRankAny) &&
        terminus != static_cast<int32_t>(kovRankAceKing))
        Note(kovDefinitionIssue::Blocking,
             "terminus=\"%s\" is no rank: the pile's step-one builds and runs refuse every card",
             Text(document, "terminus"));
    bool hasFace = Keyword(document, "face", kovKeywordTable::PileFace, faceCode);
    int32_t symbol = 0;
    bool hasSymbol = false;
    const char* symbolText = Text(document, "symbol");
    if (symbolText != nullptr) {
        hasSymbol = true;
        // Symbol words are tried first. A rank word is accepted too and gives the marker of that
        // rank.
        if (!kovKeywordTable::Symbol.Find(symbolText, symbol)) {
            int32_t rank = 0;
            if (kovKeywordTable::Rank.Find(symbolText, rank))
                symbol = static_cast<int32_t>(kovMarkerOfRank(static_cast<uint32_t>(rank)));
            else
                Note(kovDefinitionIssue::UnknownKeyword,
                     "symbol=\"%s\" is neither a symbol nor a rank keyword (falls back to %u)",
                     symbolText, kovMarkerNone);
        }
    }

    for (int32_t i = 0; i < count; ++i) {
        kovPile* pile = PileOf(first, i);
        // This throws without filling definitionError, so ReadTemplate passes the failure on
        // without showing a message.
        if (!pile->Initialize(static_cast<uint32_t>(size)))
            throw "kovSolitaireTemplate::SetPile";
        // Each setting is written when its attribute was given; otherwise the pile keeps its own
        // default.
        if (hasBase) {
            pile->baseRank = static_cast<uint32_t>(base);
            // The base also picks the marker: no rank gives the nothing marker, the three codes
            // that stand for no single rank give a blank, and a real rank gives its own marker.
            if (base == kovRankNone)
                pile->marker = kovMarkerNothing;
            else if (base == kovRankAny || base == kovRankAceKing || base == kovRankDynamic)
                pile->marker = kovMarkerBlank;
            else
                pile->marker = kovMarkerOfRank(static_cast<uint32_t>(base));
        }
        if (hasSuit)
            pile->emptySuit = static_cast<uint32_t>(suit);
        // For the terminus, any rank is stored as no rank.
        if (hasTerminus)
            pile->terminus = terminus == kovRankAny ? kovRankNone : static_cast<uint32_t>(terminus);
        if (hasFace)
            pile->face = static_cast<uint32_t>(faceCode);
        // This must come after the base, whose marker it replaces when both attributes are given.
        if (hasSymbol)
            pile->marker = static_cast<uint32_t>(symbol);
    }
}

void kovSolitaireTemplate::SetPileStart(clXMLDocument* document, int32_t count, int32_t first)
{
    int32_t type = kovStartConstant;
    Keyword(document, "type", kovKeywordTable::StartType, type);
    int32_t start = 0;
    // The default start depends on the type: 1 for increasing and up-down, the number of piles for
    // decreasing, 0 for constant. A count attribute replaces it.
    if (type == kovStartIncreasing || type == kovStartUpDown)
        start = 1;
    else if (type == kovStartDecreasing)
        start = count;
    Number(document, "count", start);

    bool clamped = false;
    for (int32_t i = 0; i < count; ++i) {
        // Held in 64 bits, so adding a pile number to a start near the 32-bit limit cannot
        // overflow; the result is capped when stored.
        int64_t value = start;
        // With 7 piles and the default start, increasing deals 1 to 7, decreasing deals 7 to 1,
        // and up-down deals 1 2 3 4 3 2 1.
        if (type == kovStartIncreasing)
            value += i;
        else if (type == kovStartDecreasing)
            value -= i;
        else if (type == kovStartUpDown)
            value += std::min(i, count - 1 - i);
        // A negative count would give the pile every card that is left.
        if (value < 0) {
            value = 0;
            clamped = true;
        }
        PileOf(first, i)->startCount = static_cast<uint32_t>(std::min<int64_t>(value, INT32_MAX));
    }
    if (clamped)
        Note(kovDefinitionIssue::Adjusted, "opening counts below 0 are dealt as 0");

    int32_t code = 0;
    if (Keyword(document, "rank", kovKeywordTable::Rank, code))
        for (int32_t i = 0; i < count; ++i)
            PileOf(first, i)->startRank = static_cast<uint32_t>(code);
    if (Keyword(document, "suit", kovKeywordTable::Suit, code))
        for (int32_t i = 0; i < count; ++i)
            PileOf(first, i)->startSuit = static_cast<uint32_t>(code);
    if (Keyword(document, "face", kovKeywordTable::StartFace, code))
        for (int32_t i = 0; i < count; ++i)
            PileOf(first, i)->startFace = static_cast<uint32_t>(code);
}

// Fills one rule in each pile of the element; the member pointer selects the build or the move
// rule, so both elements share the same attributes.
void kovSolitaireTemplate::ReadRule(clXMLDocument* document, kovPileRule kovPile::*member,
                                    int32_t count, int32_t first)
{
    const kovKeyword* type = nullptr;
    const char* typeText = Text(document, "type");
    if (typeText != nullptr) {
        // One type word stands for two codes, the sequence and the pattern. An unknown word sets
        // both to 0.
        type = kovKeywordTable::RuleType.Find(typeText);
        if (type == nullptr)
            Note(kovDefinitionIssue::SilentZero,
                 "type=\"%s\" is not a build or move type (nothing may follow)", typeText);
    }
    int32_t sequence = kovSequenceNone, pattern = kovPatternNone;
    bool hasSequence = Keyword(document, "sequence", kovKeywordTable::Sequence, sequence);
    bool hasPattern = Keyword(document, "pattern", kovKeywordTable::Pattern, pattern);
    int32_t step = 1, max = 0, min = 0;
    Number(document, "step", step);
    Number(document, "max", max);
    Number(document, "min", min);

    for (int32_t i = 0; i < count; ++i) {
        kovPileRule& rule = PileOf(first, i)->*member;
        if (typeText != nullptr) {
            rule.sequence = type != nullptr ? static_cast<uint32_t>(type->code) : 0;
            rule.pattern = type != nullptr ? static_cast<uint32_t>(type->second) : 0;
        }
        // Written after the type, so an explicit sequence or pattern replaces that half and leaves
        // the other as the type set it.
        if (hasSequence)
            rule.sequence = static_cast<uint32_t>(sequence);
        if (hasPattern)
            rule.pattern = static_cast<uint32_t>(pattern);
        // These three are written even if the attributes are missing, so a BUILD or MOVE element
        // resets them to 1, 0 and 0.
        rule.step = static_cast<uint32_t>(step);
        rule.max = static_cast<uint32_t>(max);
        rule.min = static_cast<uint32_t>(min);
    }
}

void kovSolitaireTemplate::SetPileBuild(clXMLDocument* document, int32_t count, int32_t first)
{
    ReadRule(document, &kovPile::build, count, first);
}

void kovSolitaireTemplate::SetPileMove(clXMLDocument* document, int32_t count, int32_t first)
{
    ReadRule(document, &kovPile::move, count, first);
}

void kovSolitaireTemplate::ReadPileFilter(clXMLDocument* document, kovPileFilter& filter)
{
    bool allow = true;
    Boolean(document, "default", allow);
    // The filter starts from its reset state and is cleared when the default is false; the
    // attributes below then change single kinds.
    filter.Reset();
    if (!allow)
        filter.Clear();

    using Setter = void (kovPileFilter::*)(uint8_t, int32_t, int32_t);
    static const struct {
        const char* name;
        Setter setter;
    } kinds[] = {
        {"stock", &kovPileFilter::SetStock},   {"foundation", &kovPileFilter::SetFoundation},
        {"tableau", &kovPileFilter::SetStore}, {"reserve", &kovPileFilter::SetReserve},
        {"waste", &kovPileFilter::SetWaste},
    };
    for (const auto& kind : kinds) {
        const char* text = Text(document, kind.name);
        if (text == nullptr)
            continue;
        int32_t word = 0;
        // A plain true or false covers the whole kind, from pile 0 up. The setter takes the upper
        // bound before the lower one.
        if (kovKeywordTable::PileSet.Find(text, word)) {
            (filter.*kind.setter)(word == kovPileSetTrue ? 1 : 0, INT32_MAX, 0);
            continue;
        }
        // "N" or "N-M", decimal; an empty or 0 M has no upper bound.
        char* end = nullptr;
        // "3" gives 3 to 3, "2-5" gives 2 to 5, and "2-" gives 2 with no upper bound.
        long low = std::strtol(text, &end, 10);
        bool wellFormed = end != text;
        long high = low;
        if (*end == '-') {
            const char* rest = end + 1;
            high = std::strtol(rest, &end, 10);
            // When no digits follow the dash, the parser leaves the end pointer where it started,
            // which marks an open range.
            if (end == rest)
                high = 0;
            if (high == 0)
                high = INT32_MAX;
        }
        // A malformed text is noted, but the bounds read so far are still applied below.
        if (!wellFormed || !OnlyBlanksFrom(end))
            Note(kovDefinitionIssue::NotANumber,
                 "%s=\"%s\" is neither true, false, a pile number nor a range", kind.name, text);
        // Where long is wider than 32 bits, the cast below could change a large value, so both
        // bounds are limited first.
        low = std::clamp<long>(low, 0, INT32_MAX);
        high = std::clamp<long>(high, 0, INT32_MAX);
        (filter.*kind.setter)(allow ? 1 : 0, static_cast<int32_t>(high), static_cast<int32_t>(low));
    }
}

void kovSolitaireTemplate::SetPileFilters(clXMLDocument* document, int32_t count, int32_t first,
                                          void (kovPile::*setter)(const kovPileFilter&))
{
    // The attributes are read once and the same filter is handed to each pile, so a finding
    // appears once and not once per pile.
    kovPileFilter filter;
    ReadPileFilter(document, filter);
    for (int32_t i = 0; i < count; ++i)
        (PileOf(first, i)->*setter)(filter);
}

void kovSolitaireTemplate::SetPileSource(clXMLDocument* document, int32_t count, int32_t first)
{
    SetPileFilters(document, count, first, &kovPile::SetGiveFilter);
}

void kovSolitaireTemplate::SetPileTarget(clXMLDocument* document, int32_t count, int32_t first)
{
    SetPileFilters(document, count, first, &kovPile::SetTargetFilter);
}

void kovSolitaireTemplate::SetPileFill(clXMLDocument* document, int32_t count, int32_t first)
{
    SetPileFilters(document, count, first, &kovPile::SetFillFilter);
}

void kovSolitaireTemplate::SetPilePosition(clXMLDocument* document, int32_t count, int32_t first)
{
    // These are the values for missing attributes. The gap, in pixels, serves the left, centre and
    // right rows; space, in card units, serves across and down.
    double x = 0, y = 0, space = 0.25;
    int32_t xoff = 0, yoff = 0, gap = 4;
    Double(document, "x", x);
    Double(document, "y", y);
    Number(document, "xoff", xoff);
    Number(document, "yoff", yoff);
    Number(document, "gap", gap);
    Double(document, "space", space);
    int32_t rotated = kovRotatedNone;
    bool hasRotated = Keyword(document, "rotated", kovKeywordTable::Rotated, rotated);
    int32_t type = kovPositionAbsolute;
    Keyword(document, "type", kovKeywordTable::PositionType, type);

    const double n = count;
    // Pixel arithmetic in 64 bits: the offsets come from the file.
    const int64_t g = gap;
    bool negative = false;
    for (int32_t i = 0; i < count; ++i) {
        kovPile* pile = PileOf(first, i);
        if (hasRotated) {
            // Piles are counted from one here, so odd means the first, third and so on, which have
            // an even i.
            bool on = rotated == kovRotatedAll || (rotated == kovRotatedOdd && i % 2 == 0) ||
                      (rotated == kovRotatedEven && i % 2 == 1);
            pile->SetRotated(on);
        }
        double px = x, py = y;
        int64_t ox = xoff, oy = yoff;
        switch (type) {
            case kovPositionLeft:
                // With x = 2 and a gap of 4, three piles stand at 2, 3 and 4, with pixel offsets
                // 0, 4 and 8 added to xoff.
                px = x + i;
                ox = xoff + i * g;
                break;
            case kovPositionCenter:
                // The row is centred on x exactly; the pixel gaps halve as integers.
                px = x - n / 2.0 + i;
                ox = xoff - ((count - 1) * g) / 2 + i * g;
                break;
            case kovPositionRight:
                // The row ends at x: with x = 10, four piles stand at 6 to 9, and a gap of 4 gives
                // the offsets -12, -8, -4 and 0.
                px = x - n + i;
                ox = xoff - (count - 1) * g + i * g;
                break;
            // Here the step is one card plus the space, 1.25 with the default, and the pixel
            // offset is the same for each pile.
            case kovPositionAcross: px = x + i * (1.0 + space); break;
            case kovPositionDown: py = y + i * (1.0 + space); break;
            default: break;
        }
        if (px < 0 || py < 0)
            negative = true;
        // The sums can exceed 32 bits when the file has extreme offsets, so they are limited
        // before the cast.
        pile->SetPosition(static_cast<int32_t>(std::clamp<int64_t>(ox, INT32_MIN, INT32_MAX)),
                          static_cast<int32_t>(std::clamp<int64_t>(oy, INT32_MIN, INT32_MAX)), px,
                          py);

        // Keep the spread inside the layout; the height test compares the range as it stood
        // before the width test.
        double before = pile->spreadRange;
        double range = before;
        // A range below 0.01 counts as not set and gets all the room up to the edge. In a layout
        // 10 wide, a pile at 7 gets 3; a range of 2 stays, and one of 5 is cut to 3.
        if (pile->spreadX >= 0.01 && (range < 0.01 || range > layoutWidth - px))
            range = layoutWidth - px;
        if (pile->spreadY >= 0.01 && (before < 0.01 || before > layoutHeight - py))
            range = layoutHeight - py;
        pile->spreadRange = range;
    }
    if (negative)
        Note(kovDefinitionIssue::Adjusted,
             "a pile placed at a negative position stays at its old place");
}

void kovSolitaireTemplate::SetPileSpread(clXMLDocument* document, int32_t count, int32_t first)
{
    double dx = 0, dy = 0, range = 0;
    int32_t dxo = 0, dyo = 0, shield = 0;
    int32_t type = kovSpreadNone;
    Keyword(document, "type", kovKeywordTable::SpreadType, type);
    // The type supplies starting values, and the attributes read afterwards replace them one by
    // one. So a fan with its own dx keeps the shield of 3.
    switch (type) {
        case kovSpreadTableau:
            dy = 0.2;
            shield = 1;
            break;
        case kovSpreadFan:
            dx = 0.15;
            shield = 3;
            break;
        case kovSpreadLeft: dxo = -2; break;
        case kovSpreadRight: dxo = 2; break;
        case kovSpreadUp: dyo = -2; break;
        case kovSpreadDown: dyo = 2; break;
        default: break;
    }
    Double(document, "dx", dx);
    Double(document, "dy", dy);
    Double(document, "range", range);
    Number(document, "dxo", dxo);
    Number(document, "dyo", dyo);
    Number(document, "shield", shield);

    for (int32_t i = 0; i < count; ++i) {
        kovPile* pile = PileOf(first, i);
        pile->spreadX = dx;
        pile->spreadY = dy;
        pile->spreadPixelsX = dxo;
        pile->spreadPixelsY = dyo;
        double x = 0, y = 0;
        int32_t xOffset = 0, yOffset = 0;
        // The position is read back from the pile, since a POSITION element may have set it
        // before.
        pile->GetPosition(x, y, xOffset, yOffset);
        // The limited range carries on to the next pile of the element.
        if (dx >= 0.01 && (range < 0.01 || range > layoutWidth - x))
            range = layoutWidth - x;
        if (dy >= 0.01 && (range < 0.01 || range > layoutHeight - y))
            range = layoutHeight - y;
        pile->spreadRange = range;
        pile->shield = static_cast<uint32_t>(shield);
    }
}

void kovSolitaireTemplate::SetPileShortcut(clXMLDocument* document, int32_t count, int32_t first)
{
    bool persistent = false;
    Boolean(document, "persistent", persistent);
    // Without a type the element names one key for one pile.
    int32_t type = kovShortcutSingle;
    const char* typeText = Text(document, "type");
    if (typeText != nullptr && !kovKeywordTable::ShortcutType.Find(typeText, type)) {
        Note(kovDefinitionIssue::UnknownKeyword,
             "type=\"%s\" is not a shortcut type (no key is set)", typeText);
        return;
    }

    // A key press reaches the piles as a printable character; a key outside that range could
    // never be typed, so its pile gets no key and the definition is told.
    constexpr int64_t kFirstKey = 32, kLastKey = 126;
    int32_t outside = 0;
    int64_t firstOutside = 0;
    // Counts the keys it rejects and remembers the first, so that one finding at the end covers
    // them all.
    auto typeable = [&](int64_t key) {
        if (key >= kFirstKey && key <= kLastKey)
            return true;
        if (outside++ == 0)
            firstOutside = key;
        return false;
    };
    auto setKey = [&](kovPile* pile, int64_t key) {
        if (typeable(key))
            pile->SetShortcut(static_cast<uint32_t>(key), persistent);
    };

    switch (type) {
        case kovShortcutSingle: {
            const char* key = Text(document, "key");
            // The cast keeps bytes above 127 positive, so that they are reported with their real
            // code.
            if (count == 1 && key != nullptr && key[0] != 0)
                setKey(PileOf(first, 0), static_cast<unsigned char>(key[0]));
            else if (count != 1)
                Note(kovDefinitionIssue::Adjusted,
                     "a shortcut without a type needs exactly one pile; no key is set");
            break;
        }
        case kovShortcutNumbers:
        case kovShortcutLetters: {
            int32_t start = type == kovShortcutNumbers ? '1' : 'A';
            // For these two types the key attribute is a character code written as a number, such
            // as 65 for A, and not the character itself.
            Number(document, "key", start);
            // Wide enough that stepping on from the largest number cannot overflow.
            int64_t key = start;
            for (int32_t i = 0; i < count; ++i) {
                setKey(PileOf(first, i), key);
                // The digits follow the order of the keyboard row: ten piles get 1 to 9 and then
                // 0.
                if (type == kovShortcutNumbers && key == '9')
                    key = '0';
                else
                    ++key;
            }
            break;
        }
        case kovShortcutCustom: {
            const char* keys = Text(document, "keys");
            size_t length = keys != nullptr ? std::strlen(keys) : 0;
            // Stops at the shorter of the two, so surplus key characters are ignored and surplus
            // piles get no key.
            for (int32_t i = 0; i < count && static_cast<size_t>(i) < length; ++i)
                setKey(PileOf(first, i), static_cast<unsigned char>(keys[i]));
            if (length < static_cast<size_t>(count))
                Note(kovDefinitionIssue::Adjusted,
                     "custom keys name fewer keys than piles; the rest get none");
            break;
        }
        case kovShortcutGrid: {
            int32_t columns = 2, rows = 2;
            Number(document, "columns", columns);
            Number(document, "rows", rows);
            // Besides skipping an empty grid, this keeps zero columns away from the division
            // below.
            if (columns <= 0 || rows <= 0 || count <= 0)
                break;
            int64_t cells = static_cast<int64_t>(columns) * rows;
            int64_t start = first;
            // A single pile with enough piles before it is the last cell of the grid. With 2 by 2
            // cells and the pile at 5, the grid covers piles 2 to 5. Otherwise the grid starts at
            // the element's first pile and may run on beyond the element.
            if (count == 1 && first >= cells - 1)
                start = first - (cells - 1);
            // Only piles that exist get a key; a grid larger than them stops at the last pile.
            int64_t end = std::min<int64_t>(start + cells, pileCount);
            for (int64_t k = start; k < end; ++k) {
                int64_t cell = k - start;
                // Cells are filled row by row, the letter naming the column and the digit the row.
                // With 3 columns, cell 4 gets B and 2.
                const int64_t letter = 'A' + cell % columns;
                const int64_t digit = '1' + cell / columns;
                // Both keys must be typeable for the pile to get either. When the letter fails,
                // the digit is not tested, so the cell is counted once.
                if (typeable(letter) && typeable(digit))
                    piles[k]->SetGridShortcut(static_cast<uint32_t>(letter),
                                              static_cast<uint32_t>(digit), persistent);
            }
            if (start + cells > pileCount)
                Note(kovDefinitionIssue::Adjusted,
                     "the shortcut grid is larger than the piles it covers; the rest get no key");
            break;
        }
        default: break;
    }
    if (outside > 0)
        Note(kovDefinitionIssue::Adjusted,
             "shortcut keys outside the key range %lld to %lld: %d (the first %lld); their piles "
             "get no key",
             static_cast<long long>(kFirstKey), static_cast<long long>(kLastKey), outside,
             static_cast<long long>(firstOutside));
}

void kovSolitaireTemplate::SetPileHint(clXMLDocument* document, int32_t count, int32_t first)
{
    // Either text is null when its attribute is missing, and both are passed on as they are. The
    // pile takes the card text first.
    const char* space = Text(document, "space");
    const char* card = Text(document, "card");
    for (int32_t i = 0; i < count; ++i)
        PileOf(first, i)->SetTexts(card, space);
}
