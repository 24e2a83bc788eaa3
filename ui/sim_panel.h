// The simulated machine's panel: what the machine is doing (axes, switches, drill head, clamps,
// plate) and its operator devices (start, pause, emergency stop, selectors, a drive alarm), so
// that every path of the program can be tried without hardware.
#pragma once

#include <QWidget>

#include <map>

class QLabel;
class QTimer;

namespace vantor {

class SimulatedCard;
struct MachineParams;

class SimPanel : public QWidget {
    Q_OBJECT
public:
    SimPanel(SimulatedCard& card, const MachineParams& params, QWidget* parent = nullptr);

    // Refreshes what is shown; a timer calls it while the panel is visible.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildState();
    QWidget* BuildDevices();

    SimulatedCard& card_;
    const MachineParams& params_;
    QTimer* timer_;
    std::map<QString, QLabel*> values_;
};

} // namespace vantor
