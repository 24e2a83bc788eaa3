// The menu bar, its prompts and the toolbars.
#include "app/menu_table.h"

#include <array>

namespace vantor {

namespace {

using K = MenuEntryKind;
using C = CommandId;

// Holds the menus, prompts and toolbars as constant tables and hands them out as views. Entries
// appear in table order, and a command's identifier is what links its menu entry, its toolbar
// button and its prompt. The tables live as long as the program and their texts are literals, so
// the returned spans and string views stay valid and nobody has to free or copy them.
constexpr MenuEntry kFileMenu[] = {
    {K::Command, "新建\tCtrl+N(&N)", C::FileNew, false},
    {K::Command, "打开...\tCtrl+O(&O)", C::FileOpen, false},
    {K::Command, "打开ProCAM文件...", C::OpenProcam, false},
    {K::Command, "打开钻孔图形(开DXF)...", C::OpenDrillDxf, false},
    {K::Command, "打开切刀图形(DXF)...", C::OpenCutterDxf, false},
    {K::Command, "保存\tCtrl+S(&S)", C::FileSave, false},
    {K::Command, "另存为(&A)...", C::FileSaveAs, false},
    {K::Separator, "", C{}},
    {K::RecentFiles, "最近的文件", C::RecentFile, false},
    {K::Separator, "", C{}},
    {K::Command, "退出(&X)", C::AppExit, false},
};

// The two bars are checkable because their entries show an on or off state, while the diagnosis
// entries just run a command.
constexpr MenuEntry kViewMenu[] = {
    {K::Command, "工具栏(&T)", C::ViewToolbar, true},
    {K::Command, "状态栏(&S)", C::ViewStatusBar, true},
    {K::Separator, "", C{}},
    {K::Command, "I/O诊断", C::IoDiagnostics, false},
    {K::Command, "轴状态诊断", C::AxisDiagnostics, false},
};

// The key after the TAB is text only, as an entry has no field for a key code. The same keys are
// written again in the labels of kMainPanel, so a changed key has to be changed in both tables.
constexpr MenuEntry kOperationMenu[] = {
    {K::Command, "加工预览\tF2", C::Preview, false},
    {K::Command, "自动加工\tF4", C::AutomaticMachining, false},
    {K::Command, "回装卸点\tF5", C::LoadingPoint, false},
    {K::Command, "断点加工\tF6", C::BreakpointMachining, false},
    {K::Command, "加工暂停\tF7", C::Pause, false},
    {K::Command, "手动操作\tF8", C::ManualOperation, false},
    {K::Command, "程序编辑\tF9", C::ProgramEditing, false},
    {K::Separator, "", C{}},
    {K::Command, "光电找零", C::PhotoZero, false},
    {K::Command, "零点参数...", C::ZeroPointParameters, false},
    {K::Command, "零件信息..", C::PartInformation, false},
};

constexpr MenuEntry kOptionsMenu[] = {
    {K::Command, "基本参数...", C::BasicParameters, false},
    {K::Command, "输入点参数...", C::InputParameters, false},
    {K::Command, "输出点参数...", C::OutputParameters, false},
    {K::Command, "X轴参数...", C::XAxisParameters, false},
    {K::Command, "Y轴参数...", C::YAxisParameters, false},
};

constexpr MenuEntry kHelpMenu[] = {
    {K::Command, "帮助主题(&H)", C::HelpTopics, false},
    {K::Separator, "", C{}},
    {K::Command, "关于 Vantor(&A)...", C::About, false},
};

// Entries is a span, which lets menus of different lengths share one array type. The entry arrays
// must be declared above this table.
constexpr MenuDefinition kMenus[] = {
    {"文件(&F)", kFileMenu},
    {"查看(&V)", kViewMenu},
    {"操作(&T)", kOperationMenu},
    {"选项(&O)", kOptionsMenu},
    {"帮助(&H)", kHelpMenu},
};

// Prompts are kept apart from the menu entries, so a command can be looked up without knowing
// which menu or toolbar it came from.
struct Prompt {
    CommandId Command;
    std::string_view Text;
};

// The order has no effect on the lookup as long as each command appears once. With a duplicate,
// the upper row would win.
constexpr Prompt kPrompts[] = {
    {C::FileNew, "创建新文档"},
    {C::FileOpen, "打开现有文档"},
    {C::OpenProcam, "转换ProCAM代码并打开转换后的代码"},
    {C::OpenDrillDxf, "DXF文件转换为加工代码自动加工"},
    {C::OpenCutterDxf, "打开切刀专用图形"},
    {C::FileSave, "保存活动文档"},
    {C::FileSaveAs, "用新名称保存活动文档"},
    {C::RecentFile, "打开此文档"},
    {C::AppExit, "退出应用程序；提示保存文档"},
    {C::ViewToolbar, "显示或隐藏工具栏"},
    {C::ViewStatusBar, "显示或隐藏状态栏"},
    {C::IoDiagnostics, "查看当前I/O信息"},
    {C::Preview, "程序加工预览"},
    {C::AutomaticMachining, "程序开始自动加工"},
    {C::LoadingPoint, "回到装卸板材位置"},
    {C::BreakpointMachining, "程序单步加工"},
    {C::Pause, "程序加工暂停"},
    {C::ManualOperation, "进入手动操纵模式"},
    {C::ProgramEditing, "进入程序编辑模式"},
    {C::PhotoZero, "光电找零"},
    {C::ZeroPointParameters, "设置钻孔加工相关参数"},
    {C::PartInformation, "设置零件信息"},
    {C::BasicParameters, "设置基本参数"},
    {C::InputParameters, "设置输入输出点参数"},
    {C::OutputParameters, "设置输出点意义"},
    {C::XAxisParameters, "设置X轴参数"},
    {C::YAxisParameters, "设置Y轴参数"},
    {C::HelpTopics, "列出帮助主题"},
    {C::About, "显示程序信息、版本号和版权"},
};

// An entry with C{} and an empty label is a separator between groups. The checkable buttons are
// the ones that stay pressed to show a state, such as the selected axis or the clamp.
constexpr ToolbarButton kStandardToolbar[] = {
    {C::FileNew, "新建", false},  {C::FileOpen, "打开", false},    {C::FileSave, "保存", false},   {C{}, "", false},
    {C::EditCut, "剪切", false},  {C::EditCopy, "复制", false},    {C::EditPaste, "粘贴", false},  {C{}, "", false},
    {C::Pan, "平移", false},      {C::Zoom, "缩放", false},        {C::ShowAll, "全图", false},    {C::DrawingOnOff, "图形", true},
    {C::ToolShapes, "刀形", true}, {C{}, "", false},
    {C::SelectX, "X", true}, {C::SelectY, "Y", true}, {C{}, "", false},
    {C::ZeroX, "X0", false},      {C::ZeroY, "Y0", false},         {C::SetX, "X=", false},         {C::SetY, "Y=", false},
    {C::GoWorkZero, "回0", false}, {C{}, "", false},
    {C::DrillMotor, "主轴", true}, {C::Clamp, "夹紧", true}, {C::DryRun, "空运行", true}, {C{}, "", false},
    {C::About, "?", false},
};

// The line break in a label puts the key above the text. The nine buttons run from F1 to F9
// without a gap, so their position matches the key.
constexpr ToolbarButton kMainPanel[] = {
    {C::HelpTopics, "F1\n帮助", false},          {C::Preview, "F2\n加工预览", false},  {C::FileOpen, "F3\n打开程序", false},
    {C::AutomaticMachining, "F4\n自动加工", false}, {C::LoadingPoint, "F5\n回装卸点", false},
    {C::BreakpointMachining, "F6\n断点加工", false}, {C::Pause, "F7\n加工暂停", false},
    {C::ManualOperation, "F8\n手动操作", false}, {C::ProgramEditing, "F9\n程序编辑", false},
};

// Differs from kManualStep only in the second and third buttons, F2 and F3. MoveKind stays on F4
// in both, so switching the form leaves it in place. A change to one of the shared buttons belongs
// in both tables.
constexpr ToolbarButton kManualContinuous[] = {
    {C::HelpTopics, "F1\n帮助", false},     {C::MoveMinus, "F2\n移动 -", false},   {C::MovePlus, "F3\n移动 +", false},
    {C::MoveKind, "F4\n连续/点动", false},  {C::LoadingPoint, "F5\n回装卸点", false}, {C::Homing, "F6\n回机械零", false},
    {C::ZeroWork, "F7\n坐标清零", false},   {C::Increment, "F8\n增量移动", false}, {C::Back, "F9\n返回", false},
};

// F2 and F3 carry the fine moves here in place of the continuous ones.
constexpr ToolbarButton kManualStep[] = {
    {C::HelpTopics, "F1\n帮助", false},     {C::FineMinus, "F2\n点动 -", false},   {C::FinePlus, "F3\n点动 +", false},
    {C::MoveKind, "F4\n连续/点动", false},  {C::LoadingPoint, "F5\n回装卸点", false}, {C::Homing, "F6\n回机械零", false},
    {C::ZeroWork, "F7\n坐标清零", false},   {C::Increment, "F8\n增量移动", false}, {C::Back, "F9\n返回", false},
};

} // namespace

std::span<const MenuDefinition> MainMenus() { return kMenus; }

std::string_view PromptOf(CommandId command)
{
    // A linear search is enough for a table this short. A command without a row, such as Zoom,
    // falls through to the empty view.
    for (const Prompt& prompt : kPrompts)
        if (prompt.Command == command)
            return prompt.Text;
    return {};
}

std::span<const ToolbarButton> StandardToolbar() { return kStandardToolbar; }

std::span<const ToolbarButton> ModeToolbarButtons(ModeToolbar form)
{
    // There is no default label, so a compiler can warn when a new form is added without a case.
    switch (form) {
    case ModeToolbar::ManualContinuous: return kManualContinuous;
    case ModeToolbar::ManualStep: return kManualStep;
    // Leaves the switch for the shared return below, which also serves a value outside the named
    // forms.
    case ModeToolbar::MainPanel: break;
    }
    return kMainPanel;
}

} // namespace vantor
