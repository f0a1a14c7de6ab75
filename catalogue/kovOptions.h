#pragma once
// The one options object of the application (gOptions): application keys, the current
// player's settings, the current game's per-game values and a few runtime flags. Every part
// of the program reads and writes these fields directly. They are loaded from and saved to
// the preferences store: application keys at the root, one section per player under
// "Players", one sub-section per game under the player.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/clRect.h"
#include "platform/PortSlot.h"

// Asks the first player's name; the application shell installs it.
class kovPlayerNameDialog {
public:
    virtual ~kovPlayerNameDialog() = default;
    // The name into the buffer (cut to its size, terminated); false when cancelled.
    virtual bool AskPlayerName(char* buffer, size_t size) = 0;
};

// Cancels.
class kovSilentNameDialog : public kovPlayerNameDialog {
public:
    bool AskPlayerName(char*, size_t) override { return false; }
};

// Answers with the set name (cancels while it is empty) and counts the questions (tests).
class kovRecordingNameDialog : public kovPlayerNameDialog {
public:
    bool AskPlayerName(char* buffer, size_t size) override;
    std::string name;
    int asked = 0;
};

class clPreferences;
class kovCardSetInfo;
class kovCardSetList;
class clListBox;
class clPopupList;

// The kinds of table background, numbered as the options store them: the "background" value of
// the player's settings and of each game's. The numbers are what players' files hold.
struct kovBackground {
    enum Kind : int64_t { Default = 0, Solid = 1, Faded = 2, Stretched = 3, Tiled = 4 };
    // The kind a catalogue record gives its game (the records number their tile 3 and their
    // stretch 4); Default for a record without a background of its own.
    static Kind OfRecord(int32_t recordKind);
    static bool IsColour(int64_t kind) { return kind == Solid || kind == Faded; }
    static bool IsImage(int64_t kind) { return kind == Stretched || kind == Tiled; }
};

// The card-size modes, numbered as the options store them ("minsize" and "maxsize"): from the
// largest cards to the smallest; Automatic lets the field choose.
struct kovCardSize {
    enum Mode : int64_t { Automatic = 0, Huge = 1, Large = 2, Medium = 3, Small = 4, Tiny = 5 };
};

class kovOptions {
public:
    // Text field sizes (bytes, terminator included).
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kPathSize = 1024;
    static constexpr size_t kPageSize = 240;
    // The pages of the preferences dialog; "page" names one of them.
    static constexpr int64_t kPreferencesPages = 7;

    // Deal numbers of every game run from 1 to 30.
    static constexpr int32_t kDealCount = 30;

    kovOptions();
    ~kovOptions();
    kovOptions(const kovOptions&) = delete;
    kovOptions& operator=(const kovOptions&) = delete;

    // --- application keys ---------------------------------------------------------------
    char player[kNameSize]; // current player's name; names the player's section
    char game[kNameSize];   // last game played
    bool help;
    bool quick;
    char listingPage[kPageSize];
    char scorePagesBase[kPageSize];
    char submitPage[kPageSize];

    // --- player settings ----------------------------------------------------------------
    bool sounds;
    bool toolbar;
    bool gametoolbar;
    bool statusbar;
    bool showtimer;
    bool datetime;
    bool keyboard;
    bool autoscroll;
    bool autosave;
    bool prompt;  // ask before resigning
    bool confirm; // ask before restarting
    bool shading;
    int64_t shadecolor;
    bool animation;
    bool dealanimation;
    bool undoanimation;
    bool climbmode;
    bool forcevirtual;
    int64_t virtualwidth;
    int64_t virtualheight;

    // Background of the current game (a kovBackground kind).
    int64_t background;
    int64_t color;
    char image[kPathSize];
    // The player's default background (a kovBackground kind other than Default).
    int64_t defaultBackground;
    int64_t defaultColor;
    char defaultImage[kPathSize];

    int64_t minsize; // kovCardSize modes
    int64_t maxsize;
    int64_t view;
    int64_t group;
    char sort[kNameSize];
    bool ascend;
    bool large;
    int64_t played;
    int64_t recent;
    int64_t page;
    bool online;
    char name[kNameSize];
    char location[kNameSize];
    char email[kNameSize];
    int64_t timeout;

    // --- runtime flags (never saved) ------------------------------------------------------
    uint16_t fieldScroll; // the play field is larger than its window
    bool gameListActive;  // the game list is the current page
    bool listRebuilding;  // the game list is being refilled
    bool gameOver;        // the game was won or resigned; no move is recorded
    bool noStatusText;    // the game's status text is not refreshed
    bool outlineAllPiles; // empty piles with a marker of 16 or more are outlined

    // --- the current game's per-game values -------------------------------------------------
    int64_t deal; // the deal uses its low 32 bits as a signed number
    bool favorite;
    bool autoplay;

    // --- card sets ----------------------------------------------------------------------------
    char cardset[kPathSize];
    int64_t cardSetIndex;
    char backs[kPathSize];
    int64_t cardBacksIndex;
    char symbols[kPathSize];
    int64_t cardSymbolsIndex;
    int64_t cardback;

    // --- windows and colours ---------------------------------------------------------------
    clRect mainFrame; // stored as 8 bytes: top, left, bottom, right
    clRect gameFrame; // the play window's frame when it is not zoomed
    bool gameZoomed;  // the play window fills the screen (maximised)
    uint32_t colors[16];

    // --- loading and saving ------------------------------------------------------------------
    // Start-up: the data folder, the application keys, then the stored player, the first
    // stored player or, when there is none, a first player asked through the name dialog.
    bool Load();
    // Installs the dialog that asks the first player's name (null: none, no player is asked)
    // and returns the one it replaces.
    static kovPlayerNameDialog* SetNameDialog(kovPlayerNameDialog* dialog);
    void LoadAppKeys();
    bool LoadPlayer();
    bool LoadFirstPlayer();
    void WritePlayerDefaults(const char* playerName);
    void SavePlayer();
    void SaveAppKeys();
    void Save();

    // --- per-game values and background ----------------------------------------------------
    void SetDeal(int64_t n);
    // The folding rule of SetDeal as a pure function.
    static int32_t FoldDeal(int64_t n);

    void LoadBackground(clPreferences& key, bool reset);
    void SaveBackground(clPreferences& key);
    void SetSolidBackground(int64_t colour);
    void SetFadeBackground(int64_t colour);
    void SetBackgroundImage(const char* file);
    void SetDefaultSolidBackground(int64_t colour);
    void SetDefaultFadeBackground(int64_t colour);
    void SetDefaultBackgroundImage(const char* file);
    void UseDefaultBackground();

    // --- key builders: false when a name they need is empty -------------------------------------
    bool OpenRootKey(clPreferences& key);
    bool CreateRootKey(clPreferences& key);
    bool OpenPlayersKey(clPreferences& key);
    bool CreatePlayersKey(clPreferences& key);
    bool OpenPlayerKey(clPreferences& key, const char* playerName);
    bool CreatePlayerKey(clPreferences& key, const char* playerName);
    bool OpenCurrentPlayerKey(clPreferences& key);
    bool CreateCurrentPlayerKey(clPreferences& key);
    bool OpenGameKey(clPreferences& key, const char* gameName);
    bool CreateGameKey(clPreferences& key, const char* gameName);
    // The same for a named player, for stores bound to the player they were opened for.
    bool OpenGameKey(clPreferences& key, const char* playerName, const char* gameName);
    bool CreateGameKey(clPreferences& key, const char* playerName, const char* gameName);
    bool OpenSoundsKey(clPreferences& key);
    bool CreateSoundsKey(clPreferences& key);
    void DeletePlayer(const char* playerName);

    // --- setters with truncating copies (a null argument is ignored) ---------------------------
    void SetPlayerName(const char* text);
    void SetGameName(const char* text);
    void SetSortColumn(const char* text);
    void SetName(const char* text);
    void SetLocation(const char* text);
    void SetEmail(const char* text);

    // --- card sets ------------------------------------------------------------------------------
    void SetCardSetName(const char* file);
    void SetCardBacksName(const char* file);
    void SetCardSymbolsName(const char* file);
    void ScanCardSets();
    // Chooses the first card set with the description (letter case ignored) for the faces or
    // the backs; nothing when none has it.
    void SelectCardSet(const char* description);
    void SelectCardBacks(const char* description);
    void BuildCardSetMenu();
    int64_t GetCardSetCount() const;
    kovCardSetInfo* GetCardSetEntry(int64_t i) const;
    kovCardSetInfo* GetCardSet() const;
    kovCardSetInfo* GetCardBacks() const;
    kovCardSetInfo* GetCardSymbols() const;
    kovCardSetList& GetCardSetList();
    // What the card-set pop-up lists show: the descriptions of the sets holding faces (or,
    // with backs, card backs), in list order, and the position of the chosen set among them
    // (-1 when it is not listed).
    std::vector<std::string> CardSetDescriptions(bool backs, int* selected) const;
    // The background pictures offered to the player: "quorvel.png", then the "*.bmp", "*.jpg"
    // and "*.png" files of the "images" folder of the resources (the working folder), each
    // kind in folder order, as "images/<file>".
    static std::vector<std::string> BackgroundImageNames();
    // The names of the stored players in enumeration order, and the current player's position
    // among them (-1 when not stored).
    std::vector<std::string> PlayerNames(int* selected);

    // --- filling the toolkit's lists (defined with the game list's layer, which has the
    // toolkit): each empties the list, adds the entries above and selects the current one.
    void FillCardSetPopup(clPopupList& popup) const;
    void FillCardBacksPopup(clPopupList& popup) const;
    void FillPlayerPopup(clPopupList& popup);
    void FillPlayerList(clListBox& list);
    static void FillBackgroundImageList(clPopupList& popup);

    // --- names in key paths and folder names ------------------------------------------------------
    // A player or game name as one level of a preferences key path: a backslash (the level
    // separator) and the escape character are written as %5C and %25, so that no name can
    // split a key or reach another player's section. Names without them are unchanged.
    static std::string EncodeKeyName(const char* text);
    static std::string DecodeKeyName(const char* text);
    // A player name as the name of the player's folder in the data folder: a plain folder
    // name without "%" stays as it is; in any other name "%", "/" and a leading "." are
    // escaped, so that no name can leave the data folder ("..", "a/../b") and no two names
    // share a folder ("a/b" and "a%2Fb"). A folder made for a name with "%" before "%" was
    // always escaped is still found under that name when it cannot be another name's. A name
    // of one of the data folder's own files (IsReservedFolderName) has its "." escaped too,
    // so that a player's folder is never the groups file or the custom games file.
    static std::string FolderName(const char* playerName);
    // Every folder name the player's files may lie under, FolderName first, then the other form
    // of the name (escaped, or the name itself as it was once used); none for an empty name.
    static std::vector<std::string> FolderNames(const char* playerName);
    // Whether the name is that of a file the program keeps in the data folder beside the
    // players' folders ("groups.xml", "custom.kovgames", "quorvel.error"), or of one made from
    // such a name (a copy kept aside, a temporary file).
    static bool IsReservedFolderName(const char* name);
    // Whether a name may be a player's: not empty, not only spaces, and without control
    // characters (they would end up in folder names, key paths and window titles). The name
    // dialog and the add dialog accept only such names.
    static bool IsUsablePlayerName(const char* playerName);
    // The folder of the current player (FolderName of player).
    std::string PlayerFolder() const;

    // The score page of the last game played: "<base>/<game>_kov.html", or "_climb.html" in
    // climb mode, the game's name reduced to its letters and digits in lower case.
    std::string GetGameScoresPage() const;
    // Whether the address names a score server this build can reach: a page under the
    // placeholder host that stands in for a server we do not have is not one.
    static bool IsScoreServerSet(const char* address);

    // The stored main and play window frames. Get gives false, leaving the output alone,
    // unless the frame has a size and meets at least one display (kovDisplayList.h).
    void SetMainWindowFrame(const clRect& frame);
    void SetGameWindowFrame(const clRect& frame);
    bool GetMainWindowFrame(clRect* frame) const;
    bool GetGameWindowFrame(clRect* frame) const;

    // Resets every player setting to its constructor default (before a player is loaded,
    // so that no value of the previous player carries over).
    void ResetPlayerFields();

private:
    // Tells which of the application's own values could not be used and writes them back.
    void MendAppKeys();
    bool OpenPath(clPreferences& key, const std::string& path, bool create);
    std::string PlayerPath(const char* playerName) const;
    std::string GamePath(const char* playerName, const char* gameName) const;
    void ClampLoadedValues();
    void SelectCardSetsByPath();

    std::unique_ptr<kovCardSetList> cardSets; // the installed card sets
};

extern kovOptions gOptions;

// Installs a recording name dialog for the life of the object (tests).
using kovScopedNameDialog =
    platform::ScopedPort<kovRecordingNameDialog, &kovOptions::SetNameDialog>;
