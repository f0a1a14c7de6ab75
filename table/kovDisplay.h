// kovDisplay: the card-image manager of the play field (gDisplay). It owns the background layer
// under every card sprite and the field image drawn into it (the table background), chooses
// the card size from the player's setting, the play window's size and the running game's
// layout, and turns layout positions into pixel positions.
#pragma once

#include <cstdint>
#include <memory>

class clImage;

namespace platform {
class Layer;
}

class kovDisplay {
public:
    static constexpr int32_t kMinFieldWidth = 320;
    static constexpr int32_t kMinFieldHeight = 200;

    kovDisplay();
    ~kovDisplay();

    kovDisplay(const kovDisplay&) = delete;
    kovDisplay& operator=(const kovDisplay&) = delete;

    // Once at start-up: the background layer and the field image at the play window's size.
    // Throws "[CALayer layer]" when the layer cannot be made.
    bool Initialize();

    void DrawBackground();
    void Reload();
    bool LoadCardSet();
    void SelectBack(uint32_t index);
    void SetLayoutSize(uint32_t columns, uint32_t rows);
    void GetFieldSize(int32_t& width, int32_t& height) const;
    void GetWantedCardSize(uint32_t& width, uint32_t& height) const;
    void SetupContentLayer();
    void FitWindow();
    bool SetWindowSize(uint32_t width, uint32_t height);
    int32_t GetCardX(double x) const;
    int32_t GetCardY(double y) const;
    void SetAutoSize();
    void SetFieldSize(int32_t width, int32_t height);

    static uint32_t GetModeWidth(int64_t mode);
    static uint32_t GetModeHeight(int64_t mode);

    // Read by the card table view.
    platform::Layer* GetBackgroundLayer() const { return backgroundLayer.get(); }
    platform::Layer* GetRootLayer() const { return rootLayer.get(); }
    clImage* GetFieldImage() const { return fieldImage.get(); }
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
    bool LoadPicture(const char* file);
    void DrawPicture(int64_t kind);
    void ApplyFieldSize();

    std::unique_ptr<platform::Layer> backgroundLayer;
    std::unique_ptr<platform::Layer> rootLayer;
    int32_t fieldWidth = 0;
    int32_t fieldHeight = 0;
    std::unique_ptr<clImage> fieldImage;
    std::unique_ptr<clImage> picture;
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
    // The loaded card sets: face size and number of backs (none until card sets are loaded).
    uint32_t cardWidth = 0;
    uint32_t cardHeight = 0;
    uint32_t backCount = 0;
};

extern kovDisplay gDisplay;
