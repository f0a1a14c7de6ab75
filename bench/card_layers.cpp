// Frames per second of the card table: 160 card sprites moving across a 1920 x 1080 table,
// the timeline advanced and the whole frame painted offscreen for every frame.
#include "library/clImage.h"
#include "platform/Layer.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "table/kovAnimation.h"
#include "table/kovCardLayer.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// The frame buffer, the table layer and the ranges of the card positions are built from these
// sizes, so changing one keeps them in step.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCards = 160;
constexpr int kCardWidth = 90;
constexpr int kCardHeight = 120;
// The fake clock moves on by this much per painted frame, however long the painting took, so a
// move of 0.5 s spans about 120 frames on a fast or a slow machine.
constexpr double kFrame = 1.0 / 240.0;
constexpr double kMoveTime = 0.5;

std::unique_ptr<clImage> Picture(int w, int h, std::uint32_t colour)
{
    auto image = std::make_unique<clImage>(w, h);
    image->Fill(colour);
    image->SetAlpha(255);
    return image;
}

void BM_MovingCards(benchmark::State& state)
{
    platform::FakeMediaClock clock(100.0);
    // Declared after the clock it points the program at, so it is destroyed before that clock.
    platform::ScopedMediaClock useClock(clock);

    std::unique_ptr<clImage> field = Picture(kWidth, kHeight, 0x106020);
    platform::Layer table;
    table.SetFrame(0, 0, kWidth, kHeight);
    table.SetContentsGravity(platform::Layer::Gravity::ResizeAspectFill);
    table.SetContents(platform::ShareImage(field->GetCGImage()));
    gTableLayer = &table;
    kovAnimation::Clear();

    std::vector<std::unique_ptr<clImage>> faces;
    // Sized once and not grown afterwards, so the layers keep their addresses while animations run
    // on them.
    std::vector<kovCardLayer> cards(kCards);
    for (int i = 0; i < kCards; ++i) {
        // The last card, i = 159, adds 0x9F to each channel and gets 0xBFCFDF: no channel carries
        // into the next.
        faces.push_back(Picture(kCardWidth, kCardHeight, 0x203040u + std::uint32_t(i) * 0x010101u));
        cards[std::size_t(i)].SetImage(faces.back().get());
        cards[std::size_t(i)].Place((i * 97) % (kWidth - kCardWidth),
                                    (i * 61) % (kHeight - kCardHeight), false);
    }

    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    unsigned step = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        clock.Advance(kFrame);
        // Nothing moves on the first pass, so it starts the first move at once.
        if (!kovAnimation::IsAnimating()) {
            // Every card sets off together to a new place across the table.
            ++step;
            kovAnimation::BeginGroup();
            for (int i = 0; i < kCards; ++i) {
                kovCardLayer& card = cards[std::size_t(i)];
                // The remainder keeps the whole card on the table: x stays under 1920 - 90 = 1830.
                // At step 1 card 10 gets (2110 + 431) % 1830 = 711.
                int x = int((unsigned(i) * 211u + step * 431u) % unsigned(kWidth - kCardWidth));
                int y = int((unsigned(i) * 113u + step * 257u) % unsigned(kHeight - kCardHeight));
                card.Animate(card.x, card.y, x, y, kMoveTime);
            }
            kovAnimation::EndGroup();
        }
        // Finished animations are completed and the queued work is run before the painting, so the
        // frame shows their results.
        table.CompleteAnimationsInTree(clock.Now());
        platform::MainQueue::Drain();
        {
            // The inner block ends the painter before the pixels are read below.
            QPainter painter(&frame);
            platform::LayerRenderer::Render(painter, table, clock.Now());
        }
        benchmark::DoNotOptimize(frame.constBits());
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["sprites"] = kCards;

    kovAnimation::Clear();
    cards.clear();
    // The layer is a local of this function, so the global must not keep its address after the
    // return.
    gTableLayer = nullptr;
    platform::MainQueue::Discard();
}

} // namespace

BENCHMARK(BM_MovingCards)->Unit(benchmark::kMillisecond)->UseRealTime();
