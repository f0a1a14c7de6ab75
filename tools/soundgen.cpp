// soundgen: synthesises the program's sounds as short 16-bit mono wave files:
//   soundgen <resource folder>
// writes quorvel.wav and sounds/{error,warning,shuffle,card,move,undo,select,victory,loss}.wav.
// The noise comes from a fixed generator, so every build writes the same files.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// One generator is passed by reference to each noisy sound, so the state carries over from one to
// the next. Adding, removing or reordering those calls changes the samples of every noisy sound
// made later.
struct Noise {
    std::uint32_t state = 12345;
    double Next()
    {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 gives a
        // value from -1 up to just under 1.
        return (state >> 8) / double(1 << 23) - 1.0;
    }
};

Samples Silence(double seconds) { return Samples(size_t(seconds * kRate), 0.0); }

// A tone with a quick attack and an exponential decay; partials give it a softer colour.
Samples Tone(double frequency, double seconds, double decay, double level = 0.5)
{
    // The length is cut to whole samples: 0.05 s is 1102.5, so 1102.
    Samples out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); i++) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        const double envelope = attack * std::exp(-t * decay);
        const double phase = 2 * kPi * frequency * t;
        // 1.42 is the sum of the partial weights, 1 + 0.3 + 0.12, so the result cannot exceed
        // level.
        out[i] = level * envelope *
                 (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase)) / 1.42;
    }
    return out;
}

// Filtered noise with a sharp attack: a card touching the table.
Samples Click(Noise& noise, double seconds, double decay, double brightness, double level)
{
    Samples out(size_t(seconds * kRate));
    double low = 0;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = double(i) / kRate;
        // A one-pole low-pass filter: low moves by the fraction brightness towards each new noise
        // value. Near 1 the noise passes almost unchanged, near 0 it is dull and quiet. The
        // fraction must stay within 0 to 1 to keep low in the noise's range.
        low += brightness * (noise.Next() - low);
        out[i] = level * low * std::exp(-t * decay) * std::min(1.0, t / 0.0008);
    }
    return out;
}

// Noise swept in brightness: a card sliding over the cloth.
Samples Swish(Noise& noise, double seconds, bool reversed, double level)
{
    Samples out(size_t(seconds * kRate));
    double low = 0;
    for (size_t i = 0; i < out.size(); i++) {
        const double p = double(i) / out.size();
        // Sine squared starts at zero, peaks halfway and falls back towards zero, so no separate
        // attack or decay is needed.
        const double shape = std::sin(kPi * p) * std::sin(kPi * p);
        const double bright = 0.05 + 0.35 * (reversed ? 1 - p : p);
        low += bright * (noise.Next() - low);
        out[i] = level * shape * low;
    }
    return out;
}

// Adds part to into from the time at, in seconds, which must not be negative. The two must be
// different vectors, since into may grow while part is read. Sums may pass 1; WriteWave clamps
// them.
void Mix(Samples& into, const Samples& part, double at)
{
    const size_t start = size_t(at * kRate);
    // Any gap is filled with silence: the second error tone starts at sample 3748, after a first
    // tone of 3528, leaving 220 zeros.
    if (into.size() < start + part.size())
        into.resize(start + part.size(), 0.0);
    for (size_t i = 0; i < part.size(); i++)
        into[start + i] += part[i];
}

bool WriteWave(const std::string& path, const Samples& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // Shifting the bytes out low end first gives the little-endian order of a wave file on any
    // host.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; i++)
            std::fputc(int((v >> (8 * i)) & 0xFF), file);
    };
    auto put16 = [&](std::uint16_t v) {
        std::fputc(v & 0xFF, file);
        std::fputc(v >> 8, file);
    };
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    std::fputs("RIFF", file);
    // The size field counts what follows it: 36 more header bytes, then the samples.
    put32(36 + bytes);
    std::fputs("WAVEfmt ", file);
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    // Bytes per second: two for each mono sample.
    put32(kRate * 2);
    put16(2);
    put16(16);
    std::fputs("data", file);
    put32(bytes);
    // A short fade at both ends keeps the sound from clicking.
    const size_t fade = std::min<size_t>(samples.size() / 4, kRate / 400);
    // The quarter-length cap on fade keeps the two ramps from overlapping. With no samples the
    // loop never runs, so size() - 1 cannot wrap.
    for (size_t i = 0; i < samples.size(); i++) {
        double v = samples[i];
        if (i < fade)
            v *= double(i) / fade;
        if (samples.size() - 1 - i < fade)
            v *= double(samples.size() - 1 - i) / fade;
        // Clamping comes before scaling so that loud mixes flatten at the limit instead of
        // wrapping round in 16 bits.
        const long s = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <resource folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The parent must come first. Results are ignored because the folders may already exist; if
    // one cannot be made, opening a file in it fails later.
    mkdir(folder.c_str(), 0777);
    mkdir((folder + "/sounds").c_str(), 0777);
    Noise noise;

    Samples startup = Silence(0.0);
    const double chord[4] = {523.25, 659.25, 783.99, 1046.5}; // C major, rising
    // Later notes are shorter, 0.9 s down to 0.66 s, so all four end close together, between 0.87
    // and 0.9 s.
    for (int i = 0; i < 4; i++)
        Mix(startup, Tone(chord[i], 0.9 - 0.08 * i, 4.0, 0.28), 0.07 * i);

    Samples error = Tone(220, 0.16, 10, 0.5);
    Mix(error, Tone(185, 0.2, 10, 0.5), 0.17);
    Samples warning = Tone(660, 0.12, 14, 0.4);
    Mix(warning, Tone(660, 0.12, 14, 0.4), 0.15);

    Samples shuffle = Silence(0.0);
    // Clicks of 0.05 s start every 0.03 s, so neighbours overlap; the level cycles through 0.35,
    // 0.37 and 0.39.
    for (int i = 0; i < 14; i++)
        Mix(shuffle, Click(noise, 0.05, 70, 0.5, 0.35 + 0.02 * (i % 3)), 0.03 * i);
    Samples card = Click(noise, 0.07, 60, 0.45, 0.6);
    Samples move = Swish(noise, 0.14, false, 0.7);
    Mix(move, Click(noise, 0.05, 80, 0.4, 0.35), 0.11);
    Samples undo = Swish(noise, 0.14, true, 0.7);
    Samples select = Tone(1320, 0.05, 60, 0.3);

    Samples victory = Silence(0.0);
    const double tune[5] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
    for (int i = 0; i < 5; i++)
        Mix(victory, Tone(tune[i], i == 4 ? 0.8 : 0.3, i == 4 ? 4.0 : 9.0, 0.35), 0.11 * i);
    Samples loss = Silence(0.0);
    const double fall[3] = {392.0, 349.23, 293.66};
    for (int i = 0; i < 3; i++)
        Mix(loss, Tone(fall[i], i == 2 ? 0.6 : 0.25, i == 2 ? 5.0 : 9.0, 0.35), 0.2 * i);

    // The table holds references, so the sample buffers are not copied.
    const struct {
        const char* name;
        const Samples& samples;
    } files[] = {{"quorvel.wav", startup},        {"sounds/error.wav", error},
                 {"sounds/warning.wav", warning}, {"sounds/shuffle.wav", shuffle},
                 {"sounds/card.wav", card},       {"sounds/move.wav", move},
                 {"sounds/undo.wav", undo},       {"sounds/select.wav", select},
                 {"sounds/victory.wav", victory}, {"sounds/loss.wav", loss}};
    for (const auto& f : files)
        if (!WriteWave(folder + "/" + f.name, f.samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s/%s\n", folder.c_str(), f.name);
            return 1;
        }
    return 0;
}
