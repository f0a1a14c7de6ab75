// The play field's two costs a player feels: starting a game from its record until the dealt
// table is first drawn (without animation), for a one-deck and a four-deck game; and one frame
// painted while 13 cards are dragged over a full table.
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovDeck.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovGroup.h"
#include "library/clDataFile.h"
#include "library/clXMLDocument.h"
#include "platform/Folders.h"
#include "platform/Layer.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "table/kovAnimation.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"
#include "table/kovPlayWindowPort.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Seven tableau piles dealt in a growing staircase, a stock, a waste and four foundations.
const char* const kOneDeck =
    "<CARDS decks='1'/>"
    "<LAYOUT width='7' height='5'>"
    "<STOCK><POSITION x='0' y='0'/></STOCK><WASTE><POSITION x='1' y='0'/></WASTE>"
    "<FOUNDATION count='4'><POSITION type='left' x='3' y='0'/></FOUNDATION>"
    "<TABLEAU count='7'><START type='increasing' face='top'/><BUILD type='down' suit='alternate'/>"
    "<POSITION type='left' x='0' y='1.2'/><SPREAD dy='0.25'/></TABLEAU>"
    "</LAYOUT>";

// Four packs: twelve tableau piles of twelve, sixteen foundations, stock and waste.
const char* const kFourDecks =
    "<CARDS decks='4'/>"
    "<LAYOUT width='16' height='6'>"
    "<STOCK><POSITION x='0' y='0'/></STOCK><WASTE><POSITION x='1' y='0'/></WASTE>"
    "<FOUNDATION count='14'><POSITION type='left' x='2' y='0'/></FOUNDATION>"
    "<TABLEAU count='12'><START count='12' face='top'/><BUILD type='down' suit='alternate'/>"
    "<POSITION type='left' x='2' y='1.2'/><SPREAD dy='0.25'/></TABLEAU>"
    "</LAYOUT>";

// The stage: a play window of 1280 x 800, the program's card set, a data folder of its own.
class Stage {
public:
    Stage()
    {
        char folder[] = "/tmp/larkspire-bench-XXXXXX";
        if (mkdtemp(folder) != nullptr)
            setenv("XDG_DATA_HOME", folder, 1);
        clDataFile::SetFolder("Larkspire");
        previous = SetPlayWindowPort(&window);
        window.width = 1280;
        window.height = 800;
        if (chdir(platform::ResourceFolder().c_str()) != 0)
            std::abort();
        gOptions.ResetPlayerFields();
        gOptions.SetPlayerName("Bench");
        gOptions.SetCardSetName("quorvel.cards");
        gOptions.SetCardBacksName("quorvel.cards");
        gOptions.SetCardSymbolsName("quorvel.cards");
        gOptions.ScanCardSets();
        gOptions.minsize = gOptions.maxsize = 3;
        gOptions.animation = false;
        gOptions.dealanimation = false;
        gOptions.autosave = false;
        gOptions.gameListActive = false;
        gDisplay.Initialize();
    }
    ~Stage() { SetPlayWindowPort(previous); }

    // Reads the record of a game with this body.
    bool Load(const char* body)
    {
        text = std::string("<QUORVEL><GAME name=\"Bench Patience\" base=\"benchpatience\" "
                           "code=\"9\">") +
               body + "</GAME></QUORVEL>";
        if (!document.Parse(text.data(), static_cast<uint32_t>(text.size())))
            return false;
        document.ResetCursor();
        if (!document.FindElement("QUORVEL") || !document.FindElement("GAME"))
            return false;
        record = kovGameInfo();
        return kovGameInfo::LoadGame(&document, &record);
    }

    // The frame the player sees now.
    QImage Paint()
    {
        QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        platform::LayerRenderer::Render(painter, *gDisplay.GetBackgroundLayer(),
                                        platform::CurrentMediaTime());
        return frame;
    }

    kovRecordingPlayWindow window;
    kovPlayWindowPort* previous = nullptr;
    clXMLDocument document;
    kovGameInfo record;
    std::string text;
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

void StartToFirstDraw(benchmark::State& state, const char* body)
{
    Stage& stage = TheStage();
    if (!stage.Load(body)) {
        state.SkipWithError("the record does not load");
        return;
    }
    int64_t deal = 1;
    for (auto _ : state) {
        gOptions.SetDeal(deal++);
        auto* game = new kovSolitaireGame(&stage.record);
        gCurrentGame = game;
        if (!game->Initialize()) {
            state.SkipWithError("the game does not start");
            delete game;
            gCurrentGame = nullptr;
            return;
        }
        QImage frame = stage.Paint();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        game->Close();
        delete game;
        gCurrentGame = nullptr;
        kovAnimation::Clear();
        platform::MainQueue::Discard();
        state.ResumeTiming();
    }
}

void BM_StartOneDeckGame(benchmark::State& state) { StartToFirstDraw(state, kOneDeck); }
void BM_StartFourDeckGame(benchmark::State& state) { StartToFirstDraw(state, kFourDecks); }

// Thirteen cards of the four-deck table follow the pointer across the full table.
void BM_DragFrame(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.Load(kFourDecks)) {
        state.SkipWithError("the record does not load");
        return;
    }
    gOptions.SetDeal(7);
    auto* game = new kovSolitaireGame(&stage.record);
    gCurrentGame = game;
    if (!game->Initialize()) {
        state.SkipWithError("the game does not start");
        delete game;
        gCurrentGame = nullptr;
        return;
    }
    kovGraphics* view = game->GetGraphics();
    kovGroup run;
    run.Initialize(13);
    for (int32_t i = 0; i < 13; ++i)
        run.AddCard(game->GetDeck()->GetCard(i));
    view->HidePile(&run);
    view->CreateDragImage(&run);
    int step = 0;
    for (auto _ : state) {
        view->MoveDragImage(100 + (step * 7) % 1000, 100 + (step * 3) % 500);
        ++step;
        QImage frame = stage.Paint();
        benchmark::DoNotOptimize(frame.constBits());
    }
    view->HideDragImage();
    game->Close();
    delete game;
    gCurrentGame = nullptr;
    kovAnimation::Clear();
}

BENCHMARK(BM_StartOneDeckGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFourDeckGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

} // namespace
