// The large mode toolbar at the bottom in its three forms: main panel, manual continuous moves,
// manual step moves.
#pragma once

#include "app/command_ids.h"
#include "app/frame_refresh.h"

#include <QToolBar>

#include <map>

namespace vantor {

class ModeToolbarWidget : public QToolBar {
    Q_OBJECT
public:
    explicit ModeToolbarWidget(QWidget* parent = nullptr);

    void Load(ModeToolbar form);
    ModeToolbar Form() const { return form_; }
    // The move buttons the operator holds down with the mouse, where enabled.
    HeldMoveButtons Held() const;
    void SetMoveButtonsEnabled(bool enabled);
    const std::map<CommandId, QAction*>& Actions() const { return actions_; }

    static constexpr int kButtonWidth = 76;
    static constexpr int kButtonHeight = 40;

signals:
    void CommandTriggered(vantor::CommandId command);

private:
    bool Down(CommandId command) const;

    ModeToolbar form_ = ModeToolbar::MainPanel;
    std::map<CommandId, QAction*> actions_;
};

bool IsMoveButton(CommandId command);

} // namespace vantor
