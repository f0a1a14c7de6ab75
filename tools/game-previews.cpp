// game-previews: deals every game of a games file and paints its table, through the program's own
// game, card-image manager and layer renderer, into "<folder>/games/<base>.png": the pictures the
// start screen shows beside the list. Deal 1 of each game, without animation, on a play window of
// 800 x 600 with the program's card set; the picture is scaled to 320 x 240.
//   game-previews <games file> <resource folder>
// A file without games writes nothing and succeeds; a game that cannot start is reported and
// skipped. The card set is read from the resource folder.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "library/clDataFile.h"
#include "platform/Layer.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "table/kovAnimation.h"
#include "table/kovDisplay.h"
#include "table/kovPlayWindowPort.h"

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

QImage Paint()
{
    QImage frame(kWindowWidth, kWindowHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    platform::LayerRenderer::Render(painter, *gDisplay.GetBackgroundLayer(),
                                    platform::CurrentMediaTime() + 3600.0);
    painter.end();
    return frame.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: game-previews <games file> <resource folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string games = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString();
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(folder + "/games")) {
        std::fprintf(stderr, "game-previews: cannot make %s/games\n", argv[2]);
        return 1;
    }
    // The games play for no player: their records and autosaves go to a folder of their own.
    char data[] = "/tmp/larkspire-previews-XXXXXX";
    if (mkdtemp(data) == nullptr) {
        std::fprintf(stderr, "game-previews: no temporary folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", data, 1);
    clDataFile::SetFolder("Larkspire");
    if (chdir(folder.toLocal8Bit().constData()) != 0) {
        std::fprintf(stderr, "game-previews: cannot enter %s\n", argv[2]);
        return 1;
    }

    kovRecordingPlayWindow window;
    window.width = kWindowWidth;
    window.height = kWindowHeight;
    SetPlayWindowPort(&window);
    gOptions.ResetPlayerFields();
    gOptions.SetPlayerName("Previews");
    gOptions.SetCardSetName("quorvel.cards");
    gOptions.SetCardBacksName("quorvel.cards");
    gOptions.SetCardSymbolsName("quorvel.cards");
    gOptions.ScanCardSets();
    gOptions.animation = false;
    gOptions.dealanimation = false;
    gOptions.autosave = false;
    gOptions.gameListActive = false;
    gDisplay.Initialize();

    if (kovGameInfo::LoadGames(games.c_str(), nullptr) == nullptr) {
        std::printf("game-previews: %s holds no game; no previews\n", argv[1]);
        QDir(data).removeRecursively();
        return 0;
    }
    int written = 0, failed = 0;
    for (uint32_t i = 0; i < gGameInfoCount && i < gGameInfoTable.size(); i++) {
        kovGameInfo& record = gGameInfoTable[i];
        const char* name = record.name.GetString() != nullptr ? record.name.GetString() : "?";
        const char* base = record.base.GetString();
        if (base == nullptr || base[0] == '\0')
            continue;
        gOptions.SetDeal(1);
        auto* game = new kovSolitaireGame(&record);
        gCurrentGame = game;
        bool ok = false;
        try {
            ok = game->Initialize();
        } catch (...) {
            ok = false;
        }
        if (ok) {
            const QString file = folder + "/games/" + QString::fromUtf8(base) + ".png";
            if (Paint().save(file, "PNG"))
                ++written;
            else
                ok = false;
            game->Close();
        }
        if (!ok) {
            std::fprintf(stderr, "game-previews: no preview of %s\n", name);
            ++failed;
        }
        delete game;
        gCurrentGame = nullptr;
        kovAnimation::Clear();
        platform::MainQueue::Discard();
    }
    kovGameInfo::FreeAll();
    QDir(data).removeRecursively();
    std::printf("game-previews: %d previews written, %d games without one\n", written, failed);
    return 0;
}
