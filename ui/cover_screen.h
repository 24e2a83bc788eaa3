// The cover screen shown during start-up: the installation's picture, 512 x 384 pixels, at the
// top-left corner of the screen, until 4 s have passed or the operator clicks it.
#pragma once

#include <QDialog>

class QTimer;

namespace vantor {

class CoverScreen : public QDialog {
    Q_OBJECT
public:
    // Nothing is shown when the picture cannot be loaded.
    static void Show(const QString& picturePath);

    static constexpr int kWidth = 512;
    static constexpr int kHeight = 384;
    static constexpr int kShownMs = 4000;

private:
    explicit CoverScreen(const QPixmap& picture);
};

} // namespace vantor
