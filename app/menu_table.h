// The window's menu bar and toolbars as data: texts, commands and status-bar prompts.
#pragma once

#include "app/command_ids.h"

#include <span>
#include <string_view>

namespace vantor {

enum class MenuEntryKind { Command, Separator, RecentFiles };

struct MenuEntry {
    MenuEntryKind Kind = MenuEntryKind::Command;
    std::string_view Text;  // after a TAB, the key that runs it; "&" marks the mnemonic
    CommandId Command{};
    bool Checkable = false;
};

struct MenuDefinition {
    std::string_view Title;
    std::span<const MenuEntry> Entries;
};

std::span<const MenuDefinition> MainMenus();

// The status-bar prompt of a command; empty when it has none.
std::string_view PromptOf(CommandId command);

struct ToolbarButton {
    CommandId Command{};
    std::string_view Label;  // the picture's text; empty for a separator
    bool Checkable = false;
};

std::span<const ToolbarButton> StandardToolbar();
std::span<const ToolbarButton> ModeToolbarButtons(ModeToolbar form);

} // namespace vantor
