// The card table view of one running game: keeps each card's sprite in step with its card and
// shows pile markers. The game owns one and gives it the pack through `deck`.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class clFrame;
class clImage;
class kovCard;
class kovCardLayer;
class kovDeck;
class kovGroup;

class kovGraphics {
public:
    kovGraphics();
    ~kovGraphics();
    kovGraphics(const kovGraphics&) = delete;
    kovGraphics& operator=(const kovGraphics&) = delete;

    // Shows the card's sprite at once at its place with its current face, hiding it first
    // when it is already shown. Sets the card's shown flag.
    void DrawCard(kovCard* card);
    // Hides every shown card of the group, top card first.
    void HidePile(kovGroup* group);
    // Puts the current back on a shown card.
    void ShowCardBack(kovCard* card);
    // Fades a shown card in to its face (its back when face down).
    void FadeInCard(kovCard* card);
    // Fades a shown face-up card in drawn as a joker, alternating the two jokers, so that its
    // face cannot be read; a face-down card shows its back.
    void FadeInAsJoker(kovCard* card);
    // Redraws a shown card's picture into its sprite with inverted colours and fades it in.
    void FadeInCardCopy(kovCard* card);
    // Draws a shown card tinted with colour (0xRRGGBB) at level (0..255) and fades it in.
    void HighlightCard(kovCard* card, uint32_t colour, uint32_t level);
    // Symbol n of the symbol set (a kovMarker below kovMarkerNone: the deal marks, the outline
    // and the ranks) at the record's place (a pile's base record), below the cards.
    void ShowSymbol(uint32_t n, const kovCard* card, bool alternate);
    void ShowSymbolTinted(uint32_t n, const kovCard* card, uint32_t colour, uint32_t level,
                          bool alternate);
    // Keyboard-play marks of a pile's one-key and two-key shortcuts; they draw nothing.
    void ShowShortcut(const kovCard* card);
    void ShowGridShortcut(const kovCard* card);

    // The identity the next FadeInAsJoker shows (52 first, then 53, 52, ...); process-wide.
    static int32_t NextJokerId();

    // Table and background.
    void ShowBackground();
    static void ResetSymbolPool();
    static uint32_t SymbolPoolUsed();

    // Cards and piles.
    void ShowCard(kovCard* card);
    void HideCard(kovCard* card);
    void FlipCard(kovCard* card);
    void DrawPile(kovGroup* group);

    // Drag and group animation.
    void CreateDragImage(kovGroup* group);
    void MoveDragImage(int32_t x, int32_t y);
    void HideDragImage();
    static bool IsDragImageShown();
    void BeginDrag(kovGroup* group);
    void AnimateGroup(kovGroup* group, int32_t a, int32_t b);
    void StopAnimation();

    // Replay: sprites change at once while suspended.
    void SuspendAnimation();
    void ResumeAnimation();

    // Shows the card's face (its back when face down) on a sprite of its own, on top at a
    // random place inside the play window (the victory effect). The sprites live as long as
    // the view.
    void ShowCardAtRandom(const kovCard* card);

    // Geometry, in play-field pixels (y down).
    void GetCardPosition(const kovCard* card, int32_t& x, int32_t& y) const;
    bool HitTestCard(const kovCard* card, int32_t x, int32_t y) const;
    void GetPileRect(const kovGroup* group, clFrame& frame) const;

    uint32_t hotspotX = 0;
    uint32_t hotspotY = 0;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t groupOriginX = 0;
    int32_t groupOriginY = 0;
    uint8_t suspended = 0;
    // The view of a game that is not on the table (a saved game checked before it opens, while
    // another game is shown): every card's shown flag follows the cards as on the table, which
    // the rules read, and nothing is drawn, animated or taken from the table's shared sprites.
    bool offTable = false;

    kovDeck* deck; // the game's pack, not owned; null until the game sets it

    // The picture the card shows now (its back when face down, its face otherwise; null when
    // it is not shown or no set is loaded), and its place.
    clImage* GetCardImage(const kovCard* card, int32_t& x, int32_t& y) const;
    // The sprite that carries the drag image (tests and the field read where it is).
    const kovCardLayer* GetDragLayer() const { return dragLayer.get(); }

private:
    kovCardLayer* Sprite(const kovCard* card) const;
    // Draws the picture into the sprite's own image and returns that image (null on failure).
    clImage* CopyIntoSprite(kovCardLayer* sprite, const clImage* picture);
    // Washes the image with colour at level (0..255), through the scratch image.
    void Tint(clImage* image, uint32_t colour, uint32_t level);
    void PlaceSymbol(uint32_t n, const kovCard* card, bool tinted, uint32_t colour, uint32_t level);

    std::unique_ptr<kovCardLayer> dragLayer;
    std::unique_ptr<clImage> scratch;
    std::vector<std::unique_ptr<kovCardLayer>> randomCards;
};
