/*
 * Paints every picture in code. At construction it makes six stones (black and white for each view
 * size) and one wood tile, and it paints one extra pair for any other side when that side is first
 * asked for. Stones are drawn four times larger with radial gradients and then smooth-scaled down.
 * The wood is computed pixel by pixel from sums of sines plus a hashed grain.
 */
#include "ui/board/StonePictures.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A repeatable hash of a pixel for the fine grain.
double pixelNoise(int x, int y)
{
    // The result lies in -0.5..0.5 and is the same for a pixel on every run.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffff) / 65535.0 - 0.5;
}

} // namespace

StonePictures::StonePictures()
    : wood_(paintWood())
{
    for (int size = 0; size < 3; ++size) {
        black_[static_cast<std::size_t>(size)] = paintStone(false, stoneSide(size));
        white_[static_cast<std::size_t>(size)] = paintStone(true, stoneSide(size));
    }
}

const QImage& StonePictures::stone(bool white, int sizeIndex) const
{
    // An index below 0 gives the Small stone, and an index above 2 gives the Large one.
    const auto index = static_cast<std::size_t>(sizeIndex < 0 ? 0 : sizeIndex > 2 ? 2 : sizeIndex);
    return white ? white_[index] : black_[index];
}

const QImage& StonePictures::stoneOfSide(bool white, int side) const
{
    for (int size = 0; size < 3; ++size)
        if (stoneSide(size) == side)
            return stone(white, size);
    // Only one extra side is kept, so asking for two other sides in turn repaints both stones each
    // time. The members are mutable so that a const caller can fill this cache.
    if (side != otherSide_) {
        otherSide_ = side;
        other_ = {paintStone(false, side), paintStone(true, side)};
    }
    return other_[white ? 1 : 0];
}

QImage StonePictures::paintStone(bool white, int side)
{
    // Painted four times larger and scaled down, for smooth edges.
    const int big = side * 4;
    QImage image(big, big, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(big / 2.0, big / 2.0);
    // The margin of 3% of the side is larger than half of the 2% outline pen, so the outline stays
    // inside the picture.
    const double radius = big / 2.0 - big * 0.03;

    // A soft shadow to the lower right.
    QRadialGradient shadow(centre + QPointF(big * 0.04, big * 0.05), radius * 1.02);
    shadow.setColorAt(0.85, QColor(0, 0, 0, 70));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(big * 0.04, big * 0.05), radius * 1.02, radius * 1.02);

    // The gradient's centre is moved up and to the left of the stone's centre, which puts the
    // light spot there and darkens the lower right edge.
    QRadialGradient body(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.35);
    if (white) {
        body.setColorAt(0.0, QColor(255, 255, 255));
        body.setColorAt(0.55, QColor(238, 237, 232));
        body.setColorAt(1.0, QColor(178, 176, 168));
    } else {
        body.setColorAt(0.0, QColor(105, 105, 110));
        body.setColorAt(0.35, QColor(40, 40, 44));
        body.setColorAt(1.0, QColor(6, 6, 8));
    }
    painter.setBrush(body);
    painter.setPen(QPen(white ? QColor(120, 118, 110) : QColor(0, 0, 0), big * 0.02));
    painter.drawEllipse(centre, radius, radius);
    painter.end();
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage StonePictures::paintWood()
{
    QImage image(kWoodSide, kWoodSide, QImage::Format_RGB32);
    // Every wave has a whole number of periods across the picture, so the
    // picture tiles without a seam.
    const double n = kWoodSide;
    for (int y = 0; y < kWoodSide; ++y) {
        // bend depends only on y and shifts the rings of each row sideways, so the grain waves
        // down the picture.
        const double bend = 0.9 * std::sin(kTwoPi * y / n + 0.7) + 0.35 * std::sin(kTwoPi * 3 * y / n + 2.1)
            + 0.12 * std::sin(kTwoPi * 7 * y / n + 0.3);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWoodSide; ++x) {
            const double u = x / n;
            const double rings = std::sin(kTwoPi * (9 * u + bend));
            const double fine
                = std::sin(kTwoPi * (31 * u + 1.7 * bend + 0.15 * std::sin(kTwoPi * 2 * y / n)));
            // shade stays within -1.05..1.05, so red stays about 209..239, green 166..196 and blue
            // 91..117.
            const double shade = 0.55 * rings + 0.25 * fine + 0.5 * pixelNoise(x, y);
            const auto channel = [shade](double base, double depth) {
                return static_cast<int>(std::lround(std::clamp(base + depth * shade, 0.0, 255.0)));
            };
            // Writing whole QRgb values into the scan line relies on the 32-bit format chosen
            // above.
            line[x] = qRgb(channel(224, 14), channel(181, 14), channel(104, 12));
        }
    }
    return image;
}
