// The cover screen.
#include "ui/cover_screen.h"

#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vantor {

// Shows a picture as a frameless modal window in the top left corner until it is clicked or
// kShownMs milliseconds have run out. Both ways end in accept, which ends the exec() in Show and
// lets the caller go on.
CoverScreen::CoverScreen(const QPixmap& picture) : QDialog(nullptr, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("CoverScreen"));
    setFixedSize(kWidth, kHeight);
    move(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("CoverPicture"));
    button->setFlat(true);
    button->setFixedSize(kWidth, kHeight);
    // The picture is stretched to the full size whatever its proportions; without the icon size
    // below, the button would draw it small.
    button->setIcon(picture.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    button->setIconSize(QSize(kWidth, kHeight));
    button->setStyleSheet(QStringLiteral("border: none; padding: 0;"));
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start(kShownMs);
}

void CoverScreen::Show(const QString& picturePath)
{
    const QPixmap picture(picturePath);
    // A missing or unreadable file gives a null pixmap, and start-up goes on with no cover and no
    // wait.
    if (picture.isNull())
        return;
    CoverScreen cover(picture);
    cover.exec();
}

} // namespace vantor
