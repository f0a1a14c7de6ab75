#include "table/kovGraphics.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovGroup.h"
#include "table/kovCardLayer.h"

// Pictures (the face, back and symbol sets) and the pixel place of a card come from the
// card-image manager. Until a card set is attached to the view there is no picture, and each
// operation does what it does for a missing set: the shown flags and sprite visibility are
// kept in step, nothing new is put on the screen.

namespace {
// Flips between 1 and 0 at every card shown as a joker; the joker shown is 53 XOR it.
int32_t gJokerToggle = 1;
} // namespace

kovGraphics::kovGraphics()
    : deck(nullptr)
{
}

kovGraphics::~kovGraphics() = default;

int32_t kovGraphics::NextJokerId()
{
    return kovCard::kSecondJoker ^ gJokerToggle;
}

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

void kovGraphics::ShowCardBack(kovCard*)
{
}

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

void kovGraphics::FadeInCardCopy(kovCard*)
{
}

void kovGraphics::HighlightCard(kovCard*, uint32_t, uint32_t)
{
}

void kovGraphics::ShowSymbol(uint32_t, const kovCard*, bool)
{
}

void kovGraphics::ShowSymbolTinted(uint32_t, const kovCard*, uint32_t, uint32_t, bool)
{
}

void kovGraphics::ShowShortcut(const kovCard*)
{
}

void kovGraphics::ShowGridShortcut(const kovCard*)
{
}
