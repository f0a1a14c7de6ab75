// The pack: its contents by card type and the two shuffles.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "library/clRandom.h"

namespace {

// Card i takes card j's face and card j takes card i's. Jokers keep their own face; the deck
// number travels in every case.
void ExchangeFaces(kovCard* a, kovCard* b)
{
    const int32_t rank = a->GetRank();
    const int32_t suit = a->GetSuit();
    const int32_t deckNumber = a->deck;
    a->SetSuit(b->GetSuit());
    a->SetRank(b->GetRank());
    a->deck = b->deck;
    b->Set(rank, suit);
    b->deck = deckNumber;
}

} // namespace

bool kovSolitaireGame::CreateDeck()
{
    if (deck == nullptr)
        return false;
    const int32_t deckCount = static_cast<int32_t>(decks);
    int32_t perDeck = 52;
    if (threeSuits) {
        if (!deck->Create39(deckCount, 0))
            return false;
        perDeck = 39;
    } else if (!deck->Create(deckCount, 0)) {
        return false;
    }
    cardCount = static_cast<uint32_t>(perDeck * deckCount);
    ApplyCardType();
    return true;
}

void kovSolitaireGame::ApplyCardType()
{
    if (deck == nullptr)
        return;
    if (oneSuit) {
        for (int32_t i = 0; i < deck->GetCount(); ++i)
            if (kovCard* card = deck->GetCard(i))
                card->SetSuit(kovCard::kSpades);
    } else if (twoSuits) {
        MakeTwoSuits();
    }
}

void kovSolitaireGame::MakeTwoSuits()
{
    if (deck == nullptr)
        return;
    // The numbered deals keep each card's colour; the others fold clubs into hearts and
    // diamonds into spades.
    const int32_t fromClubs = numberedShuffle ? kovCard::kSpades : kovCard::kHearts;
    const int32_t fromDiamonds = numberedShuffle ? kovCard::kHearts : kovCard::kSpades;
    for (int32_t i = 0; i < deck->GetCount(); ++i) {
        kovCard* card = deck->GetCard(i);
        if (card == nullptr)
            continue;
        if (card->GetSuit() == kovCard::kClubs)
            card->SetSuit(fromClubs);
        else if (card->GetSuit() == kovCard::kDiamonds)
            card->SetSuit(fromDiamonds);
    }
}

void kovSolitaireGame::Shuffle()
{
    if (!numberedShuffle || !ShuffleNumbered())
        ShuffleRandom();
}

bool kovSolitaireGame::ShuffleNumbered()
{
    if (deck == nullptr || deck->GetCount() == 0)
        return false;
    deck->ResetOrder();
    const int32_t game = CurrentDeal();
    // Seeded before the range test: a number out of range still leaves its seed behind.
    SetRandomSeed(static_cast<uint32_t>(game));
    if (game > kLastNumberedDeal)
        return false;

    // The classic numbered deal, taken over the whole pack: table value v names card v of
    // the pack listed deck by deck, each deck rank by rank with the suits in turn. For one
    // 52-card deck this is the well-known deal; with more decks every card of every deck is
    // dealt exactly once, and a three-suit pack never reaches a suit it does not hold.
    static const int32_t kThreeSuitOrder[3] = {kovCard::kHearts, kovCard::kSpades,
                                               kovCard::kDiamonds};
    const int32_t suitsPerRank = deck->IsThreeSuits() ? 3 : 4;
    const int32_t perDeck = suitsPerRank * 13;
    int32_t n = deck->GetDecks() * perDeck;
    if (n > deck->GetCount())
        n = deck->GetCount();
    int32_t table[kovDeck::kMaxCards];
    for (int32_t k = 0; k < n; ++k)
        table[k] = k;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t m = n - 1 - i;
        const int32_t j = Random() % (m + 1);
        const int32_t v = table[j];
        const int32_t inDeck = v % perDeck;
        const int32_t suitIndex = inDeck % suitsPerRank;
        kovCard* card = deck->GetCard(i);
        card->Set(inDeck / suitsPerRank + 1,
                  deck->IsThreeSuits() ? kThreeSuitOrder[suitIndex] : suitIndex + 1);
        card->deck = v / perDeck;
        table[j] = table[m];
    }
    ApplyCardType();
    ClearTable();
    return true;
}

void kovSolitaireGame::ShuffleRandom()
{
    if (deck == nullptr || deck->GetCount() == 0)
        return;
    deck->InitCards();
    ApplyCardType();
    const int32_t game = CurrentDeal();
    // The float draw rounds with the carry the previous draw left, whatever game made it: a
    // numbered deal starts from the carry a fresh process has, so that it is the same table
    // every time it is dealt (Restart, replay, a saved game), not one of two.
    clRandom::SetFloatCarry(0);
    gRandom.SetSeed(game);
    gRandom.GetFloat();
    const int32_t n = deck->GetCount();
    if (game != kUnshuffledDeal) {
        for (int32_t pass = 0; pass < 10; ++pass) {
            const double size = static_cast<double>(n);
            for (int32_t i = 0; i < n; ++i) {
                const int32_t j = static_cast<int32_t>(gRandom.GetFloat() * size);
                if (j != i && j >= 0 && j < n)
                    ExchangeFaces(deck->GetCard(i), deck->GetCard(j));
            }
        }
    }
    if (swap && n >= 2)
        for (int32_t i = 0; i < n / 2; ++i)
            ExchangeFaces(deck->GetCard(i), deck->GetCard(n - 1 - i));
    ClearTable();
}
