// The operations of clImage that combine two images: clipped copies, the compositing blits,
// tiling, nearest-neighbour stretching and the filtered rescale.
#include "library/clImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

struct clImage::BlitArea {
    int sourceX, sourceY; // first source pixel
    int x, y;             // first destination pixel
    int width, height;
};

// Works out which source pixels land where. A source rectangle is cut to the source image and
// a clip to this image, so that no blit reads or writes outside either.
bool clImage::ClipBlit(const clImage* source, int x, int y, const clRect* sourceRect, clRect* clip,
                       BlitArea& area) const
{
    if (source == nullptr || source->pixels == nullptr || pixels == nullptr)
        return false;

    int sx = 0, sy = 0, sw = source->width, sh = source->height;
    if (sourceRect != nullptr) {
        sx = sourceRect->left;
        sy = sourceRect->top;
        sw = sourceRect->right - sourceRect->left;
        sh = sourceRect->bottom - sourceRect->top;
        if (sx < 0) {
            x -= sx;
            sw += sx;
            sx = 0;
        }
        if (sy < 0) {
            y -= sy;
            sh += sy;
            sy = 0;
        }
        sw = std::min(sw, source->width - sx);
        sh = std::min(sh, source->height - sy);
    }
    if (sw < 1 || sh < 1)
        return false;

    int left = 0, top = 0, right = width, bottom = height;
    if (clip != nullptr) {
        if (clip->right > width)
            clip->right = static_cast<std::int16_t>(width);
        if (clip->bottom > height)
            clip->bottom = static_cast<std::int16_t>(height);
        if (clip->left < 0)
            clip->left = 0;
        if (clip->top < 0)
            clip->top = 0;
        left = clip->left;
        top = clip->top;
        right = clip->right;
        bottom = clip->bottom;
    }
    if (left >= right || top >= bottom)
        return false;

    const int l = std::max(x, left), t = std::max(y, top);
    const int r = std::min(x + sw, right), b = std::min(y + sh, bottom);
    if (l >= r || t >= b)
        return false;
    area.sourceX = sx + (l - x);
    area.sourceY = sy + (t - y);
    area.x = l;
    area.y = t;
    area.width = r - l;
    area.height = b - t;
    return true;
}

// Calls op(destination pixel, source pixel) over the clipped area.
template <typename Op>
void clImage::BlitPixels(const clImage* source, int x, int y, const clRect* sourceRect,
                         clRect* clip, Op op)
{
    BlitArea a;
    if (!ClipBlit(source, x, y, sourceRect, clip, a))
        return;
    for (int row = 0; row < a.height; row++) {
        std::uint8_t* d = PixelAddress(a.x, a.y + row);
        const std::uint8_t* s = source->PixelAddress(a.sourceX, a.sourceY + row);
        for (int i = 0; i < a.width; i++, d += 4, s += 4)
            op(d, s);
    }
}

namespace {

// The colour of s over d by s's alpha, with s's colours inverted when asked; d's alpha stays.
template <bool kInvert>
void BlendPixel(std::uint8_t* d, const std::uint8_t* s)
{
    const int alpha = s[0];
    if (alpha == 0)
        return;
    for (int c = 1; c < 4; c++) {
        const int colour = kInvert ? 255 - s[c] : s[c];
        d[c] = alpha == 255
                   ? static_cast<std::uint8_t>(colour)
                   : static_cast<std::uint8_t>((d[c] * (255 - alpha) + colour * alpha) / 255);
    }
}

void CompositePixel(std::uint8_t* d, const std::uint8_t* s)
{
    const int alpha = s[0];
    const int destAlpha = d[0];
    if (destAlpha == 0) {
        std::memcpy(d, s, 4);
        return;
    }
    if (alpha == 0)
        return;
    if (alpha == 255) {
        d[0] = 255;
        std::memcpy(d + 1, s + 1, 3);
        return;
    }
    if (destAlpha == 255) {
        BlendPixel<false>(d, s);
        return;
    }
    const int w = (255 - alpha) * destAlpha / 255;
    d[0] = static_cast<std::uint8_t>(255 - (255 - destAlpha) * (255 - alpha) / 255);
    for (int c = 1; c < 4; c++)
        d[c] = static_cast<std::uint8_t>((d[c] * w + s[c] * alpha) / (w + alpha));
}

} // namespace

void clImage::Draw(const clImage* source, int x, int y, const clRect* sourceRect, clRect* clip)
{
    BlitArea a;
    if (!ClipBlit(source, x, y, sourceRect, clip, a))
        return;
    const size_t length = size_t(a.width) * 4;
    for (int row = 0; row < a.height; row++)
        std::memmove(PixelAddress(a.x, a.y + row), source->PixelAddress(a.sourceX, a.sourceY + row),
                     length);
}

void clImage::DrawBlend(const clImage* source, int x, int y, const clRect* sourceRect, clRect* clip)
{
    BlitPixels(source, x, y, sourceRect, clip, BlendPixel<false>);
}

void clImage::DrawInverse(const clImage* source, int x, int y, const clRect* sourceRect,
                          clRect* clip)
{
    BlitPixels(source, x, y, sourceRect, clip, BlendPixel<true>);
}

void clImage::DrawComposite(const clImage* source, int x, int y, const clRect* sourceRect,
                            clRect* clip)
{
    BlitPixels(source, x, y, sourceRect, clip, CompositePixel);
}

void clImage::Tile(const clImage* source, int tileWidth, int tileHeight)
{
    if (source == nullptr || source->pixels == nullptr || tileWidth < 1 || tileWidth > width ||
        tileHeight < 1 || tileHeight > height || source->width < 1 || source->height < 1)
        return;
    if (source->width == tileWidth && source->height == tileHeight) {
        Draw(source, 0, 0);
        return;
    }
    for (int j = 0; j <= (tileHeight - 1) / source->height; j++)
        for (int i = 0; i <= (tileWidth - 1) / source->width; i++)
            Draw(source, i * source->width, j * source->height);
}

namespace {

// Source index for each destination index of a nearest-neighbour stretch from n to m pixels:
// destination 0 takes source 0, destination i takes the smallest j with (j + 1) m >= (i - 1) n.
std::vector<int> StretchMap(int n, int m)
{
    std::vector<int> map(static_cast<size_t>(m), 0);
    for (int i = 1; i < m; i++) {
        const std::int64_t t = i - 1;
        // smallest j >= 0 with (j + 1) * m >= t * n
        std::int64_t j = (t * n + m - 1) / m - 1;
        map[static_cast<size_t>(i)] = static_cast<int>(std::clamp<std::int64_t>(j, 0, n - 1));
    }
    return map;
}

} // namespace

void clImage::Stretch(const clImage* source, int toWidth, int toHeight)
{
    if (source == nullptr || source->pixels == nullptr || pixels == nullptr || toWidth < 1 ||
        toWidth > width || toHeight < 1 || toHeight > height || source->width < 1 ||
        source->height < 1)
        return;
    if (source->width == toWidth && source->height == toHeight) {
        Draw(source, 0, 0);
        return;
    }
    const std::vector<int> columns = StretchMap(source->width, toWidth);
    const std::vector<int> rows = StretchMap(source->height, toHeight);
    for (int y = 0; y < toHeight; y++) {
        const std::uint8_t* s = source->PixelAddress(0, rows[static_cast<size_t>(y)]);
        std::uint8_t* d = PixelAddress(0, y);
        if (source->width == toWidth) {
            std::memmove(d, s, size_t(toWidth) * 4);
            continue;
        }
        for (int x = 0; x < toWidth; x++)
            std::memcpy(d + 4 * x, s + 4 * columns[static_cast<size_t>(x)], 4);
    }
}

// --- the filtered rescale ------------------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; }

double Kernel(int filter, double x)
{
    const double a = std::fabs(x);
    switch (filter) {
        case 1: // box
            return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0;
        case 2: // triangle
            return a < 1.0 ? 1.0 - a : 0.0;
        case 3: // quadratic
            if (a < 0.5)
                return 0.75 - x * x;
            if (a < 1.5)
                return 0.5 * (a - 1.5) * (a - 1.5);
            return 0.0;
        case 4: // cubic B-spline
            if (a < 1.0)
                return a * a * a / 2.0 - x * x + 2.0 / 3.0;
            if (a < 2.0)
                return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
            return 0.0;
        case 5: // Hermite
            return a < 1.0 ? (2.0 * a - 3.0) * x * x + 1.0 : 0.0;
        case 7: // Mitchell-Netravali, B = C = 1/3
            if (a < 1.0)
                return (7.0 * a * a * a - 12.0 * x * x + 16.0 / 3.0) / 6.0;
            if (a < 2.0)
                return (-7.0 / 3.0 * a * a * a + 12.0 * x * x - 20.0 * a + 32.0 / 3.0) / 6.0;
            return 0.0;
        default: // Lanczos-3
            return a < 3.0 ? Sinc(kPi * x) * Sinc(kPi * x / 3.0) : 0.0;
    }
}

double Radius(int filter)
{
    switch (filter) {
        case 1: return 0.5;
        case 2: return 1.0;
        case 3: return 1.5;
        case 4: return 2.0;
        case 5: return 1.0;
        case 7: return 2.0;
        default: return 3.0;
    }
}

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// The contributors of each destination index: source indexes with fixed-point weights.
struct Contributors {
    std::vector<int> start; // first entry of each destination index in index/weight
    std::vector<int> index;
    std::vector<int> weight;
};

// Weights are normalised so that they sum to exactly one in fixed point: a flat area stays flat
// and an opaque picture stays opaque. Indexes beyond the edge are mirrored back into the source
// and then held inside it, however wide the kernel is.
Contributors MakeContributors(int sourceSize, int destSize, int filter)
{
    Contributors c;
    c.start.reserve(static_cast<size_t>(destSize) + 1);
    const double scale = double(destSize) / double(sourceSize);
    const double radius = Radius(filter);
    const double f = scale < 1.0 ? 1.0 / scale : 1.0;
    const double width = radius * f;
    std::vector<double> raw;
    std::vector<int> at;
    for (int i = 0; i < destSize; i++) {
        c.start.push_back(static_cast<int>(c.index.size()));
        const double centre = i / scale;
        const int first = static_cast<int>(std::ceil(centre - width));
        const int last = static_cast<int>(std::floor(centre + width));
        raw.clear();
        at.clear();
        double total = 0.0;
        for (int j = first; j <= last; j++) {
            const double w =
                scale < 1.0 ? Kernel(filter, (centre - j) / f) / f : Kernel(filter, centre - j);
            if (w == 0.0)
                continue;
            int k = j < 0 ? -j : (j >= sourceSize ? 2 * sourceSize - 1 - j : j);
            k = std::clamp(k, 0, sourceSize - 1);
            raw.push_back(w);
            at.push_back(k);
            total += w;
        }
        if (raw.empty() || std::fabs(total) < 1e-9) {
            c.index.push_back(std::clamp(static_cast<int>(std::lround(centre)), 0, sourceSize - 1));
            c.weight.push_back(kWeightOne);
            continue;
        }
        int sum = 0;
        size_t largest = 0;
        const size_t begin = c.weight.size();
        for (size_t n = 0; n < raw.size(); n++) {
            const int w = static_cast<int>(std::lround(raw[n] / total * kWeightOne));
            c.index.push_back(at[n]);
            c.weight.push_back(w);
            sum += w;
            if (std::abs(w) > std::abs(c.weight[begin + largest]))
                largest = n;
        }
        c.weight[begin + largest] += kWeightOne - sum;
    }
    c.start.push_back(static_cast<int>(c.index.size()));
    return c;
}

// A card set scales every picture of one size to the same new size: the weights of the last
// scaling of each direction are kept per thread and used again while the sizes stay the same.
struct ContributorCache {
    int sourceSize = -1;
    int destSize = -1;
    int filter = -1;
    Contributors contributors;
};

const Contributors& CachedContributors(ContributorCache& cache, int sourceSize, int destSize,
                                       int filter)
{
    if (cache.sourceSize != sourceSize || cache.destSize != destSize || cache.filter != filter) {
        cache.sourceSize = -1; // not valid should the weights fail to be made
        cache.contributors = MakeContributors(sourceSize, destSize, filter);
        cache.sourceSize = sourceSize;
        cache.destSize = destSize;
        cache.filter = filter;
    }
    return cache.contributors;
}

std::uint8_t ToByte(int sum)
{
    const int v = (sum + kWeightOne / 2) >> kWeightBits;
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// One pass along rows (step 4 between neighbours) or columns (step rowBytes).
void ResamplePass(const std::uint8_t* source, std::ptrdiff_t sourceStep, std::ptrdiff_t sourceLine,
                  std::uint8_t* dest, std::ptrdiff_t destStep, std::ptrdiff_t destLine, int lines,
                  const Contributors& c)
{
    const int count = static_cast<int>(c.start.size()) - 1;
    for (int line = 0; line < lines; line++) {
        const std::uint8_t* s = source + line * sourceLine;
        std::uint8_t* d = dest + line * destLine;
        for (int i = 0; i < count; i++, d += destStep) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int n = c.start[static_cast<size_t>(i)]; n < c.start[static_cast<size_t>(i) + 1];
                 n++) {
                const std::uint8_t* p = s + c.index[static_cast<size_t>(n)] * sourceStep;
                const int w = c.weight[static_cast<size_t>(n)];
                a += p[0] * w;
                r += p[1] * w;
                g += p[2] * w;
                b += p[3] * w;
            }
            d[0] = ToByte(a);
            d[1] = ToByte(r);
            d[2] = ToByte(g);
            d[3] = ToByte(b);
        }
    }
}

} // namespace

void clImage::Resample(const clImage* source, int toWidth, int toHeight, int filter)
{
    if (source == nullptr || source->pixels == nullptr || pixels == nullptr || toWidth < 2 ||
        toWidth > width || toHeight < 2 || toHeight > height || source->width < 1 ||
        source->height < 1)
        return;
    if (filter < 1 || filter > 7)
        filter = 6;

    // Horizontal pass into a temporary image of the new width and the source's height, then the
    // vertical pass into this image. A temporary that cannot be had is reported to the caller,
    // with this image left alone.
    clImage temporary;
    if (!temporary.CreateImage(toWidth, source->height))
        throw "clImage::CreateImage";
    thread_local ContributorCache columnCache;
    thread_local ContributorCache rowCache;
    const Contributors& columns = CachedContributors(columnCache, source->width, toWidth, filter);
    ResamplePass(source->pixels, 4, source->rowBytes, temporary.pixels, 4, temporary.rowBytes,
                 source->height, columns);
    const Contributors& rows = CachedContributors(rowCache, source->height, toHeight, filter);
    ResamplePass(temporary.pixels, temporary.rowBytes, 4, pixels, rowBytes, 4, toWidth, rows);
}
