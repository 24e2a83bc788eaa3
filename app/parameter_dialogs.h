// What OK does in the basic, axis and advanced settings dialogs: the record edited on a copy,
// written to its file and published to the workers.
#pragma once

#include "app/dialog_texts.h"
#include "config/advanced_settings.h"

namespace vantor {

class ParameterPublisher;
class Prompter;
struct MachineContext;

inline constexpr const char* kRestartQuestion = "如果修改了参数,请重新打开程序,否则加工会出错!";
inline constexpr const char* kRestartCaption = "消息提示";

// The restart question after a parameter dialog; true when the operator answered Yes, and the
// main window is then to be asked to close.
bool AskRestart(Prompter& messages);

// The basic parameter dialog's OK: fields stored, file written, the record in force, mode 0.
void ConfirmBasicParams(MachineContext& machine, ParameterPublisher& publisher, const DialogForm& form);

// The axis dialog's OK: fields stored, the card set up, file written, the record in force. False,
// after telling the operator, when the pulse count or lead cannot scale the axis: the dialog stays
// open and nothing changed.
bool ConfirmAxisParams(MachineContext& machine, ParameterPublisher& publisher, const DialogForm& form, int axis);

// The settings the advanced dialog opens on: those of HighData.ini as it is now.
AdvancedSettings AdvancedSettingsForDialog(const ParameterPublisher& publisher);
// The advanced dialog's OK: `opened` with the form stored over it, written and put in force.
void ConfirmAdvancedSettings(ParameterPublisher& publisher, AdvancedSettings opened,
                             const DialogForm& form);

} // namespace vantor
