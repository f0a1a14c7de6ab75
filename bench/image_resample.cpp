// Resampling a card picture of 1050 x 1200 pixels to the five card sizes with the Lanczos
// filter, as the card-set loader does for a custom size.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <utility>

#include "library/clImage.h"

namespace {

constexpr std::array<std::pair<int, int>, 5> kCardSizes = {
    {{150, 200}, {120, 160}, {90, 120}, {71, 96}, {53, 72}}};

// An opaque picture with detail in both directions, like a card face.
void Paint(clImage& image)
{
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            std::uint8_t* p = image.PixelAddress(x, y);
            p[0] = 255;
            p[1] = static_cast<std::uint8_t>(x * 7 + y);
            p[2] = static_cast<std::uint8_t>((x ^ y) * 3);
            p[3] = static_cast<std::uint8_t>(((x / 30 + y / 40) & 1) ? 230 : 20);
        }
}

void BM_ResampleCardToFiveSizes(benchmark::State& state)
{
    clImage source(1050, 1200);
    Paint(source);
    std::array<clImage, kCardSizes.size()> cards;
    for (size_t i = 0; i < kCardSizes.size(); i++)
        cards[i].CreateImage(kCardSizes[i].first, kCardSizes[i].second);
    for (auto _ : state) {
        for (size_t i = 0; i < kCardSizes.size(); i++)
            cards[i].Resample(&source, kCardSizes[i].first, kCardSizes[i].second, 6);
        benchmark::DoNotOptimize(cards[4].pixels[0]);
    }
}
BENCHMARK(BM_ResampleCardToFiveSizes)->Unit(benchmark::kMillisecond);

void BM_ResampleCardToOneSize(benchmark::State& state)
{
    const auto [w, h] = kCardSizes[static_cast<size_t>(state.range(0))];
    clImage source(1050, 1200);
    Paint(source);
    clImage card(w, h);
    for (auto _ : state) {
        card.Resample(&source, w, h, 6);
        benchmark::DoNotOptimize(card.pixels[0]);
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_ResampleCardToOneSize)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
