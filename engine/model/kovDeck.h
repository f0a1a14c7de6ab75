// The pack of a running game: owns every card, the order in which the pack hands them out
// and one card sprite per card.
#pragma once

#include "engine/model/kovCard.h"

#include <cstdint>
#include <memory>

class kovCardLayer;

class kovDeck {
public:
    // The most cards a pack may hold: what the pile that gathers the whole pack and the
    // transfer groups hold (four decks and eight jokers). A larger pack could not be moved
    // without losing cards, so it is refused.
    static constexpr int32_t kMaxCards = 216;

    kovDeck();
    ~kovDeck();
    kovDeck(const kovDeck&) = delete;
    kovDeck& operator=(const kovDeck&) = delete;

    // decks x 52 + jokers cards; false (nothing changed) for decks < 1, jokers < 0 or too
    // many cards, false with an empty pack when memory runs out.
    bool Create(int32_t decks, int32_t jokers);
    // The same with 39 cards a deck (hearts, spades, diamonds; no clubs).
    bool Create39(int32_t decks, int32_t jokers);
    // count cards (1..kMaxCards) with no identity.
    bool CreateBlank(int32_t count);

    // Gives every card its identity in creation order, then resets the order.
    void InitCards();
    // Back to creation order: serials and layer indexes = creation index, sprites reset, and,
    // once the pack was drawn, every card animation and on-screen sprite cleared.
    void ResetOrder();
    // Fisher-Yates over the order with gRandom: exactly count draws.
    void Shuffle();

    // The card at a position of the order; null outside 0..count-1.
    kovCard* GetCard(int32_t position) const;
    kovCard* GetCard(uint32_t position) const;
    kovCardLayer* GetLayer(const kovCard* card) const;
    bool Owns(const kovCard* card) const;
    void Destroy();

    int32_t GetCount() const { return count; }
    int32_t GetDecks() const { return decks; }
    int32_t GetJokers() const { return jokers; }
    bool IsThreeSuits() const { return threeSuits != 0; }

private:
    bool CreatePack(int32_t decks, int32_t perDeck, int32_t jokers, uint8_t threeSuits);
    bool Allocate(int32_t newCount);

    int32_t count;
    std::unique_ptr<kovCard[]> cards;       // creation order
    std::unique_ptr<kovCard*[]> order;      // pack order
    std::unique_ptr<kovCardLayer[]> layers; // by layer index
    int32_t decks;
    int32_t jokers;
    uint8_t threeSuits;
};
