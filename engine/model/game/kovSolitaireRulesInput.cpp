// Pile lookup and the player's input: presses, drags, releases, right presses, pointer motion
// and keys become selections and moves.
#include "engine/model/game/kovSolitaireRules.h"

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clFrame.h"
#include "table/kovAnimation.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

namespace {
// The pointer position last described and the key last typed, shared by every game.
clPoint gRememberedPoint;
// OnKeyDown hands the old value to the shortcut test before storing the new key, so a pile's
// shortcut can depend on two keystrokes in a row.
uint32_t gRememberedKey = 0;

// Folds only a to z, so 'q' (113) becomes 'Q' (81); other key codes pass through unchanged.
uint32_t UpperCase(int32_t key)
{
    return key >= 'a' && key <= 'z' ? static_cast<uint32_t>(key - 'a' + 'A')
                                    : static_cast<uint32_t>(key);
}
} // namespace

// --- lookup -----------------------------------------------------------------------------------

kovPile* kovSolitaireRules::PileAtLocation(const kovLocation& location) const
{
    return PileAt(location.kind, static_cast<int32_t>(location.pile));
}

// A pile holding cards is hit only through its cards; its base counts only while it is empty. Both
// tests share one backward pass, unlike SelectAtPoint, where a card of any pile wins over every
// empty pile.
kovPile* kovSolitaireRules::PileAtPoint(const clPoint& point)
{
    for (int32_t i = pileCount; i-- > 0;) {
        kovPile* pile = piles[i];
        if ((pile->IsEmpty() && pile->HitTestBase(graphics, point)) ||
            pile->HitTestAnyCard(graphics, point))
            return pile;
    }
    return nullptr;
}

kovPile* kovSolitaireRules::LocatePoint(const clPoint& point, clFrame& rect)
{
    kovPile* pile = PileAtPoint(point);
    // The rectangle is left as the caller passed it when no pile is hit or there are no graphics.
    if (pile != nullptr && graphics != nullptr)
        graphics->GetPileRect(pile, rect);
    return pile;
}

// Runs two backward passes, cards first and empty piles second, so a card of an early pile wins
// even where the empty base of a later pile covers the same point.
bool kovSolitaireRules::SelectAtPoint(const clPoint& point, bool select)
{
    selectionGroup.Clear();
    for (int32_t i = pileCount; i-- > 0;) {
        kovLocation location;
        uint32_t index = 0;
        if (!piles[i]->HitTestCards(graphics, point, location, index))
            continue;
        currentPile = piles[i];
        selectionLocation = location;
        selectedIndex = index;
        if (select)
            currentPile->CopyCardsTo(&selectionGroup, index);
        return true;
    }
    for (int32_t i = pileCount; i-- > 0;) {
        kovLocation location;
        if (!piles[i]->HitTestEmpty(graphics, point, location))
            continue;
        currentPile = piles[i];
        selectionLocation = location;
        selectedIndex = 0;
        return true;
    }
    selectionLocation.Clear();
    currentPile = nullptr;
    return false;
}

// Searches in the same order as SelectAtPoint but leaves the selection and the current pile alone,
// so a release can look for its target without losing track of the source.
bool kovSolitaireRules::TargetAtPoint(const clPoint& point, kovLocation& location)
{
    for (int32_t i = pileCount; i-- > 0;)
        if (piles[i]->HitTestCardLocation(graphics, point, location))
            return true;
    for (int32_t i = pileCount; i-- > 0;)
        if (piles[i]->HitTestEmpty(graphics, point, location))
            return true;
    return false;
}

// Walks forwards, so the earliest created pile wins when several match. Only the pile is chosen
// here, with index 0 as a placeholder and the selection group untouched; QuickMoveFromPile works
// out which cards to take.
bool kovSolitaireRules::SelectByShortcut(uint32_t key, uint32_t previousKey)
{
    for (int32_t i = 0; i < pileCount; ++i) {
        if (!piles[i]->MatchesShortcut(key, previousKey))
            continue;
        currentPile = piles[i];
        currentPile->GetLocation(selectionLocation);
        selectionLocation.index = 0;
        selectedIndex = 0;
        return true;
    }
    currentPile = nullptr;
    return false;
}

// --- selection --------------------------------------------------------------------------------

void kovSolitaireRules::ClearSelection()
{
    // A drag has hidden the picked-up cards, so they are drawn again here. This has to come before
    // the group is cleared, because the group is the only record of which cards to draw.
    if (dragShown) {
        if (graphics != nullptr)
            graphics->HideDragImage();
        if (currentPile != nullptr)
            currentPile->Layout();
        if (graphics != nullptr)
            graphics->DrawPile(&selectionGroup);
    } else if (currentPile != nullptr && currentPile->rotated) {
        currentPile->Layout();
    }
    selectionGroup.Clear();
    dragShown = 0;
    // Null forces a new description at the remembered point, as the pile there may have changed
    // while the pointer stood still.
    ShowPileRules(nullptr);
}

bool kovSolitaireRules::CanPickUpSelection()
{
    // No current pile counts as allowed. A second SelectAtPoint can leave it null, and the target
    // search then fails by itself on the empty selection.
    return currentPile == nullptr || currentPile->CanPickUp(selectedIndex);
}

bool kovSolitaireRules::DoEmptyAction()
{
    ClearSelection();
    return false;
}

bool kovSolitaireRules::DoQuickAction(bool)
{
    ClearSelection();
    return false;
}

bool kovSolitaireRules::MoveSelectedCardToTop()
{
    ClearSelection();
    return false;
}

void kovSolitaireRules::ClickCardAt(const clPoint& point) { OnRightMouseDown(point); }
void kovSolitaireRules::ClickCardAtBasic(const clPoint&) {}

void kovSolitaireRules::Undo()
{
    // The selection goes first, because it points at cards and places that taking back a move may
    // change.
    ClearSelection();
    kovSolitaireType::Undo();
}

void kovSolitaireRules::ShowPileRules(const clPoint* point)
{
    if (point != nullptr)
        gRememberedPoint = *point;
    kovPile* pile = PileAtPoint(gRememberedPoint);
    const uint32_t empty = pile == nullptr || pile->IsEmpty() ? 1 : 0;
    // Only pointer motion takes this shortcut. No pile counts as empty, which matches the initial
    // state, so moving over the bare table of a new game does nothing.
    if (point != nullptr && pile == describedPile && empty == describedPileEmpty)
        return;
    describedPile = pile;
    describedPileEmpty = empty;
    if (pile != nullptr)
        GetApplicationPort().SetInfoText(pile->Describe(piles, pileCount));
}

void kovSolitaireRules::OnMouseMoved(const clPoint& point) { ShowPileRules(&point); }

// --- presses, drags and releases ----------------------------------------------------------------

// The clock runs on at the first press of a deal; a finished table keeps its time.
static void ResumeClock(kovTimer* timer, bool paused)
{
    if (!paused && !gOptions.gameOver && timer != nullptr)
        timer->Resume();
}

bool kovSolitaireRules::SelectForPress(const clPoint& point)
{
    if (!SelectAtPoint(point, true)) {
        gAudio.PlayWarning();
        return false;
    }
    ResumeClock(timer, paused);
    return true;
}

// Expects SelectForPress to have just succeeded: an empty selection group then means that an empty
// pile was hit. The lock is tested first, so a locked empty pile sounds the error and does not run
// its empty action.
bool kovSolitaireRules::EndsOnPile()
{
    if (currentPile == nullptr || currentPile->locked) {
        gAudio.PlayError();
        return true;
    }
    if (selectionGroup.IsEmpty()) {
        DoEmptyAction();
        return true;
    }
    return false;
}

void kovSolitaireRules::OnMouseDown(const clPoint& point)
{
    if (GetApplicationPort().IsControlDown()) {
        OnRightMouseDown(point);
        return;
    }
    ClearSelection();
    // Kept for OnMouseUp, which hands the place of the press, not of the release, to
    // ClickCardAtBasic when the drop comes to nothing.
    pressPoint = point;
    if (!SelectForPress(point) || EndsOnPile())
        return;
    if (currentPile->HasAction()) {
        if (DoQuickAction(false))
            return;
        // A quick action that declines may have dropped the selection, as the default one does, so
        // the cards are picked up again before the pick-up test.
        SelectAtPoint(point, true);
    }
    if (!CanPickUpSelection()) {
        ClearSelection();
        gAudio.PlayError();
    }
}

void kovSolitaireRules::StartDrag()
{
    if (graphics != nullptr) {
        graphics->HidePile(&selectionGroup);
        graphics->CreateDragImage(&selectionGroup);
    }
    dragShown = 1;
}

void kovSolitaireRules::OnMouseDragged(const clPoint& point)
{
    if (selectionGroup.IsEmpty())
        return;
    // The drag image is made at the first motion, so a press and release without motion never
    // hides the cards.
    if (!dragShown)
        StartDrag();
    if (graphics != nullptr)
        graphics->MoveDragImage(point.h, point.v);
}

void kovSolitaireRules::OnMouseUp(const clPoint& point)
{
    if (selectionGroup.IsEmpty())
        return;
    if (graphics != nullptr)
        graphics->HideDragImage();
    // The card and its source are copied out now, because ClearSelection empties the group they
    // are read from.
    const uint32_t serial = static_cast<uint32_t>(selectionGroup.BottomCard()->serial);
    const kovLocation source = selectionLocation;
    ClearSelection();

    kovLocation target;
    if (!TargetAtPoint(point, target)) {
        ClickCardAtBasic(pressPoint);
        return;
    }
    kovMove move;
    move.MakeCardsMove(serial, source, target);
    // The drop is first judged at the exact index under the pointer. If that is refused,
    // CheckMoveTarget rewrites the record to the pile's next free index, so releasing over a
    // covered card can still place the cards on that pile.
    if (!IsMoveLegal(move) && !CheckMoveTarget(move)) {
        ClickCardAtBasic(pressPoint);
        return;
    }
    ClearSelection();
    if (graphics != nullptr)
        graphics->StopAnimation();
    PlayMove(&move, false);
}

// Sends the cards under the pointer straight to a pile that takes them, without a drag. A quick
// action gets the first chance; if it declines, or has just brought a card to the top, the press
// goes on to the target search.
void kovSolitaireRules::OnRightMouseDown(const clPoint& point)
{
    ClearSelection();
    if (graphics != nullptr)
        graphics->StopAnimation();
    if (!SelectForPress(point) || MoveSelectedCardToTop() || EndsOnPile())
        return;
    if (currentPile->HasAction()) {
        if (!DoQuickAction(GetApplicationPort().IsRightButtonDown())) {
            SelectAtPoint(point, true);
        } else {
            if (gOptions.gameOver || moves == nullptr)
                return;
            // The move the quick action left in force: read without moving the cursor, so
            // that undone moves beyond it stay undone. An action that recorded nothing leaves
            // no such move.
            const kovMove* last = moves->Undo();
            if (last != nullptr)
                moves->Redo();
            // Only an action that ended by moving a card to the top leaves something to play on;
            // after any other action the press is finished.
            if (last == nullptr || last->kind != kovMove::kCardOperation ||
                last->value2 != kovMove::kToTop)
                return;
            SelectAtPoint(point, true);
            kovPile* pile = PileAtLocation(selectionLocation);
            if (pile == nullptr || pile->IsEmpty())
                return;
            currentPile = pile;
            // The point may now lie over a different card, so the selection is narrowed to the
            // pile's top card, the one just brought up.
            selectedIndex = pile->TopIndex();
            selectionLocation.index = selectedIndex;
            selectionGroup.Clear();
            selectionGroup.AddCard(pile->TopCard());
        }
    }
    if (!CanPickUpSelection()) {
        ClearSelection();
        gAudio.PlayError();
        return;
    }
    kovMove move;
    if (FindTargetPile(move)) {
        ClearSelection();
        ExecuteMove(&move, false);
        return;
    }
    // The failed search has dropped the selection but kept the current pile, so the refused pile
    // can still be highlighted.
    if (currentPile != nullptr)
        currentPile->DrawHighlight(graphics);
    gAudio.PlayError();
}

// --- keys ---------------------------------------------------------------------------------------

void kovSolitaireRules::OnKeyDown(int32_t key)
{
    // Delete (127) and backspace (8) return before the key is remembered, so they do not come
    // between the two keys of a shortcut.
    if (key == 127 || key == 8) {
        Undo();
        return;
    }
    ClearSelection();
    const uint32_t upper = UpperCase(key);
    const uint32_t previous = gRememberedKey;
    gRememberedKey = upper;
    // A key that matches no pile is ignored without a sound, yet stays remembered, since it may be
    // the first of a pair.
    if (!SelectByShortcut(upper, previous))
        return;
    ResumeClock(timer, paused);
    if (currentPile->locked) {
        gAudio.PlayError();
        return;
    }
    // The pile itself is asked, as a shortcut fills no selection group for EndsOnPile to judge by.
    if (currentPile->IsEmpty()) {
        DoEmptyAction();
        return;
    }
    if (currentPile->HasAction()) {
        if (DoQuickAction(false))
            return;
        // Looks the pile up again with the saved previous key, because gRememberedKey already
        // holds the current one.
        if (!SelectByShortcut(upper, previous))
            return;
    }
    kovMove move;
    if (QuickMoveFromPile(move)) {
        ClearSelection();
        ExecuteMove(&move, false);
        return;
    }
    gAudio.PlayError();
}

// --- drawing ------------------------------------------------------------------------------------

void kovSolitaireRules::Refresh()
{
    if (graphics != nullptr)
        graphics->ShowBackground();
    kovAnimation::Clear();
    // Drawn in creation order over the background, so later piles cover earlier ones, in agreement
    // with the backward hit tests.
    for (int32_t i = 0; i < pileCount; ++i) {
        if (paused)
            piles[i]->HideAll(graphics);
        else
            piles[i]->Draw(graphics);
    }
    kovSolitaireType::Refresh();
}

void kovSolitaireRules::ShowCards() { ShowEveryPile(true); }
void kovSolitaireRules::HideCards() { ShowEveryPile(false); }

// Unlike Refresh, this ignores the paused flag: the caller alone decides whether faces are shown.
void kovSolitaireRules::ShowEveryPile(bool faces)
{
    if (graphics != nullptr)
        graphics->ShowBackground();
    kovAnimation::Clear();
    for (int32_t i = 0; i < pileCount; ++i) {
        if (faces)
            piles[i]->ShowAll(graphics);
        else
            piles[i]->HideAll(graphics);
    }
    GetApplicationPort().UpdatePlayWindow();
}
