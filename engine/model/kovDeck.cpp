/*
 * Keeps the cards in one block that stays put for the life of a pack and hands them out through an
 * array of pointers, so a shuffle changes the order but not a card's address. Creation allocates
 * the arrays, gives the cards their identities and ends in ResetOrder, which fills the order and
 * the indexes that tie each card to its sprite. Card pointers stay valid until the pack is created
 * anew or destroyed.
 */
#include "engine/model/kovDeck.h"

#include "library/clRandom.h"
#include "table/kovAnimation.h"
#include "table/kovCardLayer.h"

#include <new>
#include <utility>

kovDeck::kovDeck() : count(0), decks(0), jokers(0), threeSuits(0) {}

kovDeck::~kovDeck() { Destroy(); }

// The old pack is gone before the new memory is asked for, so a failure leaves an empty one. The
// order entries are not set here: callers must run ResetOrder before they are read.
bool kovDeck::Allocate(int32_t newCount)
{
    Destroy();
    std::unique_ptr<kovCard[]> newCards(new (std::nothrow) kovCard[newCount]);
    std::unique_ptr<kovCard*[]> newOrder(new (std::nothrow) kovCard*[newCount]);
    std::unique_ptr<kovCardLayer[]> newLayers(new (std::nothrow) kovCardLayer[newCount]);
    if (!newCards || !newOrder || !newLayers) {
        count = 0;
        return false;
    }
    cards = std::move(newCards);
    order = std::move(newOrder);
    layers = std::move(newLayers);
    count = newCount;
    return true;
}

bool kovDeck::CreatePack(int32_t newDecks, int32_t perDeck, int32_t newJokers,
                         uint8_t newThreeSuits)
{
    if (newDecks < 1 || newJokers < 0)
        return false;
    // Summed in 64 bits so that a huge deck count cannot wrap round below kMaxCards. Four decks of
    // 52 and eight jokers make 216, just allowed.
    int64_t total = static_cast<int64_t>(newDecks) * perDeck + newJokers;
    if (total > kMaxCards)
        return false;
    decks = newDecks;
    jokers = newJokers;
    threeSuits = newThreeSuits;
    if (!Allocate(static_cast<int32_t>(total)))
        return false;
    InitCards();
    return true;
}

bool kovDeck::Create(int32_t newDecks, int32_t newJokers)
{
    return CreatePack(newDecks, 52, newJokers, 0);
}

bool kovDeck::Create39(int32_t newDecks, int32_t newJokers)
{
    return CreatePack(newDecks, 39, newJokers, 1);
}

bool kovDeck::CreateBlank(int32_t newCount)
{
    if (newCount < 1 || newCount > kMaxCards)
        return false;
    decks = 0;
    jokers = 0;
    threeSuits = 0;
    if (!Allocate(newCount))
        return false;
    // The card constructor has already set kNoCard, so only the order is left to fill.
    ResetOrder();
    return true;
}

void kovDeck::InitCards()
{
    if (!cards || decks < 1)
        return;
    static const int32_t kFullSuits[4] = {kovCard::kClubs, kovCard::kDiamonds, kovCard::kHearts,
                                          kovCard::kSpades};
    static const int32_t kThreeSuits[3] = {kovCard::kHearts, kovCard::kSpades, kovCard::kDiamonds};
    const int32_t* suits = threeSuits ? kThreeSuits : kFullSuits;
    int32_t suitCount = threeSuits ? 3 : 4;
    int32_t i = 0;
    for (int32_t d = 0; d < decks; ++d)
        for (int32_t s = 0; s < suitCount; ++s)
            for (int32_t rank = 1; rank <= 13 && i < count; ++rank, ++i) {
                cards[i].Set(rank, suits[s]);
                cards[i].deck = d;
            }
    // Jokers fill the places after the suits, first and second by turns: two full decks with three
    // jokers put first, second, first at 104, 105 and 106.
    for (int32_t j = 0; i < count; ++i, ++j)
        cards[i].SetJoker(j % 2 == 0 ? 1 : 0);
    ResetOrder();
}

void kovDeck::ResetOrder()
{
    if (!cards || !order || !layers)
        return;
    // Only a pack that was drawn has sprites on the table's timeline. One never drawn (the pack
    // a saved game's moves are checked on while another game is on the table) leaves the
    // table's cards and their animations as they are.
    bool drawn = false;
    for (int32_t i = 0; i < count && !drawn; ++i)
        drawn = layers[i].layer != nullptr;
    if (drawn)
        kovAnimation::Clear();
    for (int32_t i = 0; i < count; ++i) {
        cards[i].shown = 0;
        cards[i].serial = i;
        cards[i].layerIndex = i;
        order[i] = &cards[i];
        layers[i].Reset();
    }
}

void kovDeck::Shuffle()
{
    if (!order || count == 0)
        return;
    // Each pass settles position n - 1 by a draw among the n places still open. The draw for n = 1
    // moves nothing, but leaving it out would change the number of draws.
    for (int32_t n = count; n >= 1; --n) {
        int32_t j = gRandom.GetRandom(0, n);
        if (j != n - 1)
            std::swap(order[n - 1], order[j]);
    }
    for (int32_t i = 0; i < count; ++i)
        order[i]->serial = i;
}

kovCard* kovDeck::GetCard(int32_t position) const
{
    if (position < 0 || position >= count || !cards || !order)
        return nullptr;
    return order[position];
}

kovCard* kovDeck::GetCard(uint32_t position) const
{
    if (position > static_cast<uint32_t>(INT32_MAX))
        return nullptr;
    return GetCard(static_cast<int32_t>(position));
}

// Looks up by layerIndex alone, so the card must come from this pack; Owns tells whether it does.
kovCardLayer* kovDeck::GetLayer(const kovCard* card) const
{
    if (!card || !layers || card->layerIndex < 0 || card->layerIndex >= count)
        return nullptr;
    return &layers[card->layerIndex];
}

bool kovDeck::Owns(const kovCard* card) const
{
    if (!card || !cards || card->layerIndex < 0 || card->layerIndex >= count)
        return false;
    // A card of another pack may carry an index that is in range here, so the address decides.
    return card == &cards[card->layerIndex];
}

void kovDeck::Destroy()
{
    // Must come before the arrays go: it looks through layers to see whether the pack was drawn.
    ResetOrder();
    layers.reset();
    order.reset();
    cards.reset();
    count = 0;
}
