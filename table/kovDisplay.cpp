#include "table/kovDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/kovOptions.h"
#include "library/clError.h"
#include "library/clImage.h"
#include "library/clString.h"
#include "platform/FileRead.h"
#include "platform/FreeMemory.h"
#include "platform/Layer.h"
#include "table/kovAnimation.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovCardSymbols.h"
#include "table/kovPlayWindowPort.h"

kovDisplay gDisplay;

namespace {
constexpr uint32_t kModeWidths[5] = {150, 120, 90, 71, 53};
constexpr uint32_t kModeHeights[5] = {200, 160, 120, 96, 72};
constexpr uint32_t kSolidFallback = 0x00FF00;
constexpr const char* kDefaultCardSet = "quorvel.cards";

using SizeOf = bool (kovCardSetInfo::*)(uint32_t, uint32_t&, uint32_t&) const;

// The walk of the sets of an entry for a size: an exact match ends it; otherwise the set of
// largest area, the first of equal areas. A set whose size cannot be read ends the walk.
bool FindSet(const kovCardSetInfo* info, uint32_t count, SizeOf sizeOf, uint32_t width,
             uint32_t height, uint32_t& index)
{
    index = 0;
    if (info == nullptr)
        return false;
    uint64_t largest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t w = 0;
        uint32_t h = 0;
        if (!(info->*sizeOf)(i, w, h))
            break;
        if (w == width && h == height) {
            index = i;
            return true;
        }
        if (uint64_t(w) * h > largest) {
            largest = uint64_t(w) * h;
            index = i;
        }
    }
    return false;
}
} // namespace

kovDisplay::kovDisplay() = default;

kovDisplay::~kovDisplay()
{
    if (gTableLayer == backgroundLayer.get())
        gTableLayer = nullptr;
}

uint32_t kovDisplay::GetModeWidth(int64_t mode)
{
    return mode >= kovCardSize::Huge && mode <= kovCardSize::Tiny
               ? kModeWidths[mode - kovCardSize::Huge]
               : 0;
}

uint32_t kovDisplay::GetModeHeight(int64_t mode)
{
    return mode >= kovCardSize::Huge && mode <= kovCardSize::Tiny
               ? kModeHeights[mode - kovCardSize::Huge]
               : 0;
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
    fieldWidth = static_cast<int32_t>(windowWidth);
    fieldHeight = static_cast<int32_t>(windowHeight);
    fieldImage = std::make_unique<clImage>();
    fieldPicture = nullptr;
    if (windowWidth > 0 && windowHeight > 0)
        fieldImage->CreateImage(FieldImageWidth(), fieldHeight);
    picture = std::make_unique<clImage>();
    faceSet = std::make_unique<kovCardSet>();
    backSet = std::make_unique<kovCardBacks>();
    symbolSet = std::make_unique<kovCardSymbols>();
    facesKey.clear();
    backsKey.clear();
    symbolsKey.clear();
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

void kovDisplay::ReportUnshownPicture(const char* file, int error, const char* instead)
{
    if (file == nullptr || file[0] == 0 ||
        std::find(reportedPictures.begin(), reportedPictures.end(), file) != reportedPictures.end())
        return;
    reportedPictures.emplace_back(file);
    // What the system refused (missing, a folder, no regular file, over the limit, unreadable),
    // else what the bytes were.
    struct stat info {};
    const std::string reason = error != 0 ? platform::FileReadFailure(error, clImage::fileLimit)
                               : stat(file, &info) == 0 && info.st_size == 0
                                   ? "it is empty"
                                   : "it is not a picture this program can read";
    ErrorMessage(("The background picture \"" + std::string(file) +
                  "\" cannot be shown: " + reason + ". " + instead)
                     .c_str());
}

// The background covers the whole field, so that a scrolled table shows no seam.
void kovDisplay::DrawPicture(int64_t kind)
{
    if (kind == kovBackground::Stretched)
        fieldImage->Stretch(picture.get(), fieldImage->width, fieldImage->height);
    else
        fieldImage->Tile(picture.get(), fieldImage->width, fieldImage->height);
}

platform::LayerContents kovDisplay::GetFieldPicture()
{
    if (fieldPicture != nullptr)
        return fieldPicture;
    if (fieldImage == nullptr || fieldImage->pixels == nullptr)
        return nullptr;
    platform::LayerContents shown = platform::ShareImage(fieldImage->GetCGImage());
    if (shown == nullptr)
        return nullptr;
    // A window-sized background is costly: the picture keeps the one copy.
    fieldPicture = shown;
    fieldImage->FreeMemory();
    platform::ReturnFreeMemorySoon();
    return shown;
}

void kovDisplay::ShowFieldPicture()
{
    if (backgroundLayer == nullptr)
        return;
    platform::LayerContents field = GetFieldPicture();
    if (field == nullptr)
        return;
    const bool column = field->Width() < fieldWidth;
    backgroundLayer->SetContents(std::move(field));
    backgroundLayer->SetContentsGravity(column ? platform::Layer::Gravity::Resize
                                               : platform::Layer::Gravity::ResizeAspectFill);
}

bool kovDisplay::BackgroundIsColumn() const
{
    return kovBackground::IsColour(gOptions.background == kovBackground::Default
                                       ? gOptions.defaultBackground
                                       : gOptions.background);
}

int32_t kovDisplay::FieldImageWidth() const { return BackgroundIsColumn() ? 1 : fieldWidth; }

void kovDisplay::DrawBackground()
{
    if (fieldImage == nullptr || picture == nullptr || gOptions.gameListActive)
        return;
    // A field image whose pixels went to its picture takes them again to be drawn, and one of
    // the other shape (a column for a picture, or the reverse) is made again at the width the
    // background needs.
    const bool whole = fieldImage->pixels != nullptr || fieldPicture != nullptr;
    const int32_t width = FieldImageWidth();
    if (whole && (fieldImage->pixels == nullptr || fieldImage->width != width) &&
        !fieldImage->CreateImage(width, fieldImage->height))
        return;
    if (fieldImage->pixels == nullptr)
        return;
    fieldPicture = nullptr;
    fieldImage->ReleaseCGImage();
    int64_t kind = gOptions.background;
    uint32_t colour = static_cast<uint32_t>(gOptions.color);
    if (kind == kovBackground::Default) {
        kind = gOptions.defaultBackground;
        colour = static_cast<uint32_t>(gOptions.defaultColor);
        if (!kovBackground::IsColour(kind)) {
            if (!LoadPicture(gOptions.defaultImage)) {
                ReportUnshownPicture(gOptions.defaultImage, picture->GetLoadError(),
                                     "The table has a plain background instead.");
                gOptions.SetDefaultSolidBackground(kSolidFallback);
                fieldImage->Fill(kSolidFallback);
                return;
            }
            DrawPicture(kind == kovBackground::Stretched ? kovBackground::Stretched
                                                         : kovBackground::Tiled);
            return;
        }
    }
    if (kind == kovBackground::Solid) {
        fieldImage->Fill(colour);
        return;
    }
    if (kind == kovBackground::Faded) {
        fieldImage->FillGradient(colour, fieldImage->height);
        return;
    }
    if (!LoadPicture(gOptions.image)) {
        const std::string chosen = gOptions.image;
        const int error = picture->GetLoadError();
        if (LoadPicture(gOptions.defaultImage)) {
            ReportUnshownPicture(chosen.c_str(), error,
                                 "The player's background picture is shown instead.");
            DrawPicture(kind);
            return;
        }
        ReportUnshownPicture(chosen.c_str(), error, "The table has a plain background instead.");
        ReportUnshownPicture(gOptions.defaultImage, picture->GetLoadError(),
                             "The table has a plain background instead.");
        gOptions.SetSolidBackground(kSolidFallback);
        fieldImage->Fill(kSolidFallback);
        return;
    }
    DrawPicture(kind);
}

bool kovDisplay::LoadDefaultPicture()
{
    return picture != nullptr && LoadPicture(gOptions.defaultImage);
}

bool kovDisplay::LoadCurrentPicture() { return picture != nullptr && LoadPicture(gOptions.image); }

// Loads the card set; when that fails the default set is chosen and loaded once more.
void kovDisplay::LoadWithFallback()
{
    if (!LoadCardSet()) {
        gOptions.SetCardSetName(kDefaultCardSet);
        if (LoadCardSet())
            replacedByDefault = true;
    }
    ReportUnloadedSets();
}

void kovDisplay::NoteUnloadedSet(const char* file, const kovCardSetInfo* info)
{
    const std::string name = file != nullptr ? file : "";
    for (const UnloadedSet& set : unloadedSets)
        if (set.file == name)
            return;
    // A file that is not listed leaves the options on the entry they had: its description
    // names this file only when the entry is this file's.
    const char* description =
        info != nullptr && info->GetPath() != nullptr && name == info->GetPath()
            ? info->GetDescription()
            : nullptr;
    // The file is looked at once more to say why: what the system refused (a folder, no
    // regular file, over the limit, unreadable) or, when it opens, that its contents are wrong.
    std::string reason = "it is damaged";
    const int probe = platform::OpenFileForReading(name.c_str(), clFileLimit::kCardSet);
    if (probe < 0)
        reason = platform::FileReadFailure(errno, clFileLimit::kCardSet);
    else
        close(probe);
    unloadedSets.push_back({name, description != nullptr ? description : "", reason});
}

// One message for everything one load could not use: the files by name (with the set's own
// name when it is known) and, when the default set stands in, that it does.
void kovDisplay::ReportUnloadedSets()
{
    if (unloadedSets.empty()) {
        replacedByDefault = false;
        return;
    }
    std::string text;
    for (const UnloadedSet& set : unloadedSets) {
        if (!text.empty())
            text += ' ';
        if (!set.description.empty() && set.description != set.file)
            text += "The card set \"" + set.description + "\" (file \"" + set.file + "\")";
        else
            text += "The card set file \"" + set.file + "\"";
        text += " cannot be loaded: " + set.reason + ".";
    }
    if (replacedByDefault)
        text += std::string(" The default card set (\"") + kDefaultCardSet + "\") is used instead.";
    unloadedSets.clear();
    replacedByDefault = false;
    ErrorMessage(text.c_str());
}

void kovDisplay::Reload()
{
    if (faceSet == nullptr)
        return;
    if (fixedSet) {
        custom = 0;
    } else if (custom) {
        if (customWidth == 0 || customHeight == 0)
            return;
        fixedSet = 0;
    } else {
        fixedSet = 0;
        custom = 0;
    }
    LoadWithFallback();
}

bool kovDisplay::FindFaceSet(uint32_t width, uint32_t height, uint32_t& index) const
{
    const kovCardSetInfo* info = gOptions.GetCardSet();
    return FindSet(info, info ? info->GetCardCount() : 0, &kovCardSetInfo::GetCardSize, width,
                   height, index);
}

bool kovDisplay::FindBackSet(uint32_t width, uint32_t height, uint32_t& index) const
{
    const kovCardSetInfo* info = gOptions.GetCardBacks();
    return FindSet(info, info ? info->GetBackCount() : 0, &kovCardSetInfo::GetBackSize, width,
                   height, index);
}

bool kovDisplay::FindSymbolSet(uint32_t width, uint32_t height, uint32_t& index) const
{
    const kovCardSetInfo* info = gOptions.GetCardSymbols();
    return FindSet(info, info ? info->GetSymbolCount() : 0, &kovCardSetInfo::GetSymbolSize, width,
                   height, index);
}

// The size the table view places and hit-tests cards with follows the loaded faces.
void kovDisplay::SetCardSize()
{
    cardWidth = static_cast<uint32_t>(faceSet->GetWidth());
    cardHeight = static_cast<uint32_t>(faceSet->GetHeight());
}

namespace {
// Names a load: the file as it is on disk now, the set and the size it is scaled to. Empty when
// the file cannot be read, so that such a load always runs.
std::string SetKey(const char* file, uint32_t index, uint32_t width, uint32_t height, bool scale,
                   uint64_t faces)
{
    if (file == nullptr)
        return {};
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(file, error);
    if (error)
        return {};
    const auto bytes = std::filesystem::file_size(file, error);
    if (error)
        return {};
    std::string key(file);
    for (const uint64_t value :
         {uint64_t(stamp.time_since_epoch().count()), uint64_t(bytes), uint64_t(index),
          uint64_t(scale ? width : 0), uint64_t(scale ? height : 0), faces}) {
        key.append(1, ' ');
        key.append(std::to_string(value));
    }
    return key;
}
} // namespace

template <class Set>
bool kovDisplay::LoadSet(Set& set, std::string& heldKey, const char* file, uint32_t index,
                         uint32_t width, uint32_t height, bool scale, bool* fresh)
{
    const uint64_t faces = &heldKey == &facesKey ? 0 : faceLoads;
    std::string key = SetKey(file, index, width, height, scale, faces);
    if (fresh != nullptr)
        *fresh = false;
    if (!key.empty() && key == heldKey && set.GetCount() != 0)
        return true;
    if (fresh != nullptr)
        *fresh = true;
    heldKey.clear();
    bool loaded = set.Load(file, static_cast<int>(index));
    if (loaded && scale)
        loaded = set.Scale(width, height);
    if (loaded)
        heldKey = std::move(key);
    if (&heldKey == &facesKey)
        ++faceLoads;
    return loaded;
}

bool kovDisplay::LoadCardSet()
{
    if (faceSet == nullptr)
        return false;
    // The size is chosen against the window as it is now, never against the field an earlier
    // card size or game left behind; the field follows what was loaded, even after a failure.
    MeasureField();
    const bool loaded = LoadCards();
    FitFieldToCards();
    return loaded;
}

bool kovDisplay::LoadCards()
{
    const kovCardSetInfo* info = gOptions.GetCardSet();
    const char* file = gOptions.cardset;
    const uint64_t facesBefore = faceLoads;
    bool loaded = false;
    if (info == nullptr) {
        loaded = LoadSet(*faceSet, facesKey, file, 0, 0, 0, false);
    } else if (fixedSet && fixedSetIndex < info->GetCardCount()) {
        loaded = LoadSet(*faceSet, facesKey, file, fixedSetIndex, 0, 0, false);
    } else {
        uint32_t width = 150;
        uint32_t height = 200;
        GetWantedCardSize(width, height);
        uint32_t index = 0;
        const bool exact = FindFaceSet(width, height, index);
        loaded = LoadSet(*faceSet, facesKey, file, index, width, height, !exact);
    }
    if (!loaded || faceSet->GetCount() == 0) {
        NoteUnloadedSet(file, info);
        return false;
    }
    SetCardSize();
    if (!LoadBacks()) {
        NoteUnloadedSet(gOptions.backs, gOptions.GetCardBacks());
        gOptions.SetCardBacksName(kDefaultCardSet);
        if (!LoadBacks()) {
            NoteUnloadedSet(gOptions.backs, gOptions.GetCardBacks());
            return false;
        }
        replacedByDefault = true;
    }
    if (!LoadSymbols()) {
        NoteUnloadedSet(gOptions.symbols, gOptions.GetCardSymbols());
        gOptions.SetCardSymbolsName(kDefaultCardSet);
        if (!LoadSymbols()) {
            NoteUnloadedSet(gOptions.symbols, gOptions.GetCardSymbols());
            return false;
        }
        replacedByDefault = true;
    }
    if (faceLoads != facesBefore)
        platform::ReturnFreeMemorySoon();
    return true;
}

bool kovDisplay::LoadBacks()
{
    if (!ReadBacks())
        return false;
    // The table shows one back: the set's others (a dozen card-sized pictures) are freed and
    // read again when the player picks one of them.
    if (backSet->KeepOnly(currentBack))
        return true;
    backsKey.clear();
    return ReadBacks() && backSet->KeepOnly(currentBack);
}

bool kovDisplay::ReadBacks()
{
    if (backSet == nullptr)
        return false;
    const kovCardSetInfo* info = gOptions.GetCardBacks();
    const char* file = gOptions.backs;
    bool loaded = false;
    const bool haveFaces = faceSet != nullptr && faceSet->GetCount() != 0;
    const uint32_t width = haveFaces ? static_cast<uint32_t>(faceSet->GetWidth()) : 0;
    const uint32_t height = haveFaces ? static_cast<uint32_t>(faceSet->GetHeight()) : 0;
    bool fresh = true;
    if (info == nullptr || !haveFaces) {
        loaded = LoadSet(*backSet, backsKey, file, 0, 0, 0, false, &fresh);
    } else {
        uint32_t index = 0;
        const bool exact = FindBackSet(width, height, index);
        loaded = LoadSet(*backSet, backsKey, file, index, width, height, !exact, &fresh);
    }
    if (!loaded || backSet->GetCount() == 0)
        return false;
    // Backs kept from an earlier load wear their mask already.
    if (haveFaces && fresh)
        backSet->ApplyMask(faceSet->GetMask());
    backCount = static_cast<uint32_t>(backSet->GetCount());
    if (currentBack >= backCount) {
        currentBack = 0;
        gOptions.cardback = 0;
    }
    return true;
}

bool kovDisplay::LoadSymbols()
{
    if (symbolSet == nullptr)
        return false;
    const kovCardSetInfo* info = gOptions.GetCardSymbols();
    const char* file = gOptions.symbols;
    bool loaded = false;
    const bool haveFaces = faceSet != nullptr && faceSet->GetCount() != 0;
    const uint32_t width = haveFaces ? static_cast<uint32_t>(faceSet->GetWidth()) : 0;
    const uint32_t height = haveFaces ? static_cast<uint32_t>(faceSet->GetHeight()) : 0;
    bool fresh = true;
    if (info == nullptr || !haveFaces) {
        loaded = LoadSet(*symbolSet, symbolsKey, file, 0, 0, 0, false, &fresh);
    } else {
        uint32_t index = 0;
        const bool exact = FindSymbolSet(width, height, index);
        loaded = LoadSet(*symbolSet, symbolsKey, file, index, width, height, !exact, &fresh);
    }
    if (!loaded || symbolSet->GetCount() == 0)
        return false;
    if (haveFaces && fresh)
        symbolSet->ApplyMask(faceSet->GetMask());
    return true;
}

void kovDisplay::SelectBack(uint32_t index)
{
    if (backCount == 0 || index >= backCount)
        return;
    const uint32_t before = currentBack;
    currentBack = index;
    gOptions.cardback = index;
    if (backSet->GetBack(index) != nullptr || LoadBacks())
        return;
    // The set could not be read again: the back shown stays.
    currentBack = before;
    gOptions.cardback = before;
}

void kovDisplay::GetWantedCardSize(uint32_t& width, uint32_t& height)
{
    const kovCardSetInfo* info = gOptions.GetCardSet();
    if (info == nullptr)
        return;
    if (custom) {
        if (customWidth != 0 && customHeight != 0) {
            width = customWidth;
            height = customHeight;
            return;
        }
        custom = 0;
    }
    if (fixedSet) {
        uint32_t w = 0;
        uint32_t h = 0;
        if (fixedSetIndex < info->GetCardCount() && info->GetCardSize(fixedSetIndex, w, h)) {
            width = w;
            height = h;
            return;
        }
        fixedSet = 0;
    }
    const int64_t minsize = gOptions.minsize;
    const int64_t maxsize = gOptions.maxsize;
    if (minsize == maxsize && minsize != kovCardSize::Automatic) {
        width = GetModeWidth(minsize);
        height = GetModeHeight(minsize);
        return;
    }
    // Automatic reaches from the largest cards to the smallest.
    const int64_t a = minsize != kovCardSize::Automatic ? minsize : kovCardSize::Tiny;
    const int64_t b = maxsize != kovCardSize::Automatic ? maxsize : kovCardSize::Huge;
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
        // The smallest card the setting allows.
        uint32_t w = 53;
        uint32_t h = 72;
        if (custom) {
            w = customWidth;
            h = customHeight;
        } else if (fixedSet) {
            const kovCardSetInfo* info = gOptions.GetCardSet();
            if (info != nullptr && !info->GetCardSize(fixedSetIndex, w, h))
                return;
        } else if (gOptions.minsize != kovCardSize::Automatic) {
            w = GetModeWidth(gOptions.minsize);
            h = GetModeHeight(gOptions.minsize);
        }
        width = GrowField(width, static_cast<int64_t>(layoutColumns) * w);
        height = GrowField(height, static_cast<int64_t>(layoutRows) * h);
    }
    if (gOptions.forcevirtual) {
        width = GrowField(width, gOptions.virtualwidth);
        height = GrowField(height, gOptions.virtualheight);
    }
}

// A side of the field grown to hold what is wanted, but no further than the limit (nor than
// the window, when that is larger).
int32_t kovDisplay::GrowField(int32_t side, int64_t wanted)
{
    return static_cast<int32_t>(std::max<int64_t>(side, std::min<int64_t>(wanted, kMaxFieldSide)));
}

void kovDisplay::SetFieldSize(int32_t width, int32_t height)
{
    if (width == 0 || height == 0 || (width == fieldWidth && height == fieldHeight))
        return;
    fieldWidth = width;
    fieldHeight = height;
    FitBackgroundLayer();
}

// The background layer lies under the whole field.
void kovDisplay::FitBackgroundLayer()
{
    if (backgroundLayer == nullptr)
        return;
    const platform::SizeF bounds = backgroundLayer->Bounds();
    const platform::PointF position = backgroundLayer->Position();
    if (bounds.width != fieldWidth || bounds.height != fieldHeight || position.x != 0 ||
        position.y != 0)
        backgroundLayer->SetFrame(0, 0, fieldWidth, fieldHeight);
}

// The window's client size as it is now (kept while the window has none), and the field that
// window, the layout and the size setting give before a card size is chosen: it shrinks as well
// as grows.
void kovDisplay::MeasureField()
{
    int clientWidth = 0;
    int clientHeight = 0;
    GetPlayWindowPort().GetClientSize(clientWidth, clientHeight);
    if (clientWidth > 0 && clientHeight > 0) {
        windowWidth = static_cast<uint32_t>(clientWidth);
        windowHeight = static_cast<uint32_t>(clientHeight);
    }
    // The layer follows once the field is final (FitFieldToCards).
    int32_t width = 0;
    int32_t height = 0;
    GetFieldSize(width, height);
    if (width != 0 && height != 0) {
        fieldWidth = width;
        fieldHeight = height;
    }
}

void kovDisplay::ReloadIfSizeChanged()
{
    uint32_t wantedWidth = 150;
    uint32_t wantedHeight = 200;
    GetWantedCardSize(wantedWidth, wantedHeight);
    // Without an entry for the set its one size is loaded whatever is wanted.
    if (gOptions.GetCardSet() != nullptr &&
        (wantedWidth != cardWidth || wantedHeight != cardHeight) && LoadCardSet())
        return;
    ReportUnloadedSets();
    FitFieldToCards();
}

// The field holds the layout at the loaded card size: where the cards reach past the window it
// is the layout with a margin around it, so that the outer piles do not touch its edges;
// elsewhere it is what the window and the size setting give. The field image and the background
// layer cover the whole field, and the scroll state follows.
void kovDisplay::FitFieldToCards()
{
    int32_t width = 0;
    int32_t height = 0;
    GetFieldSize(width, height);
    const int64_t needWidth = int64_t(layoutColumns) * cardWidth;
    const int64_t needHeight = int64_t(layoutRows) * cardHeight;
    if (needWidth > int64_t(windowWidth))
        width = GrowField(width, needWidth + 2 * (cardWidth / kMarginPart));
    if (needHeight > int64_t(windowHeight))
        height = GrowField(height, needHeight + 2 * (cardHeight / kMarginPart));
    SetFieldSize(width, height);
    FitBackgroundLayer();
    FitFieldImage();
    UpdateScrollState();
}

// The table background is drawn at the field's size; a picture that cannot be made keeps the
// old one.
void kovDisplay::FitFieldImage()
{
    if (fieldImage == nullptr || fieldWidth <= 0 || fieldHeight <= 0)
        return;
    // An image whose pixels went to the shown picture is whole all the same.
    const bool whole = fieldImage->pixels != nullptr || fieldPicture != nullptr;
    if (whole && fieldImage->width == FieldImageWidth() && fieldImage->height == fieldHeight)
        return;
    auto image = std::make_unique<clImage>();
    if (!image->CreateImage(FieldImageWidth(), fieldHeight))
        return;
    fieldImage = std::move(image);
    fieldPicture = nullptr;
    DrawBackground();
}

bool kovDisplay::FitTable()
{
    const int64_t before[6] = {windowWidth, windowHeight, fieldWidth,
                               fieldHeight, cardWidth,    cardHeight};
    MeasureField();
    ReloadIfSizeChanged();
    const int64_t after[6] = {windowWidth, windowHeight, fieldWidth,
                              fieldHeight, cardWidth,    cardHeight};
    return !std::equal(std::begin(before), std::end(before), std::begin(after));
}

void kovDisplay::SetLayoutSize(uint32_t columns, uint32_t rows)
{
    if (columns == 0 || rows == 0)
        return;
    layoutColumns = columns;
    layoutRows = rows;
    // A game starts: its table is shown from the top left, whatever the last one scrolled to.
    GetPlayWindowPort().ResetScrollPosition();
    FitTable();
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
    windowWidth = width;
    windowHeight = height;
    FitTable();
    return true;
}

// Every full redraw of the table comes here too: a card size or card set chosen since the last
// one is fitted as well, and the page is drawn again only when something changed.
void kovDisplay::FitWindow()
{
    int width = 0;
    int height = 0;
    GetPlayWindowPort().GetClientSize(width, height);
    if (width == 0 || height == 0)
        return;
    const bool resized = SetWindowSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (!resized && !FitTable())
        return;
    GetPlayWindowPort().RefreshCurrentPage();
    GetPlayWindowPort().InvalidatePlayWindow();
}

void kovDisplay::UpdateScrollState()
{
    const uint16_t scroll =
        (fieldWidth > int64_t(windowWidth) || fieldHeight > int64_t(windowHeight)) ? 1 : 0;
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
    ReportUnloadedSets();
}

void kovDisplay::SetSizeIndex(uint32_t index)
{
    fixedSet = 1;
    fixedSetIndex = index;
    custom = 0;
    LoadWithFallback();
}

void kovDisplay::SetCustomSize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return;
    custom = 1;
    customWidth = width;
    customHeight = height;
    fixedSet = 0;
    LoadWithFallback();
}
