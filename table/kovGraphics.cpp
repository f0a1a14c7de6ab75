#include "table/kovGraphics.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovGroup.h"
#include "table/kovCardLayer.h"

#include <algorithm>
#include <utility>

#include "library/clFrame.h"
#include "library/clImage.h"
#include "platform/Layer.h"
#include "table/kovAnimation.h"
#include "table/kovDisplay.h"

// Pictures (the face, back and symbol sets) and the pixel place of a card come from the
// card-image manager. Until a card set is attached to the view there is no picture, and each
// operation does what it does for a missing set: the shown flags and sprite visibility are
// kept in step, nothing new is put on the screen.

namespace {
// Flips between 1 and 0 at every card shown as a joker; the joker shown is 53 XOR it.
int32_t gJokerToggle = 1;
} // namespace

kovGraphics::kovGraphics() : deck(nullptr) {}

kovGraphics::~kovGraphics() = default;

int32_t kovGraphics::NextJokerId() { return kovCard::kSecondJoker ^ gJokerToggle; }

kovCardLayer* kovGraphics::Sprite(const kovCard* card) const
{
    return deck ? deck->GetLayer(card) : nullptr;
}

void kovGraphics::DrawCard(kovCard* card)
{
    if (!card)
        return;
    if (card->shown) {
        card->shown = 0;
        if (kovCardLayer* sprite = Sprite(card))
            sprite->Hide();
    }
    card->shown = 1;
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

void kovGraphics::ShowCardBack(kovCard*) {}

void kovGraphics::FadeInCard(kovCard* card)
{
    if (card && card->shown && card->faceDown)
        ShowCardBack(card);
}

void kovGraphics::FadeInAsJoker(kovCard* card)
{
    if (!card || !card->shown)
        return;
    if (card->faceDown) {
        ShowCardBack(card);
        return;
    }
    // The joker's identity is taken whether or not a picture can be shown, so that the
    // alternation stays the same.
    gJokerToggle ^= 1;
}

void kovGraphics::FadeInCardCopy(kovCard*) {}

void kovGraphics::HighlightCard(kovCard*, uint32_t, uint32_t) {}

void kovGraphics::ShowSymbol(uint32_t, const kovCard*, bool) {}

void kovGraphics::ShowSymbolTinted(uint32_t, const kovCard*, uint32_t, uint32_t, bool) {}

void kovGraphics::ShowShortcut(const kovCard*) {}

void kovGraphics::ShowGridShortcut(const kovCard*) {}

// --- the table, the pack's sprites and the drag image ----------------------------------------

namespace {
constexpr uint32_t kSymbolPoolSize = 144;
// Sprites handed out from the marker pool since its last reset.
uint32_t gSymbolPoolUsed = 0;
// One drag image in the whole program.
bool gDragImageShown = false;
} // namespace

void kovGraphics::ShowBackground()
{
    platform::Layer* layer = gDisplay.GetBackgroundLayer();
    clImage* field = gDisplay.GetFieldImage();
    if (layer != nullptr && field != nullptr && field->pixels != nullptr) {
        layer->SetContents(platform::ShareImage(field->GetCGImage()));
        layer->SetContentsGravity(platform::Layer::Gravity::ResizeAspectFill);
    }
    ResetSymbolPool();
}

void kovGraphics::ResetSymbolPool() { gSymbolPoolUsed = 0; }
uint32_t kovGraphics::SymbolPoolUsed() { return gSymbolPoolUsed; }

void kovGraphics::ShowCard(kovCard* card)
{
    if (card == nullptr || !card->shown)
        return;
    if (card->faceDown)
        ShowCardBack(card);
    else if (card->copyDrawn)
        FadeInCardCopy(card);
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
    if (card != nullptr && card->shown && card->faceDown)
        ShowCardBack(card);
}

void kovGraphics::DrawPile(kovGroup* group)
{
    if (group == nullptr || deck == nullptr || group->IsEmpty())
        return;
    HidePile(group);
    for (uint32_t i = 0; i < group->GetCount(); ++i) {
        if (kovCard* card = group->CardAt(i))
            card->shown = 1;
    }
}

void kovGraphics::CreateDragImage(kovGroup* group)
{
    if (gDragImageShown) {
        gDragImageShown = false;
    }
    if (group == nullptr || group->IsEmpty() || gDisplay.GetCardWidth() == 0)
        return;
    kovAnimation::StopAll();
    gDragImageShown = true;
    hotspotX = gDisplay.GetCardWidth() / 2;
    hotspotY = gDisplay.GetCardHeight() / 10;
}

void kovGraphics::MoveDragImage(int32_t, int32_t) {}

void kovGraphics::HideDragImage() { gDragImageShown = false; }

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
    if (deck == nullptr)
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

void kovGraphics::StopAnimation() { kovAnimation::StopAll(); }

void kovGraphics::SuspendAnimation()
{
    suspended = 1;
    kovAnimation::Suspend();
}

void kovGraphics::ResumeAnimation()
{
    kovAnimation::Resume();
    suspended = 0;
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
