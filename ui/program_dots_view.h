// A plain stand-in for the program view: every hole of the compiled program as a dot, drilled
// holes in red, and the table's position as a cross. It also takes the machine keys the view
// handles.
#pragma once

#include "app/command_dispatch.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace vantor {

class CMardekDoc;
struct MachineContext;

class ProgramDotsView : public QWidget {
    Q_OBJECT
public:
    ProgramDotsView(MachineContext& machine, CMardekDoc& doc, QWidget* parent = nullptr);

    // Each tick: draws the steps the executor completed and answers a redraw request.
    void Tick();

signals:
    void KeyDown(vantor::ViewKey key);
    void KeyUp(vantor::ViewKey key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct Mapping {
        double minX = 0;
        double minY = 0;
        double scale = 1;
        double offsetX = 0;
        double offsetY = 0;
    };
    void Redraw();
    void DrawStep(QPainter& painter, std::size_t index);
    QPointF ToPixels(double x, double y) const;

    MachineContext& machine_;
    CMardekDoc& doc_;
    QImage image_;
    Mapping mapping_;
    std::optional<QPoint> marker_;
};

std::optional<ViewKey> ViewKeyOf(int qtKey);

} // namespace vantor
