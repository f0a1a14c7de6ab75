// cardset-preview: paints a dealt table from a card-set file, through the program's own card-set
// loaders, into a PNG, to look at the cards as a player sees them.
//   cardset-preview <file.cards> <out.png> [card width card height] [background.png]
// A size the file does not hold is resampled, as the program does for a custom card size.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

#include "library/clImage.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovCardSymbols.h"

namespace {

QImage ToQImage(const clImage* image)
{
    if (image == nullptr || image->pixels == nullptr)
        return QImage();
    QImage out(image->width, image->height, QImage::Format_ARGB32);
    for (int y = 0; y < image->height; y++) {
        const std::uint8_t* p = image->PixelAddress(0, y);
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image->width; x++, p += 4)
            row[x] = qRgba(p[1], p[2], p[3], p[0]);
    }
    return out;
}

// Face set, back set and symbol set of the size: an exact match, else the largest set scaled.
template <class Set>
bool LoadAt(Set& set, const char* file, uint32_t count,
            bool (kovCardSetInfo::*sizeOf)(uint32_t, uint32_t&, uint32_t&) const,
            const kovCardSetInfo& info, uint32_t width, uint32_t height)
{
    uint32_t best = 0;
    uint64_t area = 0;
    for (uint32_t i = 0; i < count; i++) {
        uint32_t w = 0, h = 0;
        if (!(info.*sizeOf)(i, w, h))
            break;
        if (w == width && h == height)
            return set.Load(file, int(i));
        if (uint64_t(w) * h > area) {
            area = uint64_t(w) * h;
            best = i;
        }
    }
    return set.Load(file, int(best)) && set.Scale(width, height);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: cardset-preview <file.cards> <out.png> [w h] [background]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const char* file = argv[1];
    const uint32_t w = argc >= 5 ? uint32_t(std::atoi(argv[3])) : 90;
    const uint32_t h = argc >= 5 ? uint32_t(std::atoi(argv[4])) : 120;
    kovCardSetInfo info;
    if (!info.Read(file)) {
        std::fprintf(stderr, "cardset-preview: %s: %s\n", file, info.GetError().c_str());
        return 1;
    }
    kovCardSet faces;
    kovCardBacks backs;
    kovCardSymbols symbols;
    if (!LoadAt(faces, file, info.GetCardCount(), &kovCardSetInfo::GetCardSize, info, w, h) ||
        !LoadAt(backs, file, info.GetBackCount(), &kovCardSetInfo::GetBackSize, info, w, h) ||
        !LoadAt(symbols, file, info.GetSymbolCount(), &kovCardSetInfo::GetSymbolSize, info, w, h)) {
        std::fprintf(stderr, "cardset-preview: %s cannot be loaded\n", file);
        return 1;
    }
    backs.ApplyMask(faces.GetMask());
    symbols.ApplyMask(faces.GetMask());

    const int gap = int(w) / 6;
    const int columns = 9;
    QImage table(columns * int(w + gap) + gap, int(h * 6.3), QImage::Format_ARGB32_Premultiplied);
    QPainter g(&table);
    QImage felt(argc >= 6 ? QString::fromLocal8Bit(argv[5]) : QString());
    if (felt.isNull())
        g.fillRect(table.rect(), QColor(26, 104, 52));
    else
        g.fillRect(table.rect(), QBrush(felt));
    auto place = [&](int column, double row, const QImage& picture, int dy = 0) {
        g.drawImage(QPointF(gap + column * double(w + gap), gap + row * h + dy), picture);
    };
    auto face = [&](int id) { return ToQImage(faces.GetImage(id)); };
    auto back = [&](int i) { return ToQImage(backs.GetBack(uint32_t(i))); };
    // Top row: stock, waste fanned, four foundations (one empty with its marker).
    place(0, 0, back(0));
    place(1, 0, face(38));
    place(1, 0, face(24), int(w) / 5);
    place(1, 0, face(10), 2 * int(w) / 5);
    place(3, 0, ToQImage(symbols.GetSymbol(3)));
    place(4, 0, face(13));
    place(5, 0, face(39 + 1));
    place(6, 0, face(26 + 2));
    place(8, 0, ToQImage(symbols.GetSymbol(0)));
    // Tableau: face-down backs under face-up runs.
    const int runs[7][5] = {{51, -1},           {12, 37, -1},    {25, 11, 36, -1},
                            {50, 23, 9, -1},    {0, 27, 47, -1}, {44, 30, 4, 17, -1},
                            {5, 19, 34, 21, -1}};
    const int step = int(h) / 4;
    for (int pile = 0; pile < 7; pile++) {
        int dy = 0;
        for (int i = 0; i < pile; i++, dy += step / 2)
            place(pile, 1.2, back(0), dy);
        for (int i = 0; runs[pile][i] >= 0; i++, dy += step)
            place(pile, 1.2, face(runs[pile][i]), dy);
    }
    // To the side: the jokers and the no-card face; below: every back and symbol.
    place(7, 1.2, face(52));
    place(8, 1.2, face(53));
    place(7, 2.5, face(54));
    place(8, 2.5, ToQImage(symbols.GetSymbol(1)));
    for (int i = 0; i < 12; i++)
        g.drawImage(QPointF(gap + i * (w * 0.75), gap + 4.0 * h), back(i));
    for (int i = 0; i < 16; i++)
        g.drawImage(QPointF(gap + i * (w * 0.55), gap + 4.9 * h), ToQImage(symbols.GetSymbol(i)));
    g.end();
    if (!table.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cardset-preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
