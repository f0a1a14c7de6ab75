// One sprite of the play field: a card, a pile marker or the drag image.
#pragma once

#include <cstdint>
#include <memory>

class clImage;

namespace platform {
class Layer;
}

// A sprite is one layer with its own picture, size and place; it is on the table layer or not.
// Every change of place, picture or visibility is queued on the process-wide animation
// timeline (kovAnimation), so that the picture follows the game's model step by step.
// Coordinates are play-field pixels, y counted down from the top of the field.
class kovCardLayer {
public:
    kovCardLayer();
    // Takes the layer off the screen, out of the on-screen list, and frees the sprite's image.
    ~kovCardLayer();
    kovCardLayer(const kovCardLayer&) = delete;
    kovCardLayer& operator=(const kovCardLayer&) = delete;

    // Size, place, on-screen flag and links back to 0; layer and image are kept. The sprite
    // must already be off the screen (the timeline's Clear does that).
    void Reset();

    // Shows the image at once (no animation). False for a null image or when no layer can be made.
    bool SetImage(clImage* image);
    // Gives the sprite its own image of w x h pixels for the caller to draw into; the layer
    // takes the size but keeps its contents. Null when a size is below 1 or nothing can be made.
    clImage* Resize(int w, int h);

    // Puts the sprite on the table at (x, y), at the bottom (below every card) or on top.
    void Place(int x, int y, bool bottom);
    // Moves the sprite at once, without animation, above every other (the drag image).
    void MoveTo(int x, int y);
    // Moves the sprite from (x1, y1) to (x2, y2) over d seconds, after the steps before it.
    void Animate(int x1, int y1, int x2, int y2, double d);
    void Hide();
    void Show(clImage* image);
    // Dissolves to the image over 0.1 s.
    void Fade(clImage* image);
    // Turns the card over to the image; with reveal, the card sound plays when the turn ends.
    void Flip(clImage* image, bool reveal);
    // Takes the sprite off the table; its animations and picture stay.
    void Remove();
    // Stops every animation and shows the image, rebuilt from its current pixels.
    void SetImageNow(clImage* image);
    // The step every placement ends with: opacity 1 and a new depth above all earlier ones.
    void Draw();

    // Fields, in order.
    std::unique_ptr<platform::Layer> layer; // made on first use
    std::unique_ptr<clImage> image;         // pictures made for this sprite (Resize)
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t onScreen = 0;
    kovCardLayer* prev = nullptr; // links of the timeline's on-screen list
    kovCardLayer* next = nullptr;

private:
    bool MakeLayer();
    void AddToScreen();
    void TakeOutOfList();
    void PlaceAt(int px, int py, bool bottom);
    void TakeSize(clImage* picture);
    void StepOpacity(const char* key, double opacity);
};
