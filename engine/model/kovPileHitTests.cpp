/*
 * Finds what lies under a point of a pile: one of its cards or, if the pile is empty, its base.
 * The card tests all run through HitTestCards, the shorter forms dropping results their callers do
 * not need, and the view decides whether a single card is hit.
 */
#include "engine/model/kovPile.h"

#include "engine/model/kovLocation.h"
#include "library/clPoint.h"
#include "table/kovGraphics.h"

bool kovPile::HitTestCards(const kovGraphics* view, const clPoint& point, kovLocation& location,
                           uint32_t& index) const
{
    if (view == nullptr || cards == nullptr)
        return false;
    // Searches from the last card down, so where cards overlap the highest index wins. The
    // decrement inside the test lets the unsigned counter end after card 0 and skips an empty
    // pile.
    for (uint32_t i = count; i-- > 0;) {
        if (cards[i] != nullptr && view->HitTestCard(cards[i], point.h, point.v)) {
            GetLocation(location);
            location.index = i;
            index = i;
            return true;
        }
    }
    return false;
}

bool kovPile::HitTestCardLocation(const kovGraphics* view, const clPoint& point,
                                  kovLocation& location) const
{
    uint32_t index = 0;
    return HitTestCards(view, point, location, index);
}

bool kovPile::HitTestAnyCard(const kovGraphics* view, const clPoint& point) const
{
    kovLocation location;
    return HitTestCardLocation(view, point, location);
}

bool kovPile::HitTestEmpty(const kovGraphics* view, const clPoint& point,
                           kovLocation& location) const
{
    if (!HitTestBase(view, point))
        return false;
    GetLocation(location);
    location.index = 0;
    return true;
}

bool kovPile::HitTestBase(const kovGraphics* view, const clPoint& point) const
{
    return view != nullptr && IsEmpty() && view->HitTestCard(&base, point.h, point.v);
}
