#include "table/kovGraphics.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovGroup.h"
#include "table/kovCardLayer.h"

#include <algorithm>
#include <utility>

#include "library/clFrame.h"
#include "library/clImage.h"
#include "library/clRandom.h"
#include "platform/Layer.h"
#include "table/kovAnimation.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "table/kovCardSymbols.h"
#include "table/kovDisplay.h"
#include "table/kovPlayWindowPort.h"

// Pictures (the face, back and symbol sets) and the pixel place of a card come from the
// card-image manager. Until a card set is loaded there is no picture, and each operation does
// what it does for a missing set: the shown flags and sprite visibility are kept in step,
// nothing new is put on the screen.

namespace {
// Flips between 1 and 0 at every card shown as a joker; the joker shown is 53 XOR it.
int32_t gJokerToggle = 1;
constexpr uint32_t kSymbolPoolSize = 144;
// Sprites handed out from the marker pool since its last reset.
uint32_t gSymbolPoolUsed = 0;
// The place (a pile's base record) each of those sprites marks: a place shows one marker, the
// last drawn there.
const kovCard* gSymbolPlaces[kSymbolPoolSize] = {};
// One drag image in the whole program, and the view that shows it.
bool gDragImageShown = false;
const kovGraphics* gDragImageOwner = nullptr;

clImage* FaceImage(int32_t id, bool sideways)
{
    kovCardSet* faces = gDisplay.GetFaceSet();
    if (faces == nullptr || id < 0)
        return nullptr;
    return sideways ? faces->GetRotatedImage(id) : faces->GetImage(id);
}

clImage* BackImage()
{
    kovCardBacks* backs = gDisplay.GetBackSet();
    return backs != nullptr ? backs->GetBack(gDisplay.GetCurrentBack()) : nullptr;
}
} // namespace

kovGraphics::kovGraphics() : deck(nullptr) {}

kovGraphics::~kovGraphics()
{
    if (gDragImageOwner == this) {
        gDragImageShown = false;
        gDragImageOwner = nullptr;
    }
}

int32_t kovGraphics::NextJokerId() { return kovCard::kSecondJoker ^ gJokerToggle; }

kovCardLayer* kovGraphics::Sprite(const kovCard* card) const
{
    return deck != nullptr && !offTable ? deck->GetLayer(card) : nullptr;
}

clImage* kovGraphics::GetCardImage(const kovCard* card, int32_t& x, int32_t& y) const
{
    if (card == nullptr || !card->shown)
        return nullptr;
    GetCardPosition(card, x, y);
    // The back set holds one picture for both orientations.
    if (card->faceDown)
        return BackImage();
    return FaceImage(card->id, card->rotated != 0);
}

clImage* kovGraphics::CopyIntoSprite(kovCardLayer* sprite, const clImage* picture)
{
    if (sprite == nullptr || picture == nullptr || picture->pixels == nullptr)
        return nullptr;
    clImage* own = sprite->Resize(picture->width, picture->height);
    if (own == nullptr)
        return nullptr;
    own->Draw(picture, 0, 0);
    return own;
}

void kovGraphics::Tint(clImage* image, uint32_t colour, uint32_t level)
{
    if (image == nullptr || image->pixels == nullptr)
        return;
    if (scratch == nullptr)
        scratch = std::make_unique<clImage>();
    if (scratch->pixels == nullptr || scratch->width < image->width ||
        scratch->height < image->height) {
        if (!scratch->CreateImage(image->width, image->height))
            return;
    }
    const clRect area(0, 0, image->width, image->height);
    scratch->Draw(image, 0, 0);
    scratch->SetColorRect(colour, static_cast<int>(std::min<uint32_t>(level, 255)),
                          clFrame(0, 0, image->width, image->height));
    image->DrawBlend(scratch.get(), 0, 0, &area);
}

void kovGraphics::DrawCard(kovCard* card)
{
    if (!card)
        return;
    kovCardLayer* sprite = Sprite(card);
    if (card->shown) {
        card->shown = 0;
        if (sprite)
            sprite->Hide();
    }
    card->shown = 1;
    int32_t x = 0;
    int32_t y = 0;
    clImage* picture = GetCardImage(card, x, y);
    if (picture != nullptr && sprite != nullptr && sprite->SetImage(picture))
        sprite->Place(x, y, false);
}

void kovGraphics::HidePile(kovGroup* group)
{
    if (!group || !deck || group->IsEmpty())
        return;
    for (uint32_t i = group->GetCount(); i-- > 0;) {
        kovCard* card = group->CardAt(i);
        if (!card || !card->shown)
            continue;
        card->shown = 0;
        if (kovCardLayer* sprite = Sprite(card))
            sprite->Hide();
    }
}

void kovGraphics::ShowCardBack(kovCard* card)
{
    if (card == nullptr || !card->shown)
        return;
    kovCardLayer* sprite = Sprite(card);
    clImage* back = BackImage();
    if (sprite != nullptr && back != nullptr)
        sprite->Show(back);
}

void kovGraphics::FadeInCard(kovCard* card)
{
    if (card == nullptr || !card->shown)
        return;
    if (card->faceDown) {
        ShowCardBack(card);
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    kovCardLayer* sprite = Sprite(card);
    clImage* picture = GetCardImage(card, x, y);
    if (sprite != nullptr && picture != nullptr)
        sprite->Fade(picture);
}

void kovGraphics::FadeInAsJoker(kovCard* card)
{
    if (!card || !card->shown || offTable)
        return;
    if (card->faceDown) {
        ShowCardBack(card);
        return;
    }
    // The joker's identity is taken whether or not a picture can be shown, so that the
    // alternation stays the same.
    const int32_t joker = NextJokerId();
    gJokerToggle ^= 1;
    kovCardLayer* sprite = Sprite(card);
    clImage* picture = FaceImage(joker, card->rotated != 0);
    if (sprite != nullptr && picture != nullptr)
        sprite->Fade(picture);
}

void kovGraphics::FadeInCardCopy(kovCard* card)
{
    if (card == nullptr || !card->shown)
        return;
    int32_t x = 0;
    int32_t y = 0;
    const clImage* picture = GetCardImage(card, x, y);
    kovCardLayer* sprite = Sprite(card);
    clImage* own = CopyIntoSprite(sprite, picture);
    if (own == nullptr)
        return;
    own->DrawInverse(picture, 0, 0);
    own->ReleaseCGImage();
    sprite->Fade(own);
}

void kovGraphics::HighlightCard(kovCard* card, uint32_t colour, uint32_t level)
{
    if (card == nullptr || !card->shown)
        return;
    int32_t x = 0;
    int32_t y = 0;
    kovCardLayer* sprite = Sprite(card);
    clImage* own = CopyIntoSprite(sprite, GetCardImage(card, x, y));
    if (own == nullptr)
        return;
    Tint(own, colour, level);
    own->ReleaseCGImage();
    sprite->Fade(own);
}

void kovGraphics::ShowSymbol(uint32_t n, const kovCard* card, bool)
{
    PlaceSymbol(n, card, false, 0, 0);
}

void kovGraphics::ShowSymbolTinted(uint32_t n, const kovCard* card, uint32_t colour, uint32_t level,
                                   bool)
{
    PlaceSymbol(n, card, true, colour, level);
}

// Shortcut marks are kept as places only: nothing marks a pile on the table.
void kovGraphics::ShowShortcut(const kovCard*) {}

void kovGraphics::ShowGridShortcut(const kovCard*) {}

// --- the table, the pack's sprites and the drag image ----------------------------------------

namespace {
// The marker sprites, made at first use and reused by every redraw.
kovCardLayer* SymbolPool()
{
    static kovCardLayer* pool = new kovCardLayer[kSymbolPoolSize];
    return pool;
}
} // namespace

void kovGraphics::PlaceSymbol(uint32_t n, const kovCard* card, bool tinted, uint32_t colour,
                              uint32_t level)
{
    kovCardSymbols* symbols = gDisplay.GetSymbolSet();
    if (offTable || card == nullptr || symbols == nullptr || n >= symbols->GetCount())
        return;
    uint32_t slot = 0;
    while (slot < gSymbolPoolUsed && gSymbolPlaces[slot] != card)
        ++slot;
    if (slot == kSymbolPoolSize)
        return;
    clImage* symbol = symbols->GetSymbol(n);
    if (symbol == nullptr || symbol->pixels == nullptr)
        return;
    // A marker drawn again at its place replaces the one shown there (a rank the rules chose
    // gives way to the pile's own marker), rather than lying over it.
    if (slot == gSymbolPoolUsed)
        gSymbolPlaces[gSymbolPoolUsed++] = card;
    kovCardLayer& sprite = SymbolPool()[slot];
    clImage* picture = symbol;
    if (tinted) {
        clImage* own = CopyIntoSprite(&sprite, symbol);
        if (own == nullptr)
            return;
        Tint(own, colour, level);
        own->ReleaseCGImage();
        picture = own;
    }
    int32_t x = 0;
    int32_t y = 0;
    GetCardPosition(card, x, y);
    if (sprite.SetImage(picture))
        sprite.Place(x, y, true);
}

void kovGraphics::ShowBackground()
{
    if (offTable)
        return;
    gDisplay.ShowFieldPicture();
    ResetSymbolPool();
}

void kovGraphics::ResetSymbolPool()
{
    // The markers shown so far leave the table: a sprite the next markers do not take again
    // would go on showing what it showed (a base rank of the last deal on an empty pile).
    kovCardLayer* pool = SymbolPool();
    for (uint32_t i = 0; i < gSymbolPoolUsed && i < kSymbolPoolSize; ++i) {
        pool[i].Remove();
        gSymbolPlaces[i] = nullptr;
    }
    gSymbolPoolUsed = 0;
}
uint32_t kovGraphics::SymbolPoolUsed() { return gSymbolPoolUsed; }

void kovGraphics::ShowCard(kovCard* card)
{
    if (card == nullptr || !card->shown)
        return;
    if (card->faceDown) {
        ShowCardBack(card);
        return;
    }
    if (card->copyDrawn) {
        FadeInCardCopy(card);
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    kovCardLayer* sprite = Sprite(card);
    clImage* picture = GetCardImage(card, x, y);
    if (sprite != nullptr && picture != nullptr)
        sprite->Show(picture);
}

void kovGraphics::HideCard(kovCard* card)
{
    if (card == nullptr || !card->shown)
        return;
    card->shown = 0;
    if (kovCardLayer* sprite = Sprite(card))
        sprite->Hide();
}

void kovGraphics::FlipCard(kovCard* card)
{
    if (card == nullptr || !card->shown)
        return;
    if (card->faceDown) {
        ShowCardBack(card);
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    kovCardLayer* sprite = Sprite(card);
    clImage* picture = GetCardImage(card, x, y);
    if (sprite != nullptr && picture != nullptr)
        sprite->Flip(picture, true);
}

void kovGraphics::DrawPile(kovGroup* group)
{
    if (group == nullptr || deck == nullptr || group->IsEmpty())
        return;
    HidePile(group);
    for (uint32_t i = 0; i < group->GetCount(); ++i) {
        kovCard* card = group->CardAt(i);
        if (card == nullptr)
            continue;
        card->shown = 1;
        int32_t x = 0;
        int32_t y = 0;
        clImage* picture = GetCardImage(card, x, y);
        kovCardLayer* sprite = Sprite(card);
        if (picture != nullptr && sprite != nullptr && sprite->SetImage(picture))
            sprite->Place(x, y, false);
    }
}

void kovGraphics::CreateDragImage(kovGroup* group)
{
    if (offTable)
        return;
    if (gDragImageShown) {
        if (dragLayer != nullptr)
            dragLayer->Remove();
        gDragImageShown = false;
    }
    kovCardSet* faces = gDisplay.GetFaceSet();
    const int32_t width = static_cast<int32_t>(gDisplay.GetCardWidth());
    const int32_t height = static_cast<int32_t>(gDisplay.GetCardHeight());
    if (group == nullptr || group->IsEmpty() || faces == nullptr || faces->GetImage(0) == nullptr ||
        width == 0 || height == 0)
        return;
    if (dragLayer == nullptr)
        dragLayer = std::make_unique<kovCardLayer>();
    const int32_t count = static_cast<int32_t>(group->GetCount());
    const int32_t step = height / 5;
    clImage* image = dragLayer->Resize(width, (count - 1) * step + height);
    if (image == nullptr)
        return;
    image->Fill(0);
    image->SetAlpha(0);
    // The cards are drawn by their faces whatever their face-down and sideways flags: only
    // face-up runs are picked up.
    for (int32_t i = 0; i < count; ++i) {
        const kovCard* card = group->CardAt(static_cast<uint32_t>(i));
        const clImage* face = card != nullptr ? faces->GetImage(card->id) : nullptr;
        if (face != nullptr)
            image->DrawComposite(face, 0, i * step);
    }
    dragLayer->SetImageNow(image);
    gDragImageShown = true;
    gDragImageOwner = this;
    hotspotX = gDisplay.GetCardWidth() / 2;
    hotspotY = gDisplay.GetCardHeight() / 10;
}

void kovGraphics::MoveDragImage(int32_t x, int32_t y)
{
    if (!gDragImageShown || dragLayer == nullptr)
        return;
    dragLayer->MoveTo(x - static_cast<int32_t>(hotspotX), y - static_cast<int32_t>(hotspotY));
}

void kovGraphics::HideDragImage()
{
    if (offTable)
        return;
    // The picture of the cards goes with the drag: the next drag draws its own run anyway, and
    // an idle table should not hold a card-sized picture nobody sees.
    dragLayer.reset();
    gDragImageShown = false;
}

bool kovGraphics::IsDragImageShown() { return gDragImageShown; }

void kovGraphics::BeginDrag(kovGroup* group)
{
    if (group == nullptr || group->IsEmpty())
        return;
    GetCardPosition(group->CardAt(static_cast<uint32_t>(0)), dragStartX, dragStartY);
}

void kovGraphics::AnimateGroup(kovGroup* group, int32_t a, int32_t b)
{
    if (group == nullptr || group->IsEmpty() || a < 1 || b < 2)
        return;
    GetCardPosition(group->CardAt(static_cast<uint32_t>(0)), groupOriginX, groupOriginY);
    if (deck == nullptr || offTable)
        return;
    kovAnimation::BeginGroup();
    const double duration = static_cast<double>(a * b) * 0.002;
    for (uint32_t i = 0; i < group->GetCount(); ++i) {
        kovCard* card = group->CardAt(i);
        kovCardLayer* sprite = Sprite(card);
        if (card == nullptr || sprite == nullptr)
            continue;
        int32_t x = 0;
        int32_t y = 0;
        GetCardPosition(card, x, y);
        const int32_t dx = x - groupOriginX;
        const int32_t dy = y - groupOriginY;
        sprite->Animate(dragStartX + dx, dragStartY + dy, groupOriginX + dx, groupOriginY + dy,
                        duration);
    }
    kovAnimation::EndGroup();
}

// The animations are the table's: a view off the table leaves them to the game shown there.
void kovGraphics::StopAnimation()
{
    if (!offTable)
        kovAnimation::StopAll();
}

void kovGraphics::SuspendAnimation()
{
    suspended = 1;
    if (!offTable)
        kovAnimation::Suspend();
}

void kovGraphics::ResumeAnimation()
{
    if (!offTable)
        kovAnimation::Resume();
    suspended = 0;
}

void kovGraphics::ShowCardAtRandom(const kovCard* card)
{
    if (card == nullptr || offTable)
        return;
    clImage* picture = card->faceDown ? BackImage() : FaceImage(card->id, false);
    if (picture == nullptr || picture->pixels == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetPlayWindowPort().GetClientSize(width, height);
    // A window no larger than the card leaves no room to choose from: the card goes to its
    // top left corner.
    const int32_t roomX = width - picture->width;
    const int32_t roomY = height - picture->height;
    const int32_t drawX = Random();
    const int32_t drawY = Random();
    const int32_t x = roomX > 0 ? static_cast<int32_t>(static_cast<uint32_t>(drawX) % roomX) : 0;
    const int32_t y = roomY > 0 ? static_cast<int32_t>(static_cast<uint32_t>(drawY) % roomY) : 0;
    auto sprite = std::make_unique<kovCardLayer>();
    if (!sprite->SetImage(picture))
        return;
    sprite->Place(x, y, false);
    randomCards.push_back(std::move(sprite));
}

void kovGraphics::GetCardPosition(const kovCard* card, int32_t& x, int32_t& y) const
{
    if (card == nullptr)
        return;
    x = gDisplay.GetCardX(card->x) + card->xOffset;
    y = gDisplay.GetCardY(card->y) + card->yOffset;
}

bool kovGraphics::HitTestCard(const kovCard* card, int32_t x, int32_t y) const
{
    if (card == nullptr || !card->shown || gDisplay.GetCardWidth() == 0)
        return false;
    int32_t left = 0;
    int32_t top = 0;
    GetCardPosition(card, left, top);
    int32_t across = static_cast<int32_t>(gDisplay.GetCardWidth());
    int32_t down = static_cast<int32_t>(gDisplay.GetCardHeight());
    if (card->rotated)
        std::swap(across, down);
    return left <= x && top <= y && x < left + across && y < top + down;
}

void kovGraphics::GetPileRect(const kovGroup* group, clFrame& frame) const
{
    if (group == nullptr || gDisplay.GetCardWidth() == 0)
        return;
    const int32_t width = static_cast<int32_t>(gDisplay.GetCardWidth());
    const int32_t height = static_cast<int32_t>(gDisplay.GetCardHeight());
    double bx = 0.0;
    double by = 0.0;
    int32_t bxOffset = 0;
    int32_t byOffset = 0;
    group->GetPosition(bx, by, bxOffset, byOffset);
    const int32_t rawLeft = gDisplay.GetCardX(bx) + bxOffset;
    const int32_t rawTop = gDisplay.GetCardY(by) + byOffset;
    int32_t left = rawLeft < 1 ? 0 : rawLeft;
    int32_t top = rawTop < 1 ? 0 : rawTop;
    int32_t right = rawLeft + width;
    int32_t bottom = rawTop + height;
    const kovCard* topCard = group->IsEmpty() ? nullptr : group->TopCard();
    if (topCard != nullptr && topCard->shown) {
        int32_t cardLeft = 0;
        int32_t cardTop = 0;
        GetCardPosition(topCard, cardLeft, cardTop);
        int32_t across = width;
        int32_t down = height;
        if (topCard->rotated)
            std::swap(across, down);
        right = std::max(right, cardLeft + across);
        bottom = std::max(bottom, cardTop + down);
        left = std::min(left, cardLeft < 1 ? 0 : cardLeft);
        top = std::min(top, cardTop < 1 ? 0 : cardTop);
    }
    frame = clFrame(left, top, right - left, bottom - top);
}
