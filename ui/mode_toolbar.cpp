// The mode toolbar.
#include "ui/mode_toolbar.h"

#include "app/menu_table.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QToolButton>

namespace vantor {

// Builds the toolbar's buttons from the table of the chosen form and reports them in two ways.
// Ordinary buttons emit CommandTriggered when clicked; the four move commands named here are left
// unconnected, and Held polls whether they are pressed. Load fills actions_, which Down and
// SetMoveButtonsEnabled then search, so a command absent from the current form counts as not held.
bool IsMoveButton(CommandId command)
{
    return command == CommandId::MoveMinus || command == CommandId::MovePlus || command == CommandId::FineMinus ||
           command == CommandId::FinePlus;
}

ModeToolbarWidget::ModeToolbarWidget(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ModeToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    Load(ModeToolbar::MainPanel);
}

void ModeToolbarWidget::Load(ModeToolbar form)
{
    form_ = form;
    clear();
    // clear() only takes the actions off the bar. They are deleted later rather than at once,
    // since Load may be running inside the triggered signal of one of them.
    for (const auto& entry : actions_)
        entry.second->deleteLater();
    actions_.clear();
    for (const ToolbarButton& button : ModeToolbarButtons(form)) {
        // A new action starts enabled, so a disabling by SetMoveButtonsEnabled does not survive a
        // Load.
        auto* action = new QAction(Q(button.Label), this);
        action->setStatusTip(Q(PromptOf(button.Command)));
        action->setToolTip(Q(button.Label).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        addAction(action);
        actions_[button.Command] = action;
        if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(action))) {
            tool->setFixedSize(kButtonWidth + 24, kButtonHeight + 12);
            tool->setObjectName(QStringLiteral("Mode%1").arg(static_cast<int>(button.Command)));
            // Without focus, a click leaves the keyboard with the widget that had it.
            tool->setFocusPolicy(Qt::NoFocus);
            QFont font = tool->font();
            font.setPixelSize(14);
            tool->setFont(font);
        }
        // A move button acts while it is held, through the command-state refresh, not on click.
        if (IsMoveButton(button.Command))
            continue;
        const CommandId command = button.Command;
        connect(action, &QAction::triggered, this, [this, command] { emit CommandTriggered(command); });
    }
}

bool ModeToolbarWidget::Down(CommandId command) const
{
    const auto it = actions_.find(command);
    // A missing or disabled button counts as released even if the mouse is still down on it.
    if (it == actions_.end() || !it->second->isEnabled())
        return false;
    const auto* tool = qobject_cast<const QToolButton*>(widgetForAction(it->second));
    return tool != nullptr && tool->isDown();
}

HeldMoveButtons ModeToolbarWidget::Held() const
{
    // The values are positional and must keep the order of the fields in HeldMoveButtons.
    return {Down(CommandId::MoveMinus), Down(CommandId::MovePlus), Down(CommandId::FineMinus),
            Down(CommandId::FinePlus)};
}

void ModeToolbarWidget::SetMoveButtonsEnabled(bool enabled)
{
    for (const auto& [command, action] : actions_)
        if (IsMoveButton(command) && action->isEnabled() != enabled)
            action->setEnabled(enabled);
}

} // namespace vantor
