// The numbers of the operator window's commands and status-panel controls, as menus, toolbars,
// keys and panel buttons name them.
#pragma once

namespace vantor {

enum class CommandId : int {
    // File.
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    RecentFile = 57616,
    AppExit = 57665,
    OpenProcam = 32928,
    OpenDrillDxf = 32857,
    OpenCutterDxf = 32935,
    // View.
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    IoDiagnostics = 32836,
    AxisDiagnostics = 32840,
    // Operation.
    Preview = 32772,
    AutomaticMachining = 32774,
    LoadingPoint = 32775,
    BreakpointMachining = 32776,
    Pause = 32777,
    ManualOperation = 32778,
    ProgramEditing = 32780,
    PhotoZero = 32931,
    ZeroPointParameters = 32805,
    PartInformation = 32933,
    // Options.
    BasicParameters = 32803,
    InputParameters = 32804,
    OutputParameters = 32912,
    XAxisParameters = 32806,
    YAxisParameters = 32807,
    // Help.
    HelpTopics = 57667,
    About = 57664,
    // Standard toolbar.
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    Pan = 32818,
    Zoom = 32819,
    ShowAll = 32820,
    DrawingOnOff = 32923,
    ToolShapes = 32920,
    SelectX = 32821,
    SelectY = 32822,
    ZeroX = 32844,
    ZeroY = 32845,
    SetX = 32873,
    SetY = 32874,
    GoWorkZero = 32926,
    DrillMotor = 32906,
    Clamp = 32907,
    DryRun = 32917,
    // Manual panels.
    MoveMinus = 32781,
    MovePlus = 32782,
    MoveKind = 32783,
    Homing = 32784,
    ZeroWork = 32785,
    Increment = 32786,
    Back = 32787,
    FineMinus = 32788,
    FinePlus = 32789,
    // Status panel buttons.
    Stop = 1013,
    SpeedDown = 166,
    SpeedUp = 167,
    ClampButton = 1124,
    DrillingLamp = 1123,
};

// The status panel's refreshed controls.
enum class PanelControl : int {
    WorkX = 1007,
    WorkY = 1008,
    MachineX = 1009,
    MachineY = 1010,
    Holes = 1012,
    Parts = 1129,
    TotalTime = 1130,
    Elapsed = 1104,
    ElapsedMs = 1125,
    LimitX = 1088,
    LimitY = 1089,
    SpeedOverride = 1091,
    MoveMode = 1092,
};

// The three forms of the mode toolbar.
enum class ModeToolbar : int {
    MainPanel = 130,
    ManualContinuous = 132,
    ManualStep = 134,
};

} // namespace vantor
