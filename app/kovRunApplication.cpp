#include "app/kovRunApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovBarItems.h"
#include "app/kovInterface.h"
#include "app/kovNameDialog.h"
#include "app/kovPlayField.h"
#include "app/kovPreferencesHost.h"
#include "app/kovSingleInstance.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovBusyWindow.h"
#include "catalogue/kovDisplayList.h"
#include "catalogue/view/kovGameListHost.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireRules.h"
#include "engine/model/game/kovSolitaireType.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clLibraryInfo.h"
#include "library/clString.h"
#include "library/kovException.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clTickerView.h"
#include "platform/Layer.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"
#include "engine/model/game/kovApplicationPort.h"
#include "table/kovPlayWindowPort.h"
#include "platform/FilePanels.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/PortSlot.h"
#include "platform/TimerService.h"
#include "platform/WebBrowser.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/QtTimerService.h"

namespace {
const void* gStarted = nullptr;

// The start-up measurement (LARKSPIRE_PROBE, for the benchmarks): "list" reports on standard
// output when the game list is first drawn, with how long the splash held the program until
// then ("list drawn held <seconds>"), and quits. The other modes then start a game (the one
// LARKSPIRE_PROBE_GAME names, else a random one), report how long it took until its table was
// first drawn ("table start ms <ms> <processor ms>"), and once the cards are on it:
// - "table" reports the resident memory ("table rss <KiB>") and quits;
// - "idle" says "table idle" and waits, with nothing to do, for the benchmark to end it;
// - "deal" says which X window the play window is and where the field lies in it ("deal window
//   <id> <x> <y> <width> <height>") and waits half a second;
//   then deals the game anew several times, each until its table has settled (the last paint
//   of the deal, once no paint has come for a while), and reports when each deal was asked for
//   on the steady clock ("deal at <ms> ..."), the paints of the field each deal brought and the
//   times until its last paint ("deal paints <count> ..." and "deal ms <ms> ...");
// - "drag" drags the top card of the last pile 30 steps across the table and reports, for each
//   step, the time from the motion until its frame was painted and the pixels painted
//   ("drag ms ..." and "drag px ...");
// - "growth" deals the game anew 50 times, each until its table has settled, and reports the
//   resident memory after each deal ("growth rss <KiB> ...");
// - "win" plays every card to the foundations at once (the AutoMove command, with automatic
//   play off so that the deal itself leaves the cards where they are) and reports the wall and
//   processor time until the won game's dialog has come and gone ("win ms <ms> <processor
//   ms>"); the game should be one that this wins;
// - "shots" deals deal 7 again and writes what the window shows of the table into the folder
//   LARKSPIRE_SHOTS: the dealt table, a card dragged ten steps, and the table after the drop;
// - "clock" writes fifty tenths one after the other into the game clock's field, then compares
//   what the window shows of the field with its text drawn whole ("clock <text> differs <pixels>
//   of <pixels>", or "clock none" without a field of its own window), and writes both pictures
//   into LARKSPIRE_SHOTS ("clock-shown.png", "clock-whole.png").
// With LARKSPIRE_PROBE_PATH=player the game is reached as a player reaches it: the Help Center
// the start shows is closed with Return after a second, the game's row is double-clicked in the
// game list, and once its table is shown the stock is clicked and a card dragged, before the
// mode does its work.
// Two more modes drive the program's commands, each in a run of its own, so that a command
// that leaves something behind shows when the program quits after it:
// - "commands" prints every command the player can reach, one line each: the window ("list"
//   or "play") and the selector of its menu items and toolbar buttons, and quits;
// - "command" chooses the command LARKSPIRE_PROBE_COMMAND names on the window
//   LARKSPIRE_PROBE_WINDOW names ("play": once the game is on the table and a move made;
//   otherwise the start screen, after the game was closed, so that it is selected), says
//   "command done <selector>" (with " (disabled)" when the item cannot be chosen then), and
//   quits the way the Quit command does (unless the command ended the program itself). Every modal run it opens is dismissed, and web
//   pages are recorded, not opened: the run never waits for a player or leaves the process.
class StartupProbe : public QObject {
public:
    StartupProbe(QuorvelSolitaireEngine& engine, const char* mode) : engine(engine), mode(mode) {}

    void Watch()
    {
        if (engine.games != nullptr)
            engine.games->viewport()->installEventFilter(this);
        if (engine.screen != nullptr && engine.screen->GetField() != nullptr)
            engine.screen->GetField()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const bool list = mode == "list" || mode == "commands";
        if (!listDrawn && engine.games != nullptr && watched == engine.games->viewport()) {
            listDrawn = true;
            std::printf("list drawn held %.4f\n", kovSplashScreen::GetHeldSeconds());
            std::fflush(stdout);
            if (mode == "commands")
                QTimer::singleShot(0, &engine, [this] { ListCommands(); });
            else if (list)
                QTimer::singleShot(0, &engine, [this] { engine.Quit(); });
            else
                QTimer::singleShot(0, &engine, [this] {
                    if (PlayerPath())
                        StartFromList();
                    else
                        StartGame();
                });
        } else if (!list && listDrawn && engine.screen != nullptr &&
                   watched == engine.screen->GetField()) {
            ++fieldPaints;
            lastPaintMs = clock.nsecsElapsed() / 1e6;
            for (const QRect& area : static_cast<QPaintEvent*>(event)->region())
                paintedPixels += std::int64_t(area.width()) * area.height();
            if (!tableDrawn) {
                tableDrawn = true;
                // Runs once the paint is over.
                QTimer::singleShot(0, &engine, [this] {
                    std::printf("table start ms %.3f %.3f\n", clock.nsecsElapsed() / 1e6,
                                (ProcessSeconds() - startCpu) * 1000.0);
                    std::fflush(stdout);
                });
                // Once the cards are on it.
                QTimer::singleShot(200, &engine, [this] { TableShown(); });
            }
        }
        return false;
    }

private:
    // The processor time of the whole program so far.
    static double ProcessSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

    void StartGame()
    {
        if (mode == "win") {
            gOptions.autoplay = false;
            AnswerModalRuns();
        }
        startCpu = ProcessSeconds();
        clock.start();
        const char* name = std::getenv("LARKSPIRE_PROBE_GAME");
        if (name != nullptr && *name != '\0' && gCurrentGame != nullptr)
            gCurrentGame->PlayGame(name);
        else
            engine.Perform("Random:", nullptr);
    }

    static bool PlayerPath()
    {
        const char* path = std::getenv("LARKSPIRE_PROBE_PATH");
        return path != nullptr && std::strcmp(path, "player") == 0;
    }

    static void SendKey(QWidget* to, int key)
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier);
            QApplication::sendEvent(to, &event);
        }
    }

    // The row of the game the probe names, found in the game list as shown (a group row's
    // games included).
    QModelIndex GameRow() const
    {
        const char* name = std::getenv("LARKSPIRE_PROBE_GAME");
        const QAbstractItemModel* model = engine.games != nullptr ? engine.games->model() : nullptr;
        if (model == nullptr || name == nullptr)
            return {};
        // The name is in a column after the icon's.
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndexList found =
                model->match(model->index(0, column), Qt::DisplayRole, QString::fromUtf8(name), 1,
                             Qt::MatchFixedString | Qt::MatchRecursive);
            if (!found.isEmpty())
                return found.first();
        }
        return {};
    }

    // The player's way into the game: the Help Center the start shows is read for a second and
    // closed with Return; then the game's row is double-clicked in the list.
    void StartFromList()
    {
        auto* poll = new QTimer(&engine);
        auto* shown = new QElapsedTimer();
        poll->start(100);
        QObject::connect(poll, &QTimer::timeout, &engine, [this, poll, shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (!shown->isValid())
                    shown->start();
                else if (shown->elapsed() >= 1000) {
                    SendKey(modal->focusWidget() != nullptr ? modal->focusWidget() : modal,
                            Qt::Key_Return);
                    shown->start();
                }
                return;
            }
            poll->stop();
            poll->deleteLater();
            delete shown;
            const QModelIndex row = GameRow();
            if (!row.isValid()) {
                std::printf("list no game\n");
                std::fflush(stdout);
                engine.Quit();
                return;
            }
            engine.games->scrollTo(row);
            QWidget* viewport = engine.games->viewport();
            const QPoint at = engine.games->visualRect(row).center();
            startCpu = ProcessSeconds();
            clock.start();
            const auto mouse = [viewport, at](QEvent::Type type, Qt::MouseButtons held) {
                QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                                  Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(viewport, &event);
            };
            mouse(QEvent::MouseButtonPress, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, Qt::NoButton);
            mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        });
    }

    // A player's first moves: a click on the stock, then a card dragged a little way and let go.
    void PlayerMoves()
    {
        auto* game = dynamic_cast<kovSolitaireRules*>(gCurrentGame);
        kovPlayField* field = engine.screen != nullptr ? engine.screen->GetField() : nullptr;
        if (game == nullptr || field == nullptr || game->GetGraphics() == nullptr)
            return;
        const auto point = [&](const kovCard* card) {
            int32_t x = 0, y = 0;
            game->GetGraphics()->GetCardPosition(card, x, y);
            return QPoint(x + int(gDisplay.GetCardWidth() / 2) - field->ScrollX(),
                          y + int(gDisplay.GetCardHeight() / 4) - field->ScrollY());
        };
        if (game->stockCount > 0 && game->stocks[0]->TopCard() != nullptr) {
            const QPoint at = point(game->stocks[0]->TopCard());
            Send(field, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            Send(field, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
            Wait(500);
        }
        const kovCard* card = nullptr;
        for (int32_t i = game->pileCount - 1; i >= 0 && card == nullptr; --i) {
            const kovCard* top = game->piles[i]->TopCard();
            if (top != nullptr && top->faceDown == 0)
                card = top;
        }
        if (card != nullptr) {
            QPoint at = point(card);
            Send(field, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            for (int i = 0; i < 10; ++i) {
                at += QPoint(7, 11);
                Send(field, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                Wait(20);
            }
            Send(field, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        Wait(1000);
    }

    static bool OnPlayWindow()
    {
        const char* window = std::getenv("LARKSPIRE_PROBE_WINDOW");
        return window != nullptr && std::strcmp(window, "play") == 0;
    }

    // The selectors of a window's menu items and toolbar buttons, in the order first met.
    static std::vector<std::string> Commands(QMainWindow* window, kovBarSet set)
    {
        std::vector<std::string> selectors;
        std::set<std::string> seen;
        const auto add = [&](const QString& selector) {
            const std::string text = selector.toStdString();
            if (!text.empty() && seen.insert(text).second)
                selectors.push_back(text);
        };
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->menu() != nullptr)
                    walk(action->menu());
                add(action->property(clMenu::kSelectorProperty).toString());
            }
        };
        if (window == nullptr)
            return selectors;
        for (QAction* top : window->menuBar()->actions()) {
            if (top->menu() != nullptr)
                walk(top->menu());
        }
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                const kovBarItem* item =
                    kovFindBarItem(action->property("toolbarItemIdentifier").toString(), set);
                if (item != nullptr)
                    add(QString::fromUtf8(item->action));
            }
        }
        return selectors;
    }

    void ListCommands()
    {
        for (const std::string& selector : Commands(engine.window, kovBarSet::main))
            std::printf("list %s\n", selector.c_str());
        for (const std::string& selector : Commands(engine.screen, kovBarSet::game))
            std::printf("play %s\n", selector.c_str());
        std::fflush(stdout);
        engine.Quit();
    }

    // The command's menu item, else its toolbar button.
    static QAction* CommandAction(QuorvelSolitaireEngine& engine, QMainWindow* window,
                                  const char* selector, kovBarSet set)
    {
        if (QAction* item = engine.FindAction(window, selector))
            return item;
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                const kovBarItem* button =
                    kovFindBarItem(action->property("toolbarItemIdentifier").toString(), set);
                if (button != nullptr && std::strcmp(button->action, selector) == 0)
                    return action;
            }
        }
        return nullptr;
    }

    // Runs the event loop for a while: posted work and animations go on meanwhile.
    static void Wait(int ms)
    {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // A game with a move made, so that the commands on moves have one to work on: an undone
    // move for Redo, a snapshot and a move after it for going back to the snapshot.
    void PrepareGame()
    {
        const char* selector = std::getenv("LARKSPIRE_PROBE_COMMAND");
        const std::string command = selector != nullptr ? selector : "";
        const auto perform = [this](const char* step) {
            engine.Perform(step, engine.screen);
            Wait(300);
        };
        perform("Hint:");
        if (command == "Redo:")
            perform("Undo:");
        if (command == "UndoSnap:") {
            perform("Snapshot:");
            perform("Hint:");
        }
    }

public:
    static bool DrivesCommands(const char* mode)
    {
        return mode != nullptr &&
               (std::strcmp(mode, "command") == 0 || std::strcmp(mode, "commands") == 0);
    }

    // From the start on, no answer is queued but the first run's: every dialog, question,
    // message and file panel a command opens ends dismissed, and the first run takes the
    // player name its dialog proposes.
    static void AnswerModalRuns()
    {
        platform::ModalResponder::Install();
        platform::ModalResponder::PushDialog(true);
    }

    static void AnswerNoMore()
    {
        platform::ModalAnswer dropped;
        while (platform::ModalResponder::Take(platform::ModalKind::Dialog, dropped)) {}
    }

private:
    void RunCommand(QMainWindow* window)
    {
        static platform::RecordingWebBrowser pages;
        platform::SetWebBrowser(&pages);
        const char* selector = std::getenv("LARKSPIRE_PROBE_COMMAND");
        const kovBarSet set = window == engine.screen ? kovBarSet::game : kovBarSet::main;
        QAction* action = window != nullptr && selector != nullptr
                              ? CommandAction(engine, window, selector, set)
                              : nullptr;
        if (action == nullptr) {
            std::printf("command unknown %s\n", selector != nullptr ? selector : "");
            std::fflush(stdout);
            engine.Quit();
            return;
        }
        // As the player reaches it: its menu updates the items first.
        for (QObject* up = action->parent(); up != nullptr; up = up->parent()) {
            if (auto* menu = qobject_cast<QMenu*>(up)) {
                Q_EMIT menu->aboutToShow();
                break;
            }
        }
        const bool enabled = action->isEnabled();
        if (enabled)
            action->trigger();
        std::printf("command done %s%s\n", selector, enabled ? "" : " (disabled)");
        std::fflush(stdout);
        // The work the command posted runs first; then the program quits, as the player
        // would, unless the command already did.
        QTimer::singleShot(300, &engine, [this] {
            if (!engine.IsQuitting())
                engine.Quit();
        });
    }

    void TableShown()
    {
        if (mode == "command") {
            if (OnPlayWindow()) {
                PrepareGame();
                RunCommand(engine.screen);
            } else {
                // The start screen as a player finds it after a game: that game selected.
                engine.Perform("Close:", engine.screen);
                Wait(300);
                RunCommand(engine.window);
            }
            return;
        }
        if (PlayerPath())
            PlayerMoves();
        if (mode == "idle") {
            std::printf("table idle\n");
            std::fflush(stdout);
            return;
        }
        if (mode == "deal")
            Deal();
        else if (mode == "growth")
            Growth();
        else if (mode == "win")
            Win();
        else if (mode == "drag")
            Drag();
        else if (mode == "shots")
            Shots();
        else if (mode == "clock")
            Clock();
        else
            std::printf("table rss %ld\n", ResidentKiB());
        std::fflush(stdout);
        engine.Quit();
    }

    // Runs the event loop until a paint of the field came after the call and, when asked,
    // nothing moves any more.
    void Settle(int paintsBefore, bool still = true)
    {
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            20);
            const platform::Layer* root = gDisplay.GetRootLayer();
            if (fieldPaints > paintsBefore &&
                (!still || root == nullptr || !root->HasAnimationsInTree()))
                return;
        }
    }

    // Runs the event loop until the deal has settled: a paint of the field came after the call,
    // nothing moves, and no paint has come for a while. Gives the time of the last paint.
    double SettleLast(int paintsBefore)
    {
        constexpr double kQuietMs = 150;
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            20);
            const platform::Layer* root = gDisplay.GetRootLayer();
            if (fieldPaints > paintsBefore && (root == nullptr || !root->HasAnimationsInTree()) &&
                clock.nsecsElapsed() / 1e6 - lastPaintMs >= kQuietMs)
                break;
        }
        return lastPaintMs;
    }

    void Deal()
    {
        // The play window's X window, for a benchmark that watches what the X server gets of
        // each deal; it is given a moment to start watching.
        const kovPlayField* field = engine.screen->GetField();
        const QRect area(field->mapTo(engine.screen, QPoint()), field->size());
        std::printf("deal window %llu %d %d %d %d\n",
                    static_cast<unsigned long long>(engine.screen->winId()), area.x(), area.y(),
                    area.width(), area.height());
        std::fflush(stdout);
        Wait(500);
        std::string line = "deal ms";
        std::string paints = "deal paints";
        std::string starts = "deal at";
        for (int i = 0; i < 12; ++i) {
            const int before = fieldPaints;
            starts += ' ';
            starts += std::to_string(std::chrono::duration<double, std::milli>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
            clock.start();
            engine.Perform("New:", nullptr);
            line += ' ';
            line += std::to_string(SettleLast(before));
            paints += ' ';
            paints += std::to_string(fieldPaints - before);
        }
        std::printf("%s\n%s\n%s\n", starts.c_str(), paints.c_str(), line.c_str());
    }

    void Growth()
    {
        std::string line = "growth rss";
        for (int i = 0; i < 50; ++i) {
            const int before = fieldPaints;
            engine.Perform("New:", nullptr);
            Settle(before);
            line += ' ';
            line += std::to_string(ResidentKiB());
        }
        std::printf("%s\n", line.c_str());
    }

    void Win()
    {
        const double cpu = ProcessSeconds();
        clock.start();
        engine.Perform("AutoMove:", engine.screen);
        std::printf("win ms %.3f %.3f\n", clock.nsecsElapsed() / 1e6,
                    (ProcessSeconds() - cpu) * 1000.0);
    }

    void Send(kovPlayField* field, QEvent::Type type, QPoint at, Qt::MouseButton button,
              Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), field->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    }

    void Drag()
    {
        auto* game = dynamic_cast<kovSolitaireRules*>(gCurrentGame);
        kovPlayField* field = engine.screen != nullptr ? engine.screen->GetField() : nullptr;
        const kovCard* card = nullptr;
        for (int32_t i = game != nullptr ? game->pileCount - 1 : -1; i >= 0 && card == nullptr;
             --i) {
            const kovCard* top = game->piles[i]->TopCard();
            if (top != nullptr && top->faceDown == 0)
                card = top;
        }
        if (card == nullptr || field == nullptr || game->GetGraphics() == nullptr) {
            std::printf("drag none\n");
            return;
        }
        int32_t x = 0, y = 0;
        game->GetGraphics()->GetCardPosition(card, x, y);
        QPoint at(x + int(gDisplay.GetCardWidth() / 2) - field->ScrollX(),
                  y + int(gDisplay.GetCardHeight() / 4) - field->ScrollY());
        Send(field, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Settle(fieldPaints - 1);
        std::string times = "drag ms";
        std::string pixels = "drag px";
        const QPoint step(at.x() > field->width() / 2 ? -14 : 14,
                          at.y() > field->height() / 2 ? -9 : 9);
        for (int i = 0; i < 30; ++i) {
            at += step;
            const int before = fieldPaints;
            paintedPixels = 0;
            clock.start();
            Send(field, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            Settle(before, false);
            times += ' ';
            times += std::to_string(clock.nsecsElapsed() / 1e6);
            pixels += ' ';
            pixels += std::to_string(paintedPixels);
        }
        Send(field, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        std::printf("%s\n%s\n", times.c_str(), pixels.c_str());
    }

    // What the play window shows of the field, as its paints left it.
    void Shoot(const char* name)
    {
        kovPlayField* field = engine.screen->GetField();
        const char* folder = std::getenv("LARKSPIRE_SHOTS");
        const QPoint at = field->mapTo(field->window(), QPoint());
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(field->window()->winId(), at.x(), at.y(),
                                              field->width(), field->height())
                                 .toImage();
        shown.save(QString::fromUtf8(folder != nullptr ? folder : ".") + "/" + name + ".png");
    }

    void Shots()
    {
        kovPlayField* field = engine.screen != nullptr ? engine.screen->GetField() : nullptr;
        if (field == nullptr)
            return;
        gOptions.confirm = false;
        gOptions.SetDeal(7);
        int before = fieldPaints;
        engine.Perform("Restart:", nullptr);
        Settle(before);
        Shoot("dealt-table");
        auto* game = dynamic_cast<kovSolitaireRules*>(gCurrentGame);
        const kovCard* card = game != nullptr && game->pileCount > 0
                                  ? game->piles[game->pileCount - 1]->TopCard()
                                  : nullptr;
        if (card == nullptr || game->GetGraphics() == nullptr)
            return;
        int32_t x = 0, y = 0;
        game->GetGraphics()->GetCardPosition(card, x, y);
        QPoint at(x + int(gDisplay.GetCardWidth() / 2), y + int(gDisplay.GetCardHeight() / 4));
        Send(field, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        for (int i = 0; i < 10; ++i) {
            at += QPoint(-23, -11);
            before = fieldPaints;
            Send(field, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            Settle(before);
        }
        Shoot("drag");
        before = fieldPaints;
        Send(field, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        Settle(before);
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Shoot("after-drop");
    }

    void Clock()
    {
        clStatusBar* bar = gInterface.GetPlayStatusBar();
        clTickerView* ticker = bar != nullptr ? bar->GetTrailingField() : nullptr;
        if (ticker == nullptr || !ticker->HasOwnWindow()) {
            std::printf("clock none\n");
            return;
        }
        // Written one after the other with no event in between: the game's own clock does not
        // tick into them, and each frame of the field's window is drawn over several times.
        char text[32];
        for (int32_t tenths = 1201; tenths <= 1250; ++tenths) {
            FormatTime(tenths, text, sizeof text);
            gInterface.SetTimeText(text);
        }
        QWidget* window = ticker->window();
        const QPoint at = ticker->mapTo(window, QPoint());
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(window->winId(), at.x(), at.y(), ticker->width(), ticker->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage whole = ticker->DrawnWhole().convertToFormat(QImage::Format_RGB32);
        long differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                if (y >= shown.height() || x >= shown.width() ||
                    shown.pixel(x, y) != whole.pixel(x, y))
                    ++differing;
            }
        }
        const char* folder = std::getenv("LARKSPIRE_SHOTS");
        const QString into = QString::fromUtf8(folder != nullptr ? folder : ".") + "/";
        shown.save(into + "clock-shown.png");
        whole.save(into + "clock-whole.png");
        std::printf("clock %s differs %ld of %lld\n", text, differing,
                    static_cast<long long>(whole.width()) * whole.height());
    }

    static long ResidentKiB()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::strtol(line.c_str() + 6, nullptr, 10);
        }
        return -1;
    }

    QuorvelSolitaireEngine& engine;
    std::string mode;
    bool listDrawn = false;
    bool tableDrawn = false;
    int fieldPaints = 0;
    double lastPaintMs = 0; // of the clock, at the field's last paint
    std::int64_t paintedPixels = 0;
    QElapsedTimer clock;
    double startCpu = 0;
};
} // namespace

// --- the end signals ---------------------------------------------------------------------------

namespace {

// The signal handler's only work: one byte, the signal's number, into this pipe. The main
// loop reads it (a socket notifier on the reading end) and ends the program there.
int gSignalPipe[2] = {-1, -1};

void NoteEndSignal(int signal)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a request to end: nothing is lost when this one is not written.
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

// Whether the main loop is at its own level: no dialog, alert, file panel or spin of the loop
// (the splash, a win's animation) is open, whose caller would go on with a closed game.
bool AtMainLevel()
{
    return platform::ModalDepth::Get() == 0 && QThread::currentThread()->loopLevel() <= 1;
}

// Dismisses what keeps the loop below its own level: dialogs, panels and alerts as their close
// box or Escape would, menus that are open. A dialog of the program's own closes through its
// controller (its close box), which ends its run; an alert without a close box is rejected.
void DismissModals()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || !widget->isModal())
            continue;
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            box->reject();
        else
            widget->close();
    }
}

void EndNow(int signal)
{
    QuorvelSolitaireEngine* delegate = QuorvelSolitaireEngine::Get();
    if (delegate == nullptr || !AtMainLevel()) {
        // Once what is open has given way (or, before the program is up, once it is), again.
        DismissModals();
        QTimer::singleShot(50, [signal] { EndNow(signal); });
        return;
    }
    if (delegate->IsQuitting())
        return;
    // No one is there to answer: whatever the close has to say goes to the log.
    platform::SetAlertSink(nullptr);
    if (auto* game = dynamic_cast<kovSolitaireType*>(gCurrentGame)) {
        std::string reason;
        if (!game->WriteAutosaveBeforeClose(reason)) {
            platform::Log("The game in progress could not be saved to %s; the program ends "
                          "without it.",
                          reason.c_str());
            game->CloseWithoutAutosave();
        }
    }
    delegate->Quit();
    // The close refused nothing it could ask about; the loop ends all the same.
    if (!delegate->IsQuitting())
        QCoreApplication::quit();
}

} // namespace

void InstallEndSignals()
{
    if (gSignalPipe[0] >= 0 || QCoreApplication::instance() == nullptr ||
        pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char byte = 0;
        while (read(gSignalPipe[0], &byte, 1) == 1)
            EndOnSignal(byte);
    });
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

void EndOnSignal(int signal)
{
    static bool ending = false;
    if (ending)
        return;
    ending = true;
    platform::Log("%s: the program ends as Quit ends it, a game in progress saved.",
                  strsignal(signal));
    EndNow(signal);
}

int kovScreenList::Displays(std::vector<platform::RectF>* displays)
{
    if (displays == nullptr)
        return EINVAL;
    displays->clear();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        displays->push_back(
            {double(area.x()), double(area.y()), double(area.width()), double(area.height())});
    }
    return displays->empty() ? ENODEV : 0;
}

void InstallApplicationPorts()
{
    static kovNameDialogPrompt nameDialog;
    static kovBusyWindow busyWindow;
    static kovScreenList screens;
    static platform::QtTimerService timers;
    // Work posted to a later turn (closing a won game, launching from a file) and the game
    // clock run on the Qt event loop.
    platform::QtMainQueue::Install();
    platform::TimerService::Install(&timers);
    // The interface object installs itself as the game list's host and the list as its page.
    gInterface.InstallPorts();
    kovOptions::SetNameDialog(&nameDialog);
    SetBusyWindowPort(&busyWindow);
    SetDisplayListPort(&screens);
}

size_t ReportSilentPorts()
{
    // The ports the layers declare that this program serves; asking for each makes its slot.
    GetApplicationPort();
    GetPlayWindowPort();
    GameListHost();
    GetPreferencesHost();
    BusyWindowPort();
    DisplayListPort();
    platform::GetFilePanels();
    platform::GetWebBrowser();
    return platform::ReportUninstalledPorts();
}

bool InitApplication(const char* programPath)
{
    gLibraryInfo.SetName("Larkspire");
    gLibraryInfo.SetPath(programPath);
    return gOptions.Load();
}

void ShutdownApplication() { gOptions.Save(); }

void ShutdownIfStarted()
{
    if (gStarted != nullptr)
        gOptions.Save();
}

std::vector<std::string> CommandLineFiles(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr && argv[i][0] != '\0' && argv[i][0] != '-')
            files.push_back(platform::CommandLinePath(argv[i]));
    }
    return files;
}

bool CheckDataFolder()
{
    static int state = 0; // 0 unchecked, 1 writable, 2 reported
    if (state != 0)
        return state == 1;
    char path[1024];
    bool writable = clDataFile::CreateFolder(nullptr) &&
                    clDataFile::GetPath(path, sizeof path, nullptr) &&
                    access(path, W_OK | X_OK) == 0;
    state = writable ? 1 : 2;
    if (!writable) {
        char text[1400];
        clString::Format(text, sizeof text,
                         "Your Larkspire data folder (%s) cannot be written. You can play, but "
                         "your games, results and statistics will not be saved.\n",
                         clDataFile::GetPath(path, sizeof path, nullptr) ? path : "unknown");
        ErrorMessage(text);
    }
    return writable;
}

int RunApplication(int argc, char** argv)
{
    if (argc < 1 || argv == nullptr)
        return -1;
    static const int instance = 0;
    gStarted = &instance;
    // The file panels go before the windows and the application object, on every way out.
    struct PanelsRelease {
        ~PanelsRelease() { gInterface.ReleaseFilePanels(); }
    } panelsRelease;
    try {
        InitErrorFile();
        InstallApplicationPorts();
        platform::RequireServedPorts(true);
        const bool drivesCommands = StartupProbe::DrivesCommands(std::getenv("LARKSPIRE_PROBE"));
        if (drivesCommands)
            StartupProbe::AnswerModalRuns();
        // Taken against the working folder the program was started in, before the start moves
        // it to the resource folder.
        std::vector<std::string> files = CommandLineFiles(argc, argv);
        if (!InitApplication(argv[0])) {
            // Files a later start handed over while the name dialog was up go unopened.
            kovSingleInstance::TellUnopened();
            return 1;
        }
        if (drivesCommands)
            StartupProbe::AnswerNoMore();
        CheckDataFolder();
        QuorvelSolitaireEngine delegate;
        delegate.SetLaunchFiles(std::move(files));
        QGuiApplication::setQuitOnLastWindowClosed(false);
        std::unique_ptr<StartupProbe> probe;
        if (const char* mode = std::getenv("LARKSPIRE_PROBE")) {
            delegate.CreateWindows();
            probe = std::make_unique<StartupProbe>(delegate, mode);
            probe->Watch();
        }
        QTimer::singleShot(0, &delegate, [&delegate] {
            delegate.ApplicationDidFinishLaunching();
            // Once the program is up every port has its implementation; one left silent is
            // a command that would do nothing, and says so.
            ReportSilentPorts();
        });
        const int result = QGuiApplication::exec();
        delegate.ApplicationWillTerminate();
        kovSingleInstance::TellUnopened();
        gOptions.Save();
        return result;
    } catch (const kovException& exception) {
        ReportException(exception);
        return -3;
    } catch (...) {
        ReportError(nullptr);
        return -2;
    }
}
