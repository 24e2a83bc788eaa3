// The status panel's widgets and their layout.
#include "ui/status_panel.h"

#include "app/panel_layout.h"
#include "ui/drawn_icons.h"
#include "ui/qt_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantor {

namespace {

// Turns a control number into the widget's object name, so 1084 gives "Control1084". Style sheets
// and findChild match on that name, so a changed number breaks such lookups.
QString ControlName(int id) { return QStringLiteral("Control%1").arg(id); }

QRect RectOf(const PanelRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

// Qt tries the families in order, so a glyph missing from the first, such as a Chinese character,
// can come from the next. The fixed-width faces keep digits from shifting as a value changes.
QFont ValueFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
                      QStringLiteral("Monospace")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QFont ClockFont()
{
    QFont font;
    font.setFamilies({Q("仿宋_GB2312"), Q("仿宋"), QStringLiteral("FangSong"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(24);
    font.setWeight(QFont::Normal);
    // The hint steers Qt's choice of a substitute when none of the listed families is installed.
    font.setStyleHint(QFont::Serif);
    return font;
}

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusPanel"));
    setMinimumWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    BuildUpperFrame();
    BuildLowerFrame();
    // LayOut must come after both builders, since it dereferences the frames, the buttons and two
    // of the labels they create.
    LayOut();
}

// Creates the label and enters it in labels_, which is what SetText and Text search. The map only
// refers to the label; its Qt parent owns it. Each control may be added once: a second call would
// replace the entry and leave the first label out of reach.
QLabel* StatusPanel::AddValue(PanelControl control, const char* initial)
{
    auto* label = new QLabel(Q(initial), this);
    label->setObjectName(ControlName(static_cast<int>(control)));
    labels_[control] = label;
    return label;
}

void StatusPanel::BuildUpperFrame()
{
    upper_ = new QFrame(this);
    upper_->setObjectName(ControlName(1084));
    upper_->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(upper_);
    column->setContentsMargins(8, 8, 8, 8);

    const auto coordinateGroup = [&](const char* title, PanelControl x, PanelControl y) {
        auto* group = new QGroupBox(Q(title), upper_);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(Q("X坐标"), group), 0, 0);
        grid->addWidget(new QLabel(Q("Y坐标"), group), 1, 0);
        for (const auto& [row, control] : {std::pair{0, x}, std::pair{1, y}}) {
            QLabel* value = AddValue(control, "0.000");
            // AddValue gives each label the panel as parent. This moves it into the group box,
            // whose grid then places it.
            value->setParent(group);
            value->setFont(ValueFont(18, true));
            value->setMinimumHeight(26);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setStyleSheet(QStringLiteral("color: #0a2a80; background: #f4f7ff; border: 1px solid #b8c4e0;"
                                                " padding: 1px 4px;"));
            grid->addWidget(value, row, 1);
        }
        grid->setColumnStretch(1, 1);
        column->addWidget(group);
    };
    coordinateGroup("工件坐标", PanelControl::WorkX, PanelControl::WorkY);
    coordinateGroup("机床坐标", PanelControl::MachineX, PanelControl::MachineY);

    auto* counters = new QGridLayout;
    const struct {
        const char* label;
        PanelControl control;
        const char* initial;
    } rows[] = {{"钻孔", PanelControl::Holes, "0"}, {"加工", PanelControl::Parts, "0"},
                {"计时", PanelControl::TotalTime, "0:00"}};
    int row = 0;
    for (const auto& r : rows) {
        counters->addWidget(new QLabel(Q(r.label), upper_), row, 0);
        QLabel* value = AddValue(r.control, r.initial);
        value->setFont(ValueFont(18, true));
        value->setMinimumHeight(24);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counters->addWidget(value, row, 1);
        ++row;
    }
    counters->setColumnStretch(1, 1);
    // The counters grid has no parent widget until now. Adding it to the column puts its value
    // labels, so far children of the panel, under upper_; the clock row below works the same way.
    column->addLayout(counters);

    auto* clock = new QHBoxLayout;
    // Two labels, so that the milliseconds can be set apart from the hours, minutes and seconds.
    // The stretch after them keeps the two side by side at the left.
    QLabel* elapsed = AddValue(PanelControl::Elapsed, " 00:00:00:  ");
    QLabel* millis = AddValue(PanelControl::ElapsedMs, "000");
    for (QLabel* label : {elapsed, millis}) {
        label->setFont(ClockFont());
        label->setStyleSheet(QStringLiteral("color: #006000;"));
        clock->addWidget(label);
    }
    clock->addStretch(1);
    column->addLayout(clock);

    for (const auto& [control, initial] : {std::pair{PanelControl::LimitX, " 限位+"}, std::pair{PanelControl::LimitY, " 限位-"}}) {
        QLabel* limit = AddValue(control, initial);
        limit->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        // The minimum height keeps the line's place in the column when its text is set to empty.
        limit->setMinimumHeight(20);
        column->addWidget(limit);
    }
    column->addStretch(1);
}

// The controls made here are children of the panel, not of lower_, because LayOut places them in
// panel coordinates; under lower_ they would be shifted by that frame's own position. The frame is
// created first so that it stacks beneath the controls that lie over it.
void StatusPanel::BuildLowerFrame()
{
    lower_ = new QFrame(this);
    lower_->setObjectName(ControlName(1083));
    lower_->setFrameShape(QFrame::StyledPanel);

    speedDown_ = new QToolButton(this);
    speedDown_->setObjectName(ControlName(166));
    speedDown_->setIcon(ArrowIcon(false));
    speedDown_->setIconSize(QSize(16, 24));
    speedDown_->setAutoRaise(true);
    speedUp_ = new QToolButton(this);
    speedUp_->setObjectName(ControlName(167));
    speedUp_->setIcon(ArrowIcon(true));
    speedUp_->setIconSize(QSize(16, 24));
    speedUp_->setAutoRaise(true);
    QLabel* speed = AddValue(PanelControl::SpeedOverride, "F 100%");
    speed->setAlignment(Qt::AlignCenter);
    speed->setFont(ValueFont(16, true));

    stop_ = new QPushButton(Q("停止"), this);
    stop_->setObjectName(ControlName(1013));
    QFont stopFont = stop_->font();
    stopFont.setPixelSize(18);
    stopFont.setBold(true);
    stop_->setFont(stopFont);
    // Without this a click would take the keyboard focus, and the next press of Space would push
    // the button again.
    stop_->setFocusPolicy(Qt::NoFocus);

    lamp_ = new QToolButton(this);
    lamp_->setObjectName(ControlName(1123));
    lamp_->setIcon(LampIcon(false));
    lamp_->setIconSize(QSize(28, 28));
    lamp_->setAutoRaise(true);
    lamp_->setFocusPolicy(Qt::NoFocus);

    clamp_ = new QPushButton(Q("松"), this);
    clamp_->setObjectName(ControlName(1124));
    clamp_->setFocusPolicy(Qt::NoFocus);

    logo_ = new QLabel(this);
    logo_->setObjectName(ControlName(163));

    QLabel* moveMode = AddValue(PanelControl::MoveMode, "点动: 1.00");
    moveMode->setStyleSheet(QStringLiteral("color: #0a2a80;"));

    // The panel carries out no command itself; a click only emits CommandTriggered. The command is
    // captured by value because the connection outlives this function.
    const auto emitOn = [this](QAbstractButton* button, CommandId command) {
        connect(button, &QAbstractButton::clicked, this, [this, command] { emit CommandTriggered(command); });
    };
    emitOn(speedDown_, CommandId::SpeedDown);
    emitOn(speedUp_, CommandId::SpeedUp);
    emitOn(stop_, CommandId::Stop);
    emitOn(lamp_, CommandId::DrillingLamp);
    emitOn(clamp_, CommandId::ClampButton);
}

void StatusPanel::SetText(PanelControl control, const QString& text)
{
    // Uses find, not the index operator, which would insert a null label for a control the panel
    // lacks. Such a control is ignored.
    const auto it = labels_.find(control);
    if (it != labels_.end())
        it->second->setText(text);
}

// An empty result means either an empty label or a control that the panel does not have.
QString StatusPanel::Text(PanelControl control) const
{
    const auto it = labels_.find(control);
    return it == labels_.end() ? QString() : it->second->text();
}

// Changes the picture only. A click on the lamp does not switch it; the icon stays as it is until
// this is called.
void StatusPanel::SetDrillingLamp(bool on) { lamp_->setIcon(LampIcon(on)); }

void StatusPanel::SetClampCaption(const QString& caption) { clamp_->setText(caption); }

void StatusPanel::SetLogo(const QPixmap& logo) { logo_->setPixmap(logo); }

// Places the two frames and the lower controls from one computed layout. The contents of upper_
// are not listed here, since its own column layout moves them when the frame's geometry changes.
void StatusPanel::LayOut()
{
    const PanelLayout l = LayOutPanel(width(), height());
    upper_->setGeometry(RectOf(l.UpperFrame));
    lower_->setGeometry(RectOf(l.LowerFrame));
    logo_->setGeometry(RectOf(l.Logo));
    speedDown_->setGeometry(RectOf(l.SpeedDown));
    speedUp_->setGeometry(RectOf(l.SpeedUp));
    // The index operator relies on BuildLowerFrame having added this entry, as MoveMode below
    // does; for a missing one it would yield a null pointer.
    labels_[PanelControl::SpeedOverride]->setGeometry(RectOf(l.SpeedText));
    stop_->setGeometry(RectOf(l.Stop));
    lamp_->setGeometry(RectOf(l.DrillingLamp));
    clamp_->setGeometry(RectOf(l.Clamp));
    labels_[PanelControl::MoveMode]->setGeometry(RectOf(l.MoveMode));
    update();
}

void StatusPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // By now width() and height() already give the new size, which LayOut reads.
    LayOut();
}

} // namespace vantor
