// The simulated machine's panel.
#include "ui/sim_panel.h"

#include "machine/card.h"
#include "config/machine_params.h"
#include "sim/simulated_card.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vantor {

namespace {

// Shows the simulated card's state in labels and feeds the card inputs from buttons and check
// boxes. BuildState stores each value label in values_ under its row text, and Refresh finds it
// again by the same text. BuildDevices connects the controls directly to the card, so an input
// changes at once and the labels follow at the next refresh. The timer runs from showEvent to
// hideEvent, so a hidden panel does not poll the card.
constexpr int kRefreshMs = 100;
// The simulated workshop machine's table, where a plate is laid by the panel.
constexpr SimPlate kPanelPlate{0, 120000, 0, 80000};

QString SwitchText(bool made) { return made ? Q("●") : Q("○"); }

} // namespace

SimPanel::SimPanel(SimulatedCard& card, const MachineParams& params, QWidget* parent)
    : QWidget(parent), card_(card), params_(params)
{
    setObjectName(QStringLiteral("SimPanel"));
    auto* column = new QVBoxLayout(this);
    // Both groups must be built before the search for buttons below, which reaches only those that
    // already exist.
    column->addWidget(BuildState());
    column->addWidget(BuildDevices());
    column->addStretch(1);
    // The machine keys stay with the program view while the operator works this panel.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    // Created stopped; showEvent starts it.
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &SimPanel::Refresh);
}

QWidget* SimPanel::BuildState()
{
    auto* group = new QGroupBox(Q("模拟机床"), this);
    auto* grid = new QGridLayout(group);
    // These texts are also the keys Refresh uses, and for the axes it joins them from X or Y and
    // the rest of the name. Renaming a row means changing both places.
    const char* rows[] = {"X位置", "X速度", "X开关", "Y位置", "Y速度", "Y开关", "钻头高度", "夹钳", "压料", "输出"};
    int row = 0;
    for (const char* name : rows) {
        grid->addWidget(new QLabel(Q(name), group), row, 0);
        auto* value = new QLabel(group);
        value->setObjectName(QStringLiteral("Sim") + Q(name));
        values_[Q(name)] = value;
        grid->addWidget(value, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* SimPanel::BuildDevices()
{
    auto* group = new QGroupBox(Q("操作台"), this);
    auto* grid = new QGridLayout(group);

    auto* start = new QPushButton(Q("启动"), group);
    start->setObjectName(QStringLiteral("SimStart"));
    // Uses pressed and released rather than clicked, so the input stays on for as long as the
    // button is held.
    connect(start, &QPushButton::pressed, this, [this] { card_.Press(InputFunction::StartButton); });
    connect(start, &QPushButton::released, this, [this] {
        // Held long enough for the monitor's filtered reads to see it.
        QTimer::singleShot(150, this, [this] { card_.Release(InputFunction::StartButton); });
    });
    grid->addWidget(start, 0, 0);

    // The inner handler copies the function because it outlives this call; toggle itself is used
    // only within BuildDevices and may capture by reference.
    const auto toggle = [&](const char* text, InputFunction function, int row, int col) {
        auto* box = new QCheckBox(Q(text), group);
        connect(box, &QCheckBox::toggled, this,
                [this, function](bool on) { on ? card_.Press(function) : card_.Release(function); });
        grid->addWidget(box, row, col);
        return box;
    };
    toggle("暂停", InputFunction::PauseButton, 0, 1)->setObjectName(QStringLiteral("SimPause"));
    toggle("急停", InputFunction::EmergencyStop, 1, 0)->setObjectName(QStringLiteral("SimEmergencyStop"));
    toggle("单步", InputFunction::SingleContinuous, 1, 1);
    toggle("点钻", InputFunction::SpotDrill, 2, 0);
    toggle("位置锁定", InputFunction::PositionLock, 2, 1);
    toggle("手动快速", InputFunction::JogSpeed1, 3, 0);
    toggle("手动慢速", InputFunction::JogSpeed3, 3, 1);

    auto* alarmX = new QCheckBox(Q("X驱动报警"), group);
    connect(alarmX, &QCheckBox::toggled, this, [this](bool on) { card_.SetDriveAlarm(kAxisX, on); });
    grid->addWidget(alarmX, 4, 0);
    auto* alarmY = new QCheckBox(Q("Y驱动报警"), group);
    connect(alarmY, &QCheckBox::toggled, this, [this](bool on) { card_.SetDriveAlarm(kAxisY, on); });
    grid->addWidget(alarmY, 4, 1);

    // Ticking lays kPanelPlate on the table; clearing the box passes an empty optional, meaning no
    // plate.
    auto* plate = new QCheckBox(Q("放置板材"), group);
    connect(plate, &QCheckBox::toggled, this,
            [this](bool on) { card_.PlacePlate(on ? std::optional<SimPlate>(kPanelPlate) : std::nullopt); });
    grid->addWidget(plate, 5, 0);
    return group;
}

void SimPanel::Refresh()
{
    const auto axisRows = [this](int axis, const QString& prefix) {
        const std::uint32_t status = card_.GetAxisStatus(axis);
        const double perRev = axis == kAxisX ? params_.XPulsesPerRev : params_.YPulsesPerRev;
        const double lead = axis == kAxisX ? params_.XScrewLead : params_.YScrewLead;
        // Screw lead divided by pulses per revolution: a lead of 10 mm and 10000 pulses give 0.001
        // mm per pulse, so 120000 pulses read 120.00 mm. With 0 pulses per revolution the factor
        // is 0, and position and speed read zero instead of dividing by zero.
        const double mmPerPulse = perRev == 0 ? 0.0 : lead / perRev;
        values_[prefix + Q("位置")]->setText(QString::number(card_.PhysicalPosition(axis) * mmPerPulse, 'f', 2) + " mm");
        values_[prefix + Q("速度")]->setText(QString::number(card_.Velocity(axis) * mmPerPulse, 'f', 1) + " mm/s");
        // Each mask leaves one status bit, and a non-zero result shows the filled circle.
        values_[prefix + Q("开关")]->setText(Q("限位- ") + SwitchText(status & Card::kNegativeLimit) + Q("  限位+ ") +
                                            SwitchText(status & Card::kPositiveLimit) + Q("  原点 ") +
                                            SwitchText(status & Card::kOrigin) + Q("  报警 ") +
                                            SwitchText(status & Card::kDriveAlarm));
    };
    axisRows(kAxisX, QStringLiteral("X"));
    axisRows(kAxisY, QStringLiteral("Y"));
    values_[Q("钻头高度")]->setText(QString::number(card_.DrillHeight(), 'f', 1) + " mm");
    values_[Q("夹钳")]->setText(card_.ClampClosedNow() ? Q("夹紧") : Q("松开"));
    values_[Q("压料")]->setText(card_.HoldDownClosedNow() ? Q("压紧") : Q("松开"));
    // Binary with leading zeros to 16 digits, the lowest bit at the right: a value of 5 reads
    // 0000000000000101.
    values_[Q("输出")]->setText(QString::number(card_.OutputPorts(), 2).rightJustified(16, QLatin1Char('0')));
}

void SimPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Fills the labels at once; otherwise they would stay blank or out of date until the first
    // timeout.
    Refresh();
    timer_->start(kRefreshMs);
}

void SimPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_->stop();
}

} // namespace vantor
