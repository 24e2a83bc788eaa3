// Pictures drawn with QPainter.
#include "ui/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vantor {

// Paints each icon into a pixmap of its own and returns it as a QIcon, so the functions share no
// state and can be called in any order. The pixmap is cleared to transparent first, because a new
// one holds undefined pixels.
QIcon LampIcon(bool on)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 2));
    // Centre (16, 16) and radius 14, with the focal point at (12, 11), which moves the bright spot
    // up and to the left.
    QRadialGradient glow(16, 16, 14, 12, 11);
    glow.setColorAt(0, on ? QColor(255, 200, 200) : QColor(220, 220, 220));
    glow.setColorAt(1, on ? QColor(220, 0, 0) : QColor(110, 110, 110));
    p.setBrush(glow);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    return QIcon(pixmap);
}

QIcon ArrowIcon(bool up)
{
    QPixmap pixmap(16, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 150));
    QPainterPath path;
    if (up) {
        // Both triangles are 14 wide and 15 high: this one spans y 4 to 19, the other 5 to 20.
        path.moveTo(8, 4);
        path.lineTo(15, 19);
        path.lineTo(1, 19);
    } else {
        path.moveTo(1, 5);
        path.lineTo(15, 5);
        path.lineTo(8, 20);
    }
    path.closeSubpath();
    p.drawPath(path);
    return QIcon(pixmap);
}

QIcon ToolbarTextIcon(const QString& text, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font = p.font();
    // Up to two characters take two thirds of the height, longer texts half: at height 24, 16 or
    // 12 pixels.
    font.setPixelSize(text.size() > 2 ? size.height() / 2 : size.height() * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 40, 110));
    p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

} // namespace vantor
