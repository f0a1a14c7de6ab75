// cardset-gen: draws the program's own card set and pictures with QPainter and writes them into
// the resource folder:
//   cardset-gen cards <file.cards>      the default card set: faces at the five card sizes,
//                                       twelve backs, sixteen pile symbols and the card mask
//   cardset-gen pictures <folder>       the default background, list and toolbar icons, the
//                                       preview placeholders, the victory picture and the
//                                       application icon
// The output depends only on this program and its fonts, so every build makes the same files.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/CardSetWriter.h"

namespace {

// --- colours ------------------------------------------------------------------------------------

const QColor kRed(196, 22, 40);
const QColor kBlack(24, 24, 28);
const QColor kFace(252, 251, 247);
const QColor kEdge(150, 150, 156);
const QColor kGold(214, 170, 62);
const QColor kPanel(250, 238, 204);
const QColor kBlue(36, 74, 150);

enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

bool IsRed(int suit) { return suit == Diamonds || suit == Hearts; }
QColor SuitColour(int suit) { return IsRed(suit) ? kRed : kBlack; }

const char* const kRankText[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};

// --- suit pips: paths in a box from -1 to 1, point up ------------------------------------------------

QPainterPath HeartPath()
{
    QPainterPath p;
    p.moveTo(0, 1.0);
    p.cubicTo(-0.35, 0.62, -1.0, 0.25, -1.0, -0.32);
    p.cubicTo(-1.0, -0.78, -0.62, -1.0, -0.5, -1.0);
    p.cubicTo(-0.2, -1.0, -0.05, -0.8, 0, -0.55);
    p.cubicTo(0.05, -0.8, 0.2, -1.0, 0.5, -1.0);
    p.cubicTo(0.62, -1.0, 1.0, -0.78, 1.0, -0.32);
    p.cubicTo(1.0, 0.25, 0.35, 0.62, 0, 1.0);
    p.closeSubpath();
    return p;
}

QPainterPath DiamondPath()
{
    QPainterPath p;
    p.moveTo(0, -1.0);
    p.quadTo(0.3, -0.45, 0.78, 0);
    p.quadTo(0.3, 0.45, 0, 1.0);
    p.quadTo(-0.3, 0.45, -0.78, 0);
    p.quadTo(-0.3, -0.45, 0, -1.0);
    p.closeSubpath();
    return p;
}

QPainterPath StemPath()
{
    QPainterPath p;
    p.moveTo(-0.08, 0.2);
    p.quadTo(-0.08, 0.75, -0.42, 1.0);
    p.lineTo(0.42, 1.0);
    p.quadTo(0.08, 0.75, 0.08, 0.2);
    p.closeSubpath();
    return p;
}

QPainterPath SpadePath()
{
    QPainterPath p;
    p.moveTo(0, -1.0);
    p.cubicTo(0.3, -0.6, 1.0, -0.22, 1.0, 0.3);
    p.cubicTo(1.0, 0.68, 0.7, 0.82, 0.48, 0.82);
    p.cubicTo(0.25, 0.82, 0.08, 0.66, 0.02, 0.5);
    p.lineTo(-0.02, 0.5);
    p.cubicTo(-0.08, 0.66, -0.25, 0.82, -0.48, 0.82);
    p.cubicTo(-0.7, 0.82, -1.0, 0.68, -1.0, 0.3);
    p.cubicTo(-1.0, -0.22, -0.3, -0.6, 0, -1.0);
    p.closeSubpath();
    return p.united(StemPath());
}

QPainterPath ClubPath()
{
    QPainterPath p;
    const double r = 0.43;
    p.addEllipse(QPointF(0, -0.5), r, r);
    p.addEllipse(QPointF(-0.52, 0.18), r, r);
    p.addEllipse(QPointF(0.52, 0.18), r, r);
    QPainterPath centre;
    centre.addEllipse(QPointF(0, 0.05), 0.25, 0.3);
    return p.united(centre).united(StemPath());
}

QPainterPath SuitPath(int suit)
{
    switch (suit) {
        case Clubs: return ClubPath();
        case Diamonds: return DiamondPath();
        case Hearts: return HeartPath();
        default: return SpadePath();
    }
}

// A pip of the size (its height) centred at the point, turned upside down when asked.
void DrawPip(QPainter& g, int suit, QPointF centre, double size, bool flipped, const QColor& colour)
{
    g.save();
    g.translate(centre);
    if (flipped)
        g.rotate(180);
    g.scale(size / 2.0, size / 2.0);
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawPath(SuitPath(suit));
    g.restore();
}

void DrawPip(QPainter& g, int suit, QPointF centre, double size, bool flipped = false)
{
    DrawPip(g, suit, centre, size, flipped, SuitColour(suit));
}

// --- card outline ----------------------------------------------------------------------------------

double Radius(int w) { return std::max(2.0, w * 0.065); }

QPainterPath CardShape(int w, int h)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(0.5, 0.5, w - 1.0, h - 1.0), Radius(w), Radius(w));
    return p;
}

QImage NewPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void DrawBlankFace(QPainter& g, int w, int h)
{
    g.setPen(QPen(kEdge, 1.0));
    g.setBrush(kFace);
    g.drawPath(CardShape(w, h));
}

// Text centred on a point, in the font.
void DrawCentredText(QPainter& g, const QString& text, QPointF centre, const QFont& font,
                     const QColor& colour)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    g.save();
    g.translate(centre.x() - box.center().x(), centre.y() - box.center().y());
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawPath(path);
    g.restore();
}

QFont IndexFont(double pixelHeight, bool condensed)
{
    QFont font(condensed ? "DejaVu Sans Condensed" : "DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(std::max(6, int(std::lround(pixelHeight))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QFont SerifFont(double pixelHeight)
{
    QFont font("DejaVu Serif");
    font.setBold(true);
    font.setPixelSize(std::max(6, int(std::lround(pixelHeight))));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Rank and pip side by side in the top left corner and, turned, in the bottom right one. In a
// cascade each card covers all but the top fifth of the one below, so the index keeps inside
// that strip at every size: the suit of a covered card can be read as well as its rank.
void DrawIndex(QPainter& g, int w, int h, const QString& rank, int suit, const QColor& colour,
               bool pip = true)
{
    const double top = std::max(2.0, h * 0.035);
    const double gap = std::max(1.5, h * 0.02);
    // The height of the rank's glyphs; the pip is as high.
    const double size = std::min(h * 0.2 - top - gap, h * 0.13);
    // Clear of the border and the rounded corner.
    const double left = std::max(3.0, w * 0.06);

    QPainterPath text;
    text.addText(0, 0, IndexFont(size * 1.4, rank.size() > 1), rank);
    const QRectF box = text.boundingRect();
    const double scale = size / box.height();
    // A two-figure rank is narrowed a little, so that rank and pip share the corner.
    const double narrow = rank.size() > 1 ? 0.85 : 1.0;
    const double rankWidth = box.width() * scale * narrow;
    for (int turn = 0; turn < 2; turn++) {
        g.save();
        if (turn == 1) {
            g.translate(w, h);
            g.rotate(180);
        }
        g.save();
        g.translate(left, top);
        g.scale(scale * narrow, scale);
        g.translate(-box.left(), -box.top());
        g.setPen(Qt::NoPen);
        g.setBrush(colour);
        g.drawPath(text);
        g.restore();
        if (pip)
            DrawPip(g, suit,
                    QPointF(left + rankWidth + std::max(1.0, size * 0.12) + size * 0.5,
                            top + size * 0.5),
                    size, false, colour);
        g.restore();
    }
}

// The pip area of a number card: between the corner indices.
struct PipArea {
    double left, right, top, bottom;
};

// A little below the fifth of the card that a cascade leaves in view, so that no pip or frame
// shows a sliver under the index of a covered card.
PipArea AreaOf(int w, int h) { return PipArea{w * 0.29, w * 0.71, h * 0.215, h * 0.785}; }

// The standard layouts: (column 0 left, 1 middle, 2 right; row as a fraction of the area's
// height). Pips below the middle are turned.
struct Spot {
    int column;
    double row;
};

std::vector<Spot> Layout(int rank)
{
    switch (rank) {
        case 2: return {{1, 0}, {1, 1}};
        case 3: return {{1, 0}, {1, 0.5}, {1, 1}};
        case 4: return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
        case 5: return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
        case 6: return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        case 7: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        case 8: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
        case 9:
            return {{0, 0},       {2, 0},       {0, 1.0 / 3}, {2, 1.0 / 3}, {1, 0.5},
                    {0, 2.0 / 3}, {2, 2.0 / 3}, {0, 1},       {2, 1}};
        case 10:
            return {{0, 0},       {2, 0},       {1, 1.0 / 6}, {0, 1.0 / 3}, {2, 1.0 / 3},
                    {0, 2.0 / 3}, {2, 2.0 / 3}, {1, 5.0 / 6}, {0, 1},       {2, 1}};
        default: return {};
    }
}

void DrawNumberPips(QPainter& g, int w, int h, int rank, int suit)
{
    const PipArea a = AreaOf(w, h);
    const double pip = std::min(w * 0.2, h * 0.125);
    const double inset = pip * 0.5;
    const double xs[3] = {a.left + inset * 0.3, (a.left + a.right) / 2, a.right - inset * 0.3};
    const double top = a.top + inset;
    const double bottom = a.bottom - inset;
    for (const Spot& s : Layout(rank)) {
        const double y = top + (bottom - top) * s.row;
        DrawPip(g, suit, QPointF(xs[s.column], y), pip, s.row > 0.5);
    }
}

// --- court cards ------------------------------------------------------------------------------------

QPainterPath CrownPath()
{
    QPainterPath p;
    p.moveTo(-1.0, 0.6);
    p.lineTo(-1.0, -0.35);
    p.lineTo(-0.5, 0.15);
    p.lineTo(0, -0.7);
    p.lineTo(0.5, 0.15);
    p.lineTo(1.0, -0.35);
    p.lineTo(1.0, 0.6);
    p.closeSubpath();
    for (double x : {-1.0, 0.0, 1.0})
        p.addEllipse(QPointF(x, x == 0 ? -0.82 : -0.47), 0.15, 0.15);
    return p;
}

QPainterPath TiaraPath()
{
    QPainterPath p;
    p.moveTo(-1.0, 0.6);
    p.quadTo(-0.9, -0.1, -0.55, -0.05);
    p.quadTo(-0.3, -0.6, 0, -0.75);
    p.quadTo(0.3, -0.6, 0.55, -0.05);
    p.quadTo(0.9, -0.1, 1.0, 0.6);
    p.closeSubpath();
    p.addEllipse(QPointF(0, -0.95), 0.17, 0.17);
    return p;
}

QPainterPath CapPath()
{
    QPainterPath p;
    p.moveTo(-1.0, 0.6);
    p.quadTo(-0.8, -0.5, 0.1, -0.55);
    p.quadTo(0.8, -0.5, 1.0, 0.6);
    p.closeSubpath();
    // The feather.
    QPainterPath feather;
    feather.moveTo(0.3, -0.45);
    feather.quadTo(1.1, -1.1, 1.25, -0.55);
    feather.quadTo(0.9, -0.55, 0.45, -0.3);
    feather.closeSubpath();
    return p.united(feather);
}

// One half of a court picture: headwear, letter and pip, drawn in the upper half of the panel.
void DrawCourtHalf(QPainter& g, const QRectF& panel, int rank, int suit, bool small)
{
    const QColor colour = SuitColour(suit);
    const double cx = panel.center().x();
    const double half = panel.height() / 2;
    const double top = panel.top();
    // Headwear above the letter.
    QPainterPath hat = rank == 12 ? CrownPath() : rank == 11 ? TiaraPath() : CapPath();
    const double hatWidth = panel.width() * 0.26;
    g.save();
    g.translate(cx, top + half * 0.22);
    g.scale(hatWidth, hatWidth * 0.55);
    g.setPen(QPen(colour.darker(130), 0.08));
    g.setBrush(kGold);
    g.drawPath(hat);
    g.restore();
    // The letter.
    const QString letter = rank == 10 ? "J" : rank == 11 ? "Q" : "K";
    DrawCentredText(g, letter, QPointF(cx, top + half * 0.63), SerifFont(half * 0.62), colour);
    if (!small) {
        // Pips to either side of the letter.
        const double pip = panel.width() * 0.17;
        DrawPip(g, suit, QPointF(panel.left() + pip * 0.85, top + half * 0.62), pip);
        DrawPip(g, suit, QPointF(panel.right() - pip * 0.85, top + half * 0.62), pip);
    }
}

void DrawCourt(QPainter& g, int w, int h, int rank, int suit)
{
    const bool small = w < 80;
    // Below the strip of the corner index (see AreaOf).
    const QRectF panel(w * 0.2, h * 0.215, w * 0.6, h * 0.57);
    const QColor colour = SuitColour(suit);
    // Panel: pale gold with a double frame in the suit's colour.
    g.setPen(QPen(colour, std::max(1.0, w * 0.012)));
    g.setBrush(kPanel);
    g.drawRect(panel);
    if (!small) {
        const QRectF inner = panel.adjusted(w * 0.025, w * 0.025, -w * 0.025, -w * 0.025);
        g.setPen(QPen(kGold, std::max(1.0, w * 0.01)));
        g.setBrush(Qt::NoBrush);
        g.drawRect(inner);
    }
    // Diagonal band across the middle, and the two mirrored halves.
    g.save();
    g.setClipRect(panel);
    g.setPen(QPen(colour.lighter(IsRed(suit) ? 150 : 250), std::max(1.0, w * 0.01)));
    g.drawLine(QPointF(panel.left(), panel.center().y() + h * 0.02),
               QPointF(panel.right(), panel.center().y() - h * 0.02));
    g.restore();
    DrawCourtHalf(g, panel, rank, suit, small);
    g.save();
    g.translate(w, h);
    g.rotate(180);
    DrawCourtHalf(g, panel, rank, suit, small);
    g.restore();
}

// --- jokers, aces ----------------------------------------------------------------------------------

QPainterPath StarPath(int points, double inner)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; i++) {
        const double angle = M_PI * i / points - M_PI / 2;
        const double r = i % 2 == 0 ? 1.0 : inner;
        const QPointF point(r * std::cos(angle), r * std::sin(angle));
        if (i == 0)
            p.moveTo(point);
        else
            p.lineTo(point);
    }
    p.closeSubpath();
    return p;
}

// The jester's hat of the second joker: three drooping points with bells.
QPainterPath JesterPath()
{
    QPainterPath p;
    p.moveTo(-0.8, 0.7);
    p.quadTo(-0.9, -0.1, -1.0, -0.55);
    p.quadTo(-0.5, -0.3, -0.3, 0.05);
    p.quadTo(-0.2, -0.6, 0, -0.95);
    p.quadTo(0.2, -0.6, 0.3, 0.05);
    p.quadTo(0.5, -0.3, 1.0, -0.55);
    p.quadTo(0.9, -0.1, 0.8, 0.7);
    p.closeSubpath();
    for (QPointF bell : {QPointF(-1.0, -0.6), QPointF(0, -1.0), QPointF(1.0, -0.6)})
        p.addEllipse(bell, 0.14, 0.14);
    return p;
}

void DrawJoker(QPainter& g, int w, int h, bool second)
{
    const QColor colour = second ? kBlue : kRed;
    // "JOKER" down the corners, letter under letter.
    const double letter = h * 0.085;
    const QFont font = IndexFont(letter, true);
    const char* word = "JOKER";
    for (int turn = 0; turn < 2; turn++) {
        g.save();
        if (turn == 1) {
            g.translate(w, h);
            g.rotate(180);
        }
        for (int i = 0; i < 5; i++)
            DrawCentredText(g, QString(QChar(word[i])),
                            QPointF(w * 0.1, h * 0.08 + i * letter * 1.02), font, colour);
        g.restore();
    }
    const QPointF centre(w / 2.0, h / 2.0);
    const double r = w * 0.3;
    g.save();
    g.translate(centre);
    if (!second) {
        // A sun: a gold star with a red one inside it.
        g.scale(r, r);
        g.setPen(Qt::NoPen);
        g.setBrush(kGold);
        g.drawPath(StarPath(12, 0.7));
        g.setBrush(kRed);
        g.drawPath(StarPath(5, 0.42).translated(0, 0.02));
    } else {
        // A jester's hat over a blue diamond.
        g.scale(r, r);
        g.setPen(QPen(kBlue.darker(140), 0.05));
        g.setBrush(QColor(60, 110, 200));
        g.drawPath(JesterPath());
        g.setBrush(kGold);
        g.setPen(Qt::NoPen);
        g.drawEllipse(QPointF(0, 0.78), 0.5, 0.16);
    }
    g.restore();
}

void DrawAce(QPainter& g, int w, int h, int suit)
{
    const QPointF centre(w / 2.0, h / 2.0);
    if (suit == Spades && w >= 80) {
        // The ace of spades carries a frame of gold around its pip.
        g.save();
        g.translate(centre);
        g.scale(w * 0.3, w * 0.3);
        g.setPen(Qt::NoPen);
        g.setBrush(kGold);
        g.drawPath(StarPath(16, 0.86));
        g.setBrush(kFace);
        g.drawEllipse(QPointF(0, 0), 0.8, 0.8);
        g.restore();
        DrawPip(g, suit, centre, w * 0.42);
        return;
    }
    DrawPip(g, suit, centre, std::min(w * 0.46, h * 0.32));
}

// --- one face ----------------------------------------------------------------------------------------

QImage DrawFace(int w, int h, int face)
{
    QImage image = NewPicture(w, h);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    DrawBlankFace(g, w, h);
    const bool tiny = w < 60;
    if (face < 52) {
        const int suit = face / 13;
        const int rank = face % 13; // 0 ace .. 12 king
        DrawIndex(g, w, h, kRankText[rank], suit, SuitColour(suit));
        if (tiny) {
            // Too small for pip layouts: one large pip, or the court letter, in the middle.
            if (rank >= 10)
                DrawCentredText(g, kRankText[rank], QPointF(w * 0.56, h * 0.55),
                                SerifFont(h * 0.36), SuitColour(suit));
            else
                DrawPip(g, suit, QPointF(w * 0.56, h * 0.56), w * 0.42);
        } else if (rank == 0) {
            DrawAce(g, w, h, suit);
        } else if (rank >= 10) {
            DrawCourt(g, w, h, rank, suit);
        } else {
            DrawNumberPips(g, w, h, rank + 1, suit);
        }
    } else if (face == 52 || face == 53) {
        DrawJoker(g, w, h, face == 53);
    }
    // Face 54, no card: the plain face.
    g.end();
    return image;
}

// --- backs ----------------------------------------------------------------------------------------

struct BackStyle {
    QColor base;
    QColor ink;
    int pattern;
};

const BackStyle kBacks[12] = {
    {QColor(28, 70, 150), QColor(120, 165, 230), 0},
    {QColor(160, 28, 38), QColor(235, 130, 130), 0},
    {QColor(24, 110, 60), QColor(120, 200, 140), 1},
    {QColor(30, 60, 120), QColor(220, 190, 90), 2},
    {QColor(150, 30, 40), QColor(240, 200, 110), 3},
    {QColor(90, 40, 120), QColor(200, 160, 230), 4},
    {QColor(20, 110, 120), QColor(150, 225, 225), 5},
    {QColor(200, 100, 20), QColor(255, 210, 140), 6},
    {QColor(22, 36, 70), QColor(230, 200, 120), 7},
    {QColor(110, 30, 40), QColor(210, 170, 120), 8},
    {QColor(80, 84, 92), QColor(190, 195, 205), 9},
    {QColor(130, 95, 30), QColor(240, 220, 160), 10},
};

// A small bird in flight, the program's emblem.
QPainterPath LarkPath()
{
    QPainterPath p;
    p.moveTo(-1.0, -0.1);
    p.quadTo(-0.5, -0.6, -0.05, 0.05);
    p.quadTo(0.3, -0.75, 1.0, -0.45);
    p.quadTo(0.45, -0.35, 0.2, 0.25);
    p.quadTo(0.05, 0.45, -0.15, 0.35);
    p.quadTo(-0.4, 0.1, -1.0, -0.1);
    p.closeSubpath();
    return p;
}

void DrawBackPattern(QPainter& g, const QRectF& r, const BackStyle& s, double unit)
{
    g.setPen(QPen(s.ink, std::max(0.8, unit * 0.09)));
    g.setBrush(Qt::NoBrush);
    const double step = unit;
    switch (s.pattern) {
        case 0: // diamond lattice
            for (double x = r.left() - r.height(); x < r.right() + r.height(); x += step) {
                g.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
                g.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
            }
            break;
        case 1: // checks
            g.setPen(Qt::NoPen);
            g.setBrush(s.ink);
            for (int j = 0; r.top() + j * step / 2 < r.bottom(); j++)
                for (int i = 0; r.left() + i * step / 2 < r.right(); i++)
                    if ((i + j) % 2 == 0)
                        g.drawRect(QRectF(r.left() + i * step / 2, r.top() + j * step / 2, step / 2,
                                          step / 2));
            break;
        case 2: // nested frames
            for (int i = 1; i * step * 0.5 < std::min(r.width(), r.height()) / 2; i++)
                g.drawRoundedRect(
                    r.adjusted(i * step * 0.5, i * step * 0.5, -i * step * 0.5, -i * step * 0.5),
                    step * 0.3, step * 0.3);
            break;
        case 3: // dots
            g.setPen(Qt::NoPen);
            g.setBrush(s.ink);
            for (int j = 0; r.top() + j * step * 0.6 < r.bottom() + step; j++)
                for (int i = 0; r.left() + i * step * 0.6 < r.right() + step; i++)
                    g.drawEllipse(QPointF(r.left() + i * step * 0.6 + (j % 2) * step * 0.3,
                                          r.top() + j * step * 0.6),
                                  step * 0.13, step * 0.13);
            break;
        case 4: // waves
            for (double y = r.top(); y < r.bottom() + step; y += step * 0.5) {
                QPainterPath wave;
                wave.moveTo(r.left(), y);
                for (double x = r.left(); x < r.right(); x += step)
                    wave.quadTo(x + step / 2, y - step * 0.3, x + step, y);
                g.drawPath(wave);
            }
            break;
        case 5: // stars
            g.setPen(Qt::NoPen);
            g.setBrush(s.ink);
            for (int j = 0; r.top() + j * step < r.bottom() + step; j++)
                for (int i = 0; r.left() + i * step < r.right() + step; i++)
                    g.drawPolygon(StarPath(5, 0.45).toFillPolygon(
                        QTransform()
                            .translate(r.left() + i * step + (j % 2) * step / 2, r.top() + j * step)
                            .scale(step * 0.28, step * 0.28)));
            break;
        case 6: { // sunburst
            const QPointF c = r.center();
            const double reach = std::hypot(r.width(), r.height());
            g.setPen(Qt::NoPen);
            g.setBrush(s.ink);
            for (int i = 0; i < 24; i += 2) {
                QPainterPath ray;
                ray.moveTo(c);
                ray.lineTo(
                    c + QPointF(reach * std::cos(M_PI * i / 12), reach * std::sin(M_PI * i / 12)));
                ray.lineTo(c + QPointF(reach * std::cos(M_PI * (i + 1) / 12),
                                       reach * std::sin(M_PI * (i + 1) / 12)));
                ray.closeSubpath();
                g.drawPath(ray);
            }
            g.setBrush(s.base);
            g.drawEllipse(c, step * 0.9, step * 0.9);
            break;
        }
        case 7: { // the lark on a starry night
            g.setPen(Qt::NoPen);
            g.setBrush(s.ink);
            std::uint32_t seed = 7;
            for (int i = 0; i < 40; i++) {
                seed = seed * 1103515245u + 12345u;
                const double x = r.left() + (seed >> 8) % 1000 / 1000.0 * r.width();
                seed = seed * 1103515245u + 12345u;
                const double y = r.top() + (seed >> 8) % 1000 / 1000.0 * r.height();
                g.drawEllipse(QPointF(x, y), unit * 0.05, unit * 0.05);
            }
            g.save();
            g.translate(r.center());
            g.scale(r.width() * 0.36, r.width() * 0.36);
            g.drawPath(LarkPath());
            g.restore();
            break;
        }
        case 8: // plaid
            for (int pass = 0; pass < 2; pass++) {
                QColor band = s.ink;
                band.setAlpha(110);
                g.setPen(Qt::NoPen);
                g.setBrush(band);
                for (double v = (pass ? r.top() : r.left()); v < (pass ? r.bottom() : r.right());
                     v += step * 1.2) {
                    if (pass)
                        g.drawRect(QRectF(r.left(), v, r.width(), step * 0.35));
                    else
                        g.drawRect(QRectF(v, r.top(), step * 0.35, r.height()));
                }
            }
            break;
        case 9: { // hexagons
            const double a = step * 0.38;
            for (int j = 0; r.top() + j * a * 1.5 < r.bottom() + a; j++)
                for (int i = 0; r.left() + i * a * 1.732 < r.right() + a; i++) {
                    const QPointF c(r.left() + i * a * 1.732 + (j % 2) * a * 0.866,
                                    r.top() + j * a * 1.5);
                    QPolygonF hex;
                    for (int k = 0; k < 6; k++)
                        hex << c + QPointF(a * std::cos(M_PI / 3 * k + M_PI / 6),
                                           a * std::sin(M_PI / 3 * k + M_PI / 6));
                    g.drawPolygon(hex);
                }
            break;
        }
        default: // crosshatch
            for (double x = r.left() - r.height(); x < r.right() + r.height(); x += step * 0.45) {
                g.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
                g.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
            }
            break;
    }
}

QImage DrawBack(int w, int h, int index)
{
    const BackStyle& s = kBacks[index];
    QImage image = NewPicture(w, h);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    DrawBlankFace(g, w, h);
    const double margin = std::max(2.0, w * 0.06);
    const QRectF inner(margin, margin, w - 2 * margin, h - 2 * margin);
    QPainterPath clip;
    clip.addRoundedRect(inner, Radius(w) * 0.6, Radius(w) * 0.6);
    g.save();
    g.setClipPath(clip);
    g.fillRect(inner, s.base);
    DrawBackPattern(g, inner, s, std::max(6.0, w * 0.16));
    g.restore();
    g.setPen(QPen(s.base.darker(140), std::max(1.0, w * 0.01)));
    g.setBrush(Qt::NoBrush);
    g.drawPath(clip);
    g.end();
    return image;
}

// --- symbols ----------------------------------------------------------------------------------------

QImage DrawSymbol(int w, int h, int index)
{
    QImage image = NewPicture(w, h);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = CardShape(w, h);
    // A light outline over a faint fill, so that a tint at half strength shows it darker.
    g.setPen(QPen(QColor(255, 255, 255, 150), std::max(1.0, w * 0.018)));
    g.setBrush(QColor(255, 255, 255, 40));
    g.drawPath(shape);
    const QColor mark(255, 255, 255, 150);
    const QPointF centre(w / 2.0, h / 2.0);
    const double r = w * 0.28;
    if (index == 0) {
        // No more deals: a circle with a bar through it.
        g.setPen(QPen(mark, std::max(1.5, w * 0.06)));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(centre, r, r);
        g.drawLine(centre + QPointF(-r * 0.7, r * 0.7), centre + QPointF(r * 0.7, -r * 0.7));
    } else if (index == 1) {
        // Deal again: a round arrow.
        const double pen = std::max(1.5, w * 0.06);
        g.setPen(QPen(mark, pen, Qt::SolidLine, Qt::FlatCap));
        g.setBrush(Qt::NoBrush);
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        g.drawArc(box, 100 * 16, 290 * 16);
        const double angle = 100 * M_PI / 180;
        const QPointF tip = centre + QPointF(r * std::cos(angle), -r * std::sin(angle));
        QPainterPath head;
        head.moveTo(tip + QPointF(-pen * 1.6, -pen * 1.4));
        head.lineTo(tip + QPointF(pen * 1.4, 0));
        head.lineTo(tip + QPointF(-pen * 1.6, pen * 1.4));
        head.closeSubpath();
        g.setPen(Qt::NoPen);
        g.setBrush(mark);
        g.drawPath(head);
    } else if (index >= 3) {
        DrawCentredText(g, kRankText[index - 3], centre, IndexFont(h * 0.34, index == 12), mark);
    }
    g.end();
    return image;
}

QImage DrawMask(int w, int h)
{
    QImage image = NewPicture(w, h);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawPath(CardShape(w, h));
    g.end();
    return image;
}

// --- to the writer --------------------------------------------------------------------------------

// Straight-alpha pixels; fully transparent ones take the given colour, so that resampling at a
// custom size draws no dark fringe into the card's edge.
cardset::Pixels ToPixels(const QImage& image, QRgb clear)
{
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    cardset::Pixels out(straight.width(), straight.height());
    for (int y = 0; y < straight.height(); y++) {
        const QRgb* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < straight.width(); x++)
            out.At(x, y) = qAlpha(row[x]) == 0 ? (clear & 0x00FFFFFFu) : row[x];
    }
    return out;
}

const int kSizes[5][2] = {{150, 200}, {120, 160}, {90, 120}, {71, 96}, {53, 72}};

int WriteCards(const char* path)
{
    cardset::PackageWriter package;
    std::string version;
    cardset::PutLE16(version, 1);
    cardset::PutLE16(version, 0);
    package.Add("VERS", version);
    package.Add("DESC", std::string("Quorvel Classic") + '\0');
    package.Add("LEVL", cardset::Number(1000));
    package.Add("TYPE", cardset::Number(1));
    const QRgb edge = kEdge.rgb();
    for (const auto& size : kSizes) {
        std::vector<cardset::Pixels> pictures;
        pictures.push_back(ToPixels(DrawMask(size[0], size[1]), 0));
        for (int face = 0; face < 55; face++)
            pictures.push_back(ToPixels(DrawFace(size[0], size[1], face), edge));
        package.Add("CARD", cardset::GridSetRecord(pictures, 14));
    }
    for (const auto& size : kSizes) {
        std::vector<cardset::Pixels> pictures;
        for (int back = 0; back < 12; back++)
            pictures.push_back(ToPixels(DrawBack(size[0], size[1], back), edge));
        package.Add("BACK", cardset::GridSetRecord(pictures, 14));
    }
    for (const auto& size : kSizes) {
        std::vector<cardset::Pixels> pictures;
        for (int symbol = 0; symbol < 16; symbol++)
            pictures.push_back(ToPixels(DrawSymbol(size[0], size[1], symbol), 0x00FFFFFF));
        package.Add("SYMB", cardset::GridSetRecord(pictures, 14));
    }
    if (!package.Save(path)) {
        std::fprintf(stderr, "cardset-gen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// --- the other pictures -----------------------------------------------------------------------------

// Green felt, repeatable in both directions: smoothed noise over a wrapping grid.
QImage DrawFelt(int size)
{
    std::vector<double> noise(size_t(size) * size);
    std::uint32_t seed = 20261212u;
    for (double& v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = (seed >> 8) / double(1 << 24);
    }
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double sum = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    sum += noise[size_t((y + dy + size) % size) * size + (x + dx + size) % size];
            const double n = sum / 9.0 - 0.5;
            const double grain = noise[size_t(y) * size + x] - 0.5;
            const int g = std::clamp(int(104 + n * 40 + grain * 14), 0, 255);
            const int r = std::clamp(int(22 + n * 12 + grain * 5), 0, 255);
            const int b = std::clamp(int(52 + n * 20 + grain * 7), 0, 255);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    return image;
}

bool Save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cardset-gen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A tile of an icon: a rounded square in the colour with a lighter top.
void IconTile(QPainter& g, int size, const QColor& colour)
{
    const QRectF box(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(115));
    g.setPen(QPen(colour.darker(150), size / 32.0));
    g.setBrush(shade);
    g.drawRoundedRect(box, size * 0.18, size * 0.18);
}

// A little card for icons, turned by the angle around its bottom centre.
void IconCard(QPainter& g, QPointF at, double height, double angle, int face, bool back = false)
{
    const double width = height * 0.72;
    g.save();
    g.translate(at);
    g.rotate(angle);
    const QRectF r(-width / 2, -height, width, height);
    g.setPen(QPen(kEdge.darker(140), std::max(0.6, height / 40)));
    g.setBrush(back ? kBacks[0].base : kFace);
    g.drawRoundedRect(r, height * 0.08, height * 0.08);
    if (!back && face >= 0)
        DrawPip(g, face, r.center(), height * 0.42);
    g.restore();
}

void Glyph(QPainter& g, int size, const QString& text, const QColor& colour, double scale = 0.55)
{
    DrawCentredText(g, text, QPointF(size / 2.0, size / 2.0), IndexFont(size * scale, false),
                    colour);
}

using IconPainter = std::function<void(QPainter&, int)>;

struct Icon {
    const char* name;
    QColor colour;
    IconPainter draw;
};

std::vector<Icon> ListIcons()
{
    const QColor white(255, 255, 255);
    auto cards = [](std::vector<std::pair<double, int>> fan) {
        return [fan](QPainter& g, int s) {
            for (const auto& [angle, suit] : fan)
                IconCard(g, QPointF(s / 2.0, s * 0.8), s * 0.55, angle, suit);
        };
    };
    auto glyph = [white](const char* text, double scale = 0.55) {
        return [text, white, scale](QPainter& g, int s) {
            Glyph(g, s, QString::fromUtf8(text), white, scale);
        };
    };
    auto decks = [](int n) {
        return [n](QPainter& g, int s) {
            for (int i = 0; i < n; i++)
                IconCard(g, QPointF(s * (0.42 + 0.06 * i), s * (0.84 - 0.05 * i)), s * 0.5, 0, -1,
                         i < n - 1);
            DrawCentredText(
                g, QString::number(n),
                QPointF(s * (0.42 + 0.06 * (n - 1)), s * (0.84 - 0.05 * (n - 1)) - s * 0.25),
                IndexFont(s * 0.28, false), kBlack);
        };
    };
    return {
        {"castle", QColor(120, 100, 80), glyph("\u265C", 0.62)},
        {"golf", QColor(60, 140, 70), glyph("\u2691", 0.6)},
        {"blackjack", QColor(30, 30, 36), glyph("21", 0.45)},
        {"addition", QColor(50, 100, 170), glyph("+", 0.75)},
        {"pyramid", QColor(200, 150, 50), glyph("\u25B2", 0.62)},
        {"freecell", QColor(40, 120, 160), glyph("\u25A6", 0.6)},
        {"klondike", QColor(40, 110, 60), cards({{-18, Spades}, {0, Hearts}, {18, Clubs}})},
        {"fan", QColor(150, 60, 120),
         cards({{-30, Hearts}, {-10, Spades}, {10, Diamonds}, {30, Clubs}})},
        {"yukon", QColor(60, 90, 140), glyph("\u2744", 0.6)},
        {"spider", QColor(50, 40, 60), glyph("\u2735", 0.62)},
        {"pelmanism", QColor(100, 70, 150), glyph("?", 0.62)},
        {"matching", QColor(170, 60, 60), cards({{-12, Hearts}, {12, Hearts}})},
        {"gaps", QColor(90, 110, 120), glyph("\u25A3", 0.6)},
        {"canfield", QColor(150, 80, 40), cards({{-8, Diamonds}, {8, Clubs}})},
        {"thieves", QColor(70, 70, 80), glyph("\u2620", 0.6)},
        {"lark1", QColor(70, 120, 190),
         [](QPainter& g, int s) {
             g.save();
             g.translate(s / 2.0, s / 2.0);
             g.scale(s * 0.36, s * 0.36);
             g.setPen(Qt::NoPen);
             g.setBrush(Qt::white);
             g.drawPath(LarkPath());
             g.restore();
         }},
        {"onedeck", QColor(40, 110, 60), decks(1)},
        {"twodeck", QColor(40, 110, 60), decks(2)},
        {"threedeck", QColor(40, 110, 60), decks(3)},
        {"fourdeck", QColor(40, 110, 60), decks(4)},
        {"group", QColor(200, 160, 60), glyph("\u25A4", 0.6)},
        {"allgames", QColor(60, 90, 150),
         cards({{-20, Clubs}, {-7, Diamonds}, {7, Hearts}, {20, Spades}})},
        {"popular", QColor(220, 130, 30), glyph("\u2605", 0.65)},
        {"favorites", QColor(200, 50, 80), glyph("\u2665", 0.65)},
        {"mostplayed", QColor(80, 140, 90), glyph("\u2261", 0.7)},
        {"mostrecent", QColor(90, 100, 160),
         [](QPainter& g, int s) {
             // A clock face.
             const QPointF c(s / 2.0, s / 2.0);
             g.setPen(QPen(Qt::white, s * 0.07));
             g.setBrush(Qt::NoBrush);
             g.drawEllipse(c, s * 0.28, s * 0.28);
             g.setPen(QPen(Qt::white, s * 0.06, Qt::SolidLine, Qt::RoundCap));
             g.drawLine(c, c + QPointF(0, -s * 0.19));
             g.drawLine(c, c + QPointF(s * 0.13, s * 0.06));
         }},
    };
}

std::vector<Icon> ToolbarIcons()
{
    const QColor ink(245, 245, 245);
    auto glyph = [ink](const char* text, double scale = 0.55) {
        return [text, ink, scale](QPainter& g, int s) {
            Glyph(g, s, QString::fromUtf8(text), ink, scale);
        };
    };
    const QColor game(46, 96, 160);
    const QColor app(70, 80, 96);
    return {
        {"quit", QColor(170, 50, 50), glyph("\u2716")},
        {"random", app, glyph("\u2684", 0.7)},
        {"options", app, glyph("\u2699", 0.65)},
        {"scores", QColor(200, 150, 40), glyph("\u2605", 0.65)},
        {"climb", QColor(60, 130, 80), glyph("\u2197", 0.65)},
        {"noclimb", QColor(120, 120, 120), glyph("\u2198", 0.65)},
        {"help", app, glyph("?", 0.65)},
        {"website", app, glyph("@", 0.6)},
        {"close", QColor(170, 50, 50), glyph("\u2715", 0.6)},
        {"undo", game, glyph("\u21B6", 0.7)},
        {"redo", game, glyph("\u21B7", 0.7)},
        {"snapshot", game, glyph("\u25C9", 0.6)},
        {"undosnap", game, glyph("\u21BA", 0.7)},
        {"automove", game, glyph("\u21D2", 0.65)},
        {"new", QColor(60, 130, 80), glyph("+", 0.75)},
        {"next", game, glyph("\u25B6", 0.55)},
        {"restart", game, glyph("\u21BB", 0.7)},
        {"select", game, glyph("#", 0.6)},
        {"stats", game, glyph("\u2261", 0.7)},
        {"rules", game, glyph("\u00A7", 0.6)},
        {"pause", game, glyph("\u275A\u275A", 0.45)},
    };
}

QImage DrawIcon(const Icon& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    IconTile(g, size, icon.colour);
    icon.draw(g, size);
    g.end();
    return image;
}

// A placeholder preview: the felt with three card outlines and a line of text.
QImage DrawPreview(const QString& text, bool fan)
{
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(image.rect(), QBrush(DrawFelt(128)));
    if (fan) {
        const int faces[3] = {0, 26, 39};
        for (int i = 0; i < 3; i++) {
            const QImage card = DrawFace(90, 120, faces[i]);
            g.save();
            g.translate(160, 190);
            g.rotate(-20 + 20 * i);
            g.drawImage(QPointF(-45, -150), card);
            g.restore();
        }
    } else {
        g.setPen(QPen(QColor(255, 255, 255, 140), 2, Qt::DashLine));
        g.setBrush(QColor(255, 255, 255, 30));
        for (int i = 0; i < 3; i++)
            g.drawRoundedRect(QRectF(55 + i * 75, 50, 60, 80), 5, 5);
        DrawCentredText(g, text, QPointF(160, 180), IndexFont(22, false),
                        QColor(255, 255, 255, 200));
    }
    g.end();
    return image;
}

QImage DrawVictory(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.translate(size / 2.0, size / 2.0);
    g.scale(size * 0.46, size * 0.46);
    // A laurel of leaves around a gold star.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(70, 140, 60));
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 7; i++) {
            const double a = M_PI / 2 + side * (0.35 + i * 0.36);
            g.save();
            g.translate(0.82 * std::cos(a), 0.82 * std::sin(a));
            g.rotate(a * 180 / M_PI + 90 * side);
            g.drawEllipse(QPointF(0, 0), 0.1, 0.22);
            g.restore();
        }
    g.setBrush(kGold);
    g.setPen(QPen(kGold.darker(150), 0.04));
    g.drawPolygon(StarPath(5, 0.45).toFillPolygon(QTransform().scale(0.62, 0.62)));
    g.end();
    return image;
}

QImage DrawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF box(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    g.setPen(Qt::NoPen);
    g.setBrush(QBrush(DrawFelt(128)));
    g.drawRoundedRect(box, size * 0.2, size * 0.2);
    const int faces[3] = {39, 26, 0};
    const int cardHeight = int(size * 0.6);
    const int cardWidth = int(cardHeight * 0.75);
    for (int i = 0; i < 3; i++) {
        const QImage card = DrawFace(cardWidth, cardHeight, faces[i]);
        g.save();
        g.translate(size / 2.0, size * 0.86);
        g.rotate(-22 + 22 * i);
        g.drawImage(QPointF(-cardWidth / 2.0, -cardHeight - size * 0.04), card);
        g.restore();
    }
    g.end();
    return image;
}

int WritePictures(const QString& folder)
{
    bool ok = Save(DrawFelt(256), folder + "/quorvel.png");
    for (const Icon& icon : ListIcons())
        ok = Save(DrawIcon(icon, 64), folder + "/icons/" + icon.name + ".png") && ok;
    for (const Icon& icon : ToolbarIcons())
        ok = Save(DrawIcon(icon, 64), folder + "/icons/" + icon.name + ".png") && ok;
    ok = Save(DrawPreview("Preview", true), folder + "/Preview.png") && ok;
    ok = Save(DrawPreview("No preview", false), folder + "/games/_nopreview.png") && ok;
    ok = Save(DrawVictory(64), folder + "/icons/victory.png") && ok;
    ok = Save(DrawAppIcon(256), folder + "/icons/larkspire.png") && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: cardset-gen cards <file.cards> | pictures <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (std::strcmp(argv[1], "cards") == 0)
        return WriteCards(argv[2]);
    if (std::strcmp(argv[1], "pictures") == 0)
        return WritePictures(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "cardset-gen: unknown output %s\n", argv[1]);
    return 2;
}
