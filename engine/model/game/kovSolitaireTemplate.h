#pragma once
// The game-definition reader: turns the GAME element of a game's record into the game's
// piles and into the integer rule codes on which every rule behaviour switches.

#include "engine/model/game/kovSolitaireRules.h"

#include <cstddef>
#include <cstdint>

class clXMLDocument;
class kovDefinitionReport;
class kovGameInfo;
class kovKeywordTable;
class kovPile;
class kovPileFilter;
struct kovPileRule;
enum class kovDefinitionIssue : int32_t;

class kovSolitaireTemplate : public kovSolitaireRules {
public:
    // Largest pack the pack pile and the transfer groups can hold: four decks.
    static constexpr uint32_t kMaxDecks = 4;
    // Most cards a pile may hold.
    static constexpr int32_t kMaxPileSize = 216;
    static constexpr uint32_t kErrorSize = 256;

    explicit kovSolitaireTemplate(kovGameInfo* info = nullptr);
    ~kovSolitaireTemplate() override;

    // Reads the definition of the game record. A definition that cannot be played is refused:
    // the player is told why (the reason stays in `definitionError`) and the text
    // "kovSolitaireTemplate::ReadTemplate" is thrown, so that the game does not start.
    void ReadTemplate() override;

    // Reads the GAME element at the document's cursor; the layout size limits spread ranges.
    // Refusals set `definitionError` and throw "kovSolitaireTemplate::ReadTemplate"; a failed
    // card array throws "kovSolitaireTemplate::SetPile". The cursor is restored either way.
    void ReadDefinition(clXMLDocument* document, int32_t layoutWidth, int32_t layoutHeight);

    // Findings go to this report as well (the definition checker attaches one).
    void SetReport(kovDefinitionReport* sink) { report = sink; }

    static uint32_t ParseAction(const char* text);
    static uint32_t ParseRank(const char* text);

    // Rule codes, in the order the behaviours expect them.
    uint32_t cardCount = 52;
    uint32_t decks = 1;
    uint32_t goal = 0;
    uint32_t scoring = 0;
    uint8_t oneSuit = 0;
    uint8_t twoSuits = 0;
    uint8_t threeSuits = 0;
    uint8_t piquet = 0;
    uint8_t euchre = 0;
    uint8_t noKings = 0;
    uint8_t noQueens = 0;
    uint8_t amazons = 0;
    uint8_t numberedShuffle = 0;
    uint8_t swap = 1;
    uint32_t dealMethod = 0;
    uint32_t autoPlayType = 0;
    uint32_t force = 0;
    uint32_t update = 0;
    uint32_t findType = 0;
    uint32_t legality = 0;
    uint32_t kludge = 0;
    uint32_t actionCounter = 0;
    uint32_t symbolAction = 0;
    uint32_t stockQuick = 0;
    uint32_t stockEmpty = 0;
    uint32_t foundationQuick = 0;
    uint32_t foundationEmpty = 0;
    uint32_t tableauQuick = 0;
    uint32_t tableauEmpty = 0;
    uint32_t reserveQuick = 0;
    uint32_t reserveEmpty = 0;
    uint32_t wasteQuick = 0;
    uint32_t wasteEmpty = 0;
    uint32_t symbolRedealLimit = 0;
    uint32_t stockRedealLimit = 0;
    uint32_t stockDealCount = 1;

    // Why the last definition was refused; empty when it was not.
    char definitionError[kErrorSize] = {};

private:
    // Section readers; each leaves the cursor where it found it.
    void ReadGoal(clXMLDocument* document);
    void ReadCards(clXMLDocument* document);
    void ReadLayout(clXMLDocument* document);
    void ReadDeal(clXMLDocument* document);
    void ReadRules(clXMLDocument* document);
    void ReadActions(clXMLDocument* document);
    void ReadSymbolAction(clXMLDocument* document);
    void ReadStockAction(clXMLDocument* document);
    void ReadFoundationAction(clXMLDocument* document);
    void ReadTableauAction(clXMLDocument* document);
    void ReadReserveAction(clXMLDocument* document);
    void ReadWasteAction(clXMLDocument* document);
    void ReadAutoPlay(clXMLDocument* document);
    void ReadForce(clXMLDocument* document);
    void ReadUpdate(clXMLDocument* document);
    void ReadFind(clXMLDocument* document);
    void ReadLegality(clXMLDocument* document);
    void ReadKludge(clXMLDocument* document);

    // Pile-kind readers and the readers of the elements inside them.
    void AddStockPiles(clXMLDocument* document);
    void AddFoundationPiles(clXMLDocument* document);
    void AddTableauPiles(clXMLDocument* document);
    void AddReservePiles(clXMLDocument* document);
    void AddWastePiles(clXMLDocument* document);
    void AddSymbolPiles(clXMLDocument* document);
    void ReadPileItems(clXMLDocument* document, int32_t count, int32_t first);
    void SetPile(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileStart(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileBuild(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileMove(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileSource(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileTarget(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileFill(clXMLDocument* document, int32_t count, int32_t first);
    void SetPilePosition(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileSpread(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileShortcut(clXMLDocument* document, int32_t count, int32_t first);
    void SetPileHint(clXMLDocument* document, int32_t count, int32_t first);
    void ReadPileFilter(clXMLDocument* document, kovPileFilter& filter);

    // Attribute readers that also tell the report what the reader decided.
    const char* Text(clXMLDocument* document, const char* name);
    bool Number(clXMLDocument* document, const char* name, int32_t& value);
    bool Double(clXMLDocument* document, const char* name, double& value);
    bool Boolean(clXMLDocument* document, const char* name, bool& value);
    bool Keyword(clXMLDocument* document, const char* name, const kovKeywordTable& table,
                 int32_t& code);
    void ReadCode(clXMLDocument* document, const char* name, const kovKeywordTable& table,
                  uint32_t& code);
    void ReadRule(clXMLDocument* document, kovPileRule kovPile::*rule, int32_t count,
                  int32_t first);
    void SetPileFilters(clXMLDocument* document, int32_t count, int32_t first,
                        void (kovPile::*setter)(const kovPileFilter&));

    struct Child {
        const char* name;
        void (kovSolitaireTemplate::*reader)(clXMLDocument*);
    };
    // Reads each known child of the cursor in document order; skips (and reports) the rest.
    void Dispatch(clXMLDocument* document, const Child* children, size_t count);
    template <class Entry, class Visit>
    void VisitChildren(clXMLDocument* document, const Entry* entries, size_t count, Visit visit);
    template <class Kind>
    void ReadKindAction(clXMLDocument* document, uint32_t& quick, uint32_t& empty,
                        Kind* const* array, int32_t count);

    template <class Kind>
    void AddPiles(clXMLDocument* document, Kind** array, int32_t& kindCount, int32_t limit,
                  const char* kindName);

    void Note(kovDefinitionIssue issue, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    [[noreturn]] void Refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void UnknownElement(const char* name);
    void EnterElement(const char* name);
    void LeaveElement();
    kovPile* PileOf(int32_t first, int32_t i) const;

    kovDefinitionReport* report = nullptr;
    int32_t layoutWidth = 0;
    int32_t layoutHeight = 0;
    char path[256] = {};
    uint32_t pathLength = 0;
};
