#include "table/kovDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "catalogue/kovOptions.h"
#include "library/clImage.h"
#include "library/clString.h"
#include "platform/Layer.h"
#include "table/kovAnimation.h"
#include "table/kovPlayWindowPort.h"

kovDisplay gDisplay;

namespace {
constexpr uint32_t kModeWidths[5] = {150, 120, 90, 71, 53};
constexpr uint32_t kModeHeights[5] = {200, 160, 120, 96, 72};
constexpr uint32_t kSolidFallback = 0x00FF00;
} // namespace

kovDisplay::kovDisplay() = default;

kovDisplay::~kovDisplay()
{
    if (gTableLayer == backgroundLayer.get())
        gTableLayer = nullptr;
}

uint32_t kovDisplay::GetModeWidth(int64_t mode)
{
    return mode >= 1 && mode <= 5 ? kModeWidths[mode - 1] : 0;
}

uint32_t kovDisplay::GetModeHeight(int64_t mode)
{
    return mode >= 1 && mode <= 5 ? kModeHeights[mode - 1] : 0;
}

bool kovDisplay::Initialize()
{
    GetPlayWindowPort().SetMinWindowSize(688, 432);
    int width = 0;
    int height = 0;
    GetPlayWindowPort().GetClientSize(width, height);
    windowWidth = static_cast<uint32_t>(width);
    windowHeight = static_cast<uint32_t>(height);
    backgroundLayer = std::make_unique<platform::Layer>();
    backgroundLayer->SetFrame(0, 0, windowWidth, windowHeight);
    backgroundLayer->SetZPosition(-1.0);
    gTableLayer = backgroundLayer.get();
    fieldImage = std::make_unique<clImage>();
    if (windowWidth > 0 && windowHeight > 0)
        fieldImage->CreateImage(static_cast<int>(windowWidth), static_cast<int>(windowHeight));
    picture = std::make_unique<clImage>();
    fieldWidth = static_cast<int32_t>(windowWidth);
    fieldHeight = static_cast<int32_t>(windowHeight);
    DrawBackground();
    Reload();
    return true;
}

bool kovDisplay::LoadPicture(const char* file)
{
    if (file == nullptr)
        return false;
    if (std::strcmp(file, pictureName) == 0 && picture->pixels != nullptr)
        return true;
    if (!picture->LoadFile(file))
        return false;
    picture->SetAlpha(255);
    clString::Copy(pictureName, sizeof(pictureName), file);
    return true;
}

void kovDisplay::DrawPicture(int64_t kind)
{
    if (kind == 3)
        fieldImage->Stretch(picture.get(), static_cast<int>(windowWidth),
                            static_cast<int>(windowHeight));
    else
        fieldImage->Tile(picture.get(), picture->width, picture->height);
}

void kovDisplay::DrawBackground()
{
    if (fieldImage == nullptr || picture == nullptr || gOptions.gameListActive)
        return;
    if (fieldImage->pixels == nullptr)
        return;
    fieldImage->ReleaseCGImage();
    int64_t kind = gOptions.background;
    uint32_t colour = static_cast<uint32_t>(gOptions.color);
    if (kind == 0) {
        kind = gOptions.defaultBackground;
        colour = static_cast<uint32_t>(gOptions.defaultColor);
        if (kind != 1 && kind != 2) {
            if (!LoadPicture(gOptions.defaultImage)) {
                gOptions.SetDefaultSolidBackground(kSolidFallback);
                fieldImage->Fill(kSolidFallback);
                return;
            }
            DrawPicture(kind == 3 ? 3 : 4);
            return;
        }
    }
    if (kind == 1) {
        fieldImage->Fill(colour);
        return;
    }
    if (kind == 2) {
        fieldImage->FillGradient(colour, static_cast<int>(windowHeight));
        return;
    }
    if (!LoadPicture(gOptions.image) && !LoadPicture(gOptions.defaultImage)) {
        gOptions.SetSolidBackground(kSolidFallback);
        fieldImage->Fill(kSolidFallback);
        return;
    }
    DrawPicture(kind);
}

// Card sets are loaded by the card-image classes; without a face set there is nothing to load.
void kovDisplay::Reload()
{
    if (cardWidth == 0)
        return;
    if (fixedSet) {
        custom = 0;
    } else if (custom) {
        if (customWidth == 0 || customHeight == 0)
            return;
        fixedSet = 0;
    }
    if (!LoadCardSet()) {
        gOptions.SetCardSetName("quorvel.cards");
        LoadCardSet();
    }
}

bool kovDisplay::LoadCardSet() { return cardWidth != 0; }

void kovDisplay::SelectBack(uint32_t index)
{
    if (backCount == 0 || index >= backCount)
        return;
    currentBack = index;
    gOptions.cardback = index;
}

void kovDisplay::GetWantedCardSize(uint32_t& width, uint32_t& height) const
{
    if (custom && customWidth != 0 && customHeight != 0) {
        width = customWidth;
        height = customHeight;
        return;
    }
    const int64_t minsize = gOptions.minsize;
    const int64_t maxsize = gOptions.maxsize;
    if (minsize == maxsize && minsize != 0) {
        width = GetModeWidth(minsize);
        height = GetModeHeight(minsize);
        return;
    }
    const int64_t a = minsize != 0 ? minsize : 5;
    const int64_t b = maxsize != 0 ? maxsize : 1;
    if (a < b)
        return;
    for (int64_t mode = b; mode <= a; ++mode) {
        const uint64_t w = GetModeWidth(mode);
        const uint64_t h = GetModeHeight(mode);
        if (layoutColumns * w <= static_cast<uint64_t>(std::max(fieldWidth, 0)) &&
            layoutRows * h <= static_cast<uint64_t>(std::max(fieldHeight, 0))) {
            width = static_cast<uint32_t>(w);
            height = static_cast<uint32_t>(h);
            return;
        }
    }
    width = GetModeWidth(a);
    height = GetModeHeight(a);
}

void kovDisplay::GetFieldSize(int32_t& width, int32_t& height) const
{
    width = std::max(static_cast<int32_t>(windowWidth), kMinFieldWidth);
    height = std::max(static_cast<int32_t>(windowHeight), kMinFieldHeight);
    if (layoutColumns != 0 && layoutRows != 0) {
        uint32_t w = 53;
        uint32_t h = 72;
        if (custom) {
            w = customWidth;
            h = customHeight;
        } else if (gOptions.minsize != 0) {
            w = GetModeWidth(gOptions.minsize);
            h = GetModeHeight(gOptions.minsize);
        }
        width = std::max<int64_t>(width, static_cast<int64_t>(layoutColumns) * w);
        height = std::max<int64_t>(height, static_cast<int64_t>(layoutRows) * h);
    }
    if (gOptions.forcevirtual) {
        width = std::max<int64_t>(width, gOptions.virtualwidth);
        height = std::max<int64_t>(height, gOptions.virtualheight);
    }
}

void kovDisplay::SetFieldSize(int32_t width, int32_t height)
{
    if (width == 0 || height == 0 || (width == fieldWidth && height == fieldHeight))
        return;
    if (backgroundLayer != nullptr)
        backgroundLayer->SetFrame(0, 0, windowWidth, windowHeight);
    fieldWidth = width;
    fieldHeight = height;
}

// A changed field size may want another card size.
void kovDisplay::ApplyFieldSize()
{
    int32_t width = 0;
    int32_t height = 0;
    GetFieldSize(width, height);
    if (width == 0 || height == 0 || (width == fieldWidth && height == fieldHeight))
        return;
    SetFieldSize(width, height);
    uint32_t wantedWidth = 150;
    uint32_t wantedHeight = 200;
    GetWantedCardSize(wantedWidth, wantedHeight);
    if (wantedWidth != cardWidth || wantedHeight != cardHeight)
        LoadCardSet();
}

void kovDisplay::SetLayoutSize(uint32_t columns, uint32_t rows)
{
    if (columns == 0 || rows == 0)
        return;
    layoutColumns = columns;
    layoutRows = rows;
    ApplyFieldSize();
}

void kovDisplay::SetupContentLayer()
{
    if (backgroundLayer == nullptr || !GetPlayWindowPort().HasPlayWindow())
        return;
    int width = 0;
    int height = 0;
    GetPlayWindowPort().GetClientSize(width, height);
    if (rootLayer == nullptr)
        rootLayer = std::make_unique<platform::Layer>();
    rootLayer->SetFrame(0, 0, width, height);
    rootLayer->AddSublayer(backgroundLayer.get());
}

bool kovDisplay::SetWindowSize(uint32_t width, uint32_t height)
{
    if (width == windowWidth && height == windowHeight)
        return false;
    auto image = std::make_unique<clImage>();
    if (!image->CreateImage(static_cast<int>(width), static_cast<int>(height)))
        return false;
    fieldImage = std::move(image);
    windowWidth = width;
    windowHeight = height;
    DrawBackground();
    Reload();
    ApplyFieldSize();
    return true;
}

void kovDisplay::FitWindow()
{
    int width = 0;
    int height = 0;
    GetPlayWindowPort().GetClientSize(width, height);
    if (width == 0 || height == 0)
        return;
    if (!SetWindowSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
        return;
    GetPlayWindowPort().RefreshCurrentPage();
    GetPlayWindowPort().InvalidatePlayWindow();
    const uint16_t scroll = (fieldWidth > width || fieldHeight > height) ? 1 : 0;
    if (scroll != gOptions.fieldScroll) {
        gOptions.fieldScroll = scroll;
        GetPlayWindowPort().UpdateScrollBars();
    }
    GetPlayWindowPort().UpdateScrollRanges();
}

int32_t kovDisplay::GetCardX(double x) const
{
    if (cardWidth == 0)
        return 0;
    const int32_t margin = (fieldWidth - static_cast<int32_t>(layoutColumns * cardWidth)) / 2;
    return margin + static_cast<int32_t>(std::trunc(cardWidth * x + 0.5));
}

int32_t kovDisplay::GetCardY(double y) const
{
    if (cardHeight == 0)
        return 0;
    const int32_t margin = (fieldHeight - static_cast<int32_t>(layoutRows * cardHeight)) / 2;
    return margin + static_cast<int32_t>(std::trunc(cardHeight * y + 0.5));
}

void kovDisplay::SetAutoSize()
{
    fixedSet = 0;
    custom = 0;
    LoadCardSet();
}
