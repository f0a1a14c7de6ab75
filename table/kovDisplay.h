// kovDisplay: the card-image manager of the play field (gDisplay). It owns the background layer
// under every card sprite and the field image drawn into it (the table background), chooses
// the card size from the player's setting, the play window's size and the running game's
// layout, and turns layout positions into pixel positions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/LayerContents.h"

class clImage;
class kovCardBacks;
class kovCardSet;
class kovCardSetInfo;
class kovCardSymbols;

namespace platform {
class Layer;
}

class kovDisplay {
public:
    static constexpr int32_t kMinFieldWidth = 320;
    static constexpr int32_t kMinFieldHeight = 200;
    // A field is never larger than this on either side, whatever layout a games file asks for:
    // its background picture is one image of the field's size.
    static constexpr int32_t kMaxFieldSide = 4096;
    // Where the cards reach past the window, the field leaves this part of a card free around
    // the layout.
    static constexpr uint32_t kMarginPart = 8;

    kovDisplay();
    ~kovDisplay();

    kovDisplay(const kovDisplay&) = delete;
    kovDisplay& operator=(const kovDisplay&) = delete;

    // Once at start-up: the background layer and the field image at the play window's size.
    // Throws "[CALayer layer]" when the layer cannot be made.
    bool Initialize();

    // Renders the field image from the background options (not while the game list shows).
    void DrawBackground();
    // Loads the card set again in the current size mode, falling back once to the default set.
    void Reload();
    // Chooses and loads faces, backs and symbols at the wanted card size and grows the field
    // when the cards need it.
    bool LoadCardSet();
    bool LoadBacks();
    bool LoadSymbols();
    void SelectBack(uint32_t index);
    void SetLayoutSize(uint32_t columns, uint32_t rows);
    void GetFieldSize(int32_t& width, int32_t& height) const;
    // The card size the size setting and the field give; the outputs stay when none can be
    // chosen (callers start from 150 x 200). Clears a fixed-set or custom flag that no longer
    // holds.
    void GetWantedCardSize(uint32_t& width, uint32_t& height);
    void SetupContentLayer();
    // The one recompute of the table, for a new window size, card size, card set or game: the
    // window's client size as it is now, the field (which shrinks as well as grows), the card
    // size chosen against it (loaded again only when it differs), the layout's place, the field
    // image and background layer over the whole field, and the scroll state with the scroll
    // position kept in range. True when the window, the field or the card size changed.
    bool FitTable();
    // A change of the play window's client size; the page is redrawn when anything changed.
    void FitWindow();
    bool SetWindowSize(uint32_t width, uint32_t height);
    void UpdateScrollState();
    int32_t GetCardX(double x) const;
    int32_t GetCardY(double y) const;
    // The card-size commands: automatic (after the mode is stored), a face set fixed by its
    // index in the file, and a custom size (resampled).
    void SetAutoSize();
    void SetSizeIndex(uint32_t index);
    void SetCustomSize(uint32_t width, uint32_t height);
    void SetFieldSize(int32_t width, int32_t height);
    bool LoadDefaultPicture();
    bool LoadCurrentPicture();
    void ReloadIfSizeChanged();
    void FitFieldToCards();
    // The set of the chosen entry to load for the size: true for an exact match; otherwise the
    // index is the set of largest area (the first of equal areas, 0 when no size can be read).
    bool FindFaceSet(uint32_t width, uint32_t height, uint32_t& index) const;
    bool FindBackSet(uint32_t width, uint32_t height, uint32_t& index) const;
    bool FindSymbolSet(uint32_t width, uint32_t height, uint32_t& index) const;

    static uint32_t GetModeWidth(int64_t mode);
    static uint32_t GetModeHeight(int64_t mode);

    // The loaded pictures (null before Initialize).
    kovCardSet* GetFaceSet() const { return faceSet.get(); }
    kovCardBacks* GetBackSet() const { return backSet.get(); }
    kovCardSymbols* GetSymbolSet() const { return symbolSet.get(); }
    // The flags of the card-size commands.
    bool IsFixedSet() const { return fixedSet != 0; }
    bool IsCustomSize() const { return custom != 0; }

    // Read by the card table view.
    platform::Layer* GetBackgroundLayer() const { return backgroundLayer.get(); }
    platform::Layer* GetRootLayer() const { return rootLayer.get(); }
    clImage* GetFieldImage() const { return fieldImage.get(); }
    // The field image as the background layer shows it. Once shown, the picture holds the
    // table background's only copy: the field image gives back its pixels (keeping its size),
    // and takes them again when the background is next drawn. Null without a drawn field image.
    // A field image without pixels but with this picture is whole.
    platform::LayerContents GetFieldPicture();
    // Puts the field picture in the background layer, stretched over the whole field.
    void ShowFieldPicture();
    // A solid or fading background is the same along every row: it is kept as one column of
    // pixels that the background layer stretches across the field, not as a field-sized image.
    bool BackgroundIsColumn() const;
    // The field image's width: the field's, or one pixel for a background kept as a column.
    int32_t FieldImageWidth() const;
    uint32_t GetCurrentBack() const { return currentBack; }
    uint32_t GetLayoutColumns() const { return layoutColumns; }
    uint32_t GetLayoutRows() const { return layoutRows; }
    int32_t GetFieldWidth() const { return fieldWidth; }
    int32_t GetFieldHeight() const { return fieldHeight; }
    uint32_t GetWindowWidth() const { return windowWidth; }
    uint32_t GetWindowHeight() const { return windowHeight; }
    // The loaded face size; 0 x 0 while no card set is loaded.
    uint32_t GetCardWidth() const { return cardWidth; }
    uint32_t GetCardHeight() const { return cardHeight; }
    // The face size of the card set now loaded, as the card-set loader reports it; a table
    // without a screen (tests, tools) sets one to place and hit-test cards.
    void SetLoadedCardSize(uint32_t width, uint32_t height)
    {
        cardWidth = width;
        cardHeight = height;
    }
    uint32_t GetBackCount() const { return backCount; }

private:
    // Loads the chosen back set at the face size (all its backs).
    bool ReadBacks();
    // Loads a picture set unless the one held came from the same file, unchanged since, with
    // the same set and size (and, for backs and symbols, the same faces' mask): a game start
    // and a window fitted to the screen ask for the same cards several times.
    template <class Set>
    bool LoadSet(Set& set, std::string& heldKey, const char* file, uint32_t index, uint32_t width,
                 uint32_t height, bool scale, bool* fresh = nullptr);
    bool LoadPicture(const char* file);
    // Names, once a run, a background picture that could not be shown and why (error: the
    // picture's load error); then says what the table shows instead.
    void ReportUnshownPicture(const char* file, int error, const char* instead);
    void DrawPicture(int64_t kind);
    void MeasureField();
    bool LoadCards();
    static int32_t GrowField(int32_t side, int64_t wanted);
    void FitFieldImage();
    void FitBackgroundLayer();
    void LoadWithFallback();
    void SetCardSize();
    // A set file that could not be loaded, kept until the operation that tried it ends; the
    // player is then told once, whatever parts of the file failed.
    void NoteUnloadedSet(const char* file, const kovCardSetInfo* info);
    void ReportUnloadedSets();

    std::unique_ptr<platform::Layer> backgroundLayer;
    std::unique_ptr<platform::Layer> rootLayer;
    int32_t fieldWidth = 0;
    int32_t fieldHeight = 0;
    std::unique_ptr<clImage> fieldImage;
    // Set while the field image's pixels live only in this picture (see GetFieldPicture).
    platform::LayerContents fieldPicture;
    std::unique_ptr<clImage> picture;
    std::unique_ptr<kovCardSet> faceSet;
    std::unique_ptr<kovCardBacks> backSet;
    std::unique_ptr<kovCardSymbols> symbolSet;
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    uint32_t currentBack = 0;
    uint32_t layoutColumns = 0;
    uint32_t layoutRows = 0;
    char pictureName[1024] = {};
    uint8_t fixedSet = 0;
    uint32_t fixedSetIndex = 0;
    uint8_t custom = 0;
    uint32_t customWidth = 0;
    uint32_t customHeight = 0;
    // The loaded card sets: face size and number of backs (none until a card set is loaded).
    uint32_t cardWidth = 0;
    uint32_t cardHeight = 0;
    uint32_t backCount = 0;
    // What the sets now held were loaded from (empty when unknown), and how many face loads
    // were made, which the backs' and symbols' masks follow.
    std::string facesKey;
    std::string backsKey;
    std::string symbolsKey;
    uint64_t faceLoads = 0;
    struct UnloadedSet {
        std::string file;
        std::string description;
        std::string reason; // "it is a folder", "it is damaged", ...
    };
    std::vector<UnloadedSet> unloadedSets;
    std::vector<std::string> reportedPictures;
    // Set when the default set took the place of one that could not be loaded.
    bool replacedByDefault = false;
};

extern kovDisplay gDisplay;
