/*
 * Paints the program icon: a rounded wood square, three grid lines each way, and a black and a
 * white stone on two intersections of the middle line. Every size is proportioned to the side, so
 * the 16, 32 and 48 pixel pictures look alike.
 */
#include "ui/common/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace {

QPixmap iconPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    painter.setPen(QPen(QColor(120, 80, 30), s / 16));
    painter.setBrush(QColor(222, 178, 96));
    painter.drawRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), s / 8, s / 8);
    // The line width is kept at one pixel or more; at 16 pixels s / 32 would give only half a
    // pixel.
    painter.setPen(QPen(QColor(40, 30, 10), qMax(1.0, s / 32)));
    for (int k = 1; k <= 3; ++k) {
        painter.drawLine(QPointF(s * k / 4, s * 0.12), QPointF(s * k / 4, s * 0.88));
        painter.drawLine(QPointF(s * 0.12, s * k / 4), QPointF(s * 0.88, s * k / 4));
    }
    // The gradient starts up and to the left of the stone's centre, which gives each stone its
    // light spot.
    auto stone = [&](QPointF centre, QColor light, QColor dark) {
        QRadialGradient gradient(centre - QPointF(s / 14, s / 14), s * 0.28);
        gradient.setColorAt(0, light);
        gradient.setColorAt(1, dark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, s * 0.2, s * 0.2);
    };
    stone(QPointF(s / 4, s / 2), QColor(110, 110, 110), QColor(5, 5, 5));
    stone(QPointF(s * 3 / 4, s / 2), QColor(255, 255, 255), QColor(190, 190, 185));
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    // QIcon picks among these pictures the one that fits the size it is shown at.
    for (int side : {16, 32, 48})
        icon.addPixmap(iconPixmap(side));
    return icon;
}
