// A saved game handed to the running program while its game list is current, as a file named
// on the command line or passed on by a later start is: the game it names starts and resumes
// the file's moves. The path travels through the interface's own launch fields on the way.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clFrame.h"
#include "library/ui/clWindow.h"
#include "platform/Folders.h"
#include "platform/ModalResponder.h"
#include "table/kovGraphics.h"

#include "support/AppFirstStart.h"
#include "support/QtApplication.h"

namespace {

using platform::ModalResponder;

using testsupport::WaitFor;

// A first start: no player, no preferences, no data; the name dialog is answered and the
// help centre closed.
class SavedGameLaunch : public testsupport::FirstStart {
protected:
    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }

    // Drags the top card of the pile onto the other pile, as the player does.
    void Drag(kovPile* from, kovPile* to)
    {
        kovPlayField* field = delegate->screen->GetField();
        auto mouse = [field](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
            const QPointF local(at.x() - field->ScrollX(), at.y() - field->ScrollY());
            QMouseEvent event(type, local, field->mapToGlobal(local), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(field, &event);
        };
        int32_t x = 0, y = 0;
        Game()->GetGraphics()->GetCardPosition(from->TopCard(), x, y);
        clFrame target;
        Game()->GetGraphics()->GetPileRect(to, target);
        const QPoint start(x + 20, y + 20);
        const QPoint end(target.rect.left + 20, target.rect.top + 20);
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
        mouse(QEvent::MouseMove, end, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
    }
};

TEST_F(SavedGameLaunch, AFileHandedToTheGameListStartsItsGameWithItsMoves)
{
    ASSERT_NO_FATAL_FAILURE(Start("Launcher"));
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    // A card into a free cell; the game is saved outside the player's folder.
    Drag(Game()->PileAt(kovLocation::kStore, 0), Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t played = Game()->GetMoves()->GetCount();
    ASSERT_GE(played, 1u) << "a card goes into a free cell";
    const uint32_t inCell = Game()->PileAt(kovLocation::kReserve, 0)->GetCount();
    const int64_t deal = gOptions.deal;
    const std::string saved = elsewhere / "kept.quorvel";
    ASSERT_TRUE(Game()->WriteGameFile(saved.c_str()));
    // Back to the list with no autosave to resume from.
    gOptions.autosave = false;
    Game()->RestartGame();
    ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));

    // Another deal stored for the game, so that the file's own deal must be the one played.
    gOptions.SetDeal(deal == 30 ? 1 : deal + 1);
    delegate->OpenFiles({saved});
    ASSERT_TRUE(WaitFor([this] { return Game() != nullptr; })) << "the file's game starts";
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played) << "its moves are replayed";
    EXPECT_EQ(gOptions.deal, deal);
    EXPECT_EQ(Game()->PileAt(kovLocation::kReserve, 0)->GetCount(), inCell);
}

TEST_F(SavedGameLaunch, ASaveThatFailsIsShownOverThePlayWindowAndTheGameGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(Start("Launcher"));
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    Drag(Game()->PileAt(kovLocation::kStore, 0), Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t played = Game()->GetMoves()->GetCount();
    ModalResponder::ClearRuns();
    const std::string nowhere = elsewhere / "missing/kept.quorvel";
    EXPECT_FALSE(Game()->WriteGameFile(nowhere.c_str()));
    ASSERT_EQ(ModalResponder::Runs().size(), 1u);
    EXPECT_NE(ModalResponder::Runs()[0].text.find(nowhere), std::string::npos)
        << ModalResponder::Runs()[0].text;
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played);
}

} // namespace
