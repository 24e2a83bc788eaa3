// OK of the parameter dialogs.
#include "app/parameter_dialogs.h"

#include "app/advanced_settings_dialog.h"
#include "app/axis_params_dialog.h"
#include "app/basic_params_dialog.h"
#include "app/parameter_publisher.h"
#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "machine/machine_context.h"
#include "platform/prompter.h"

namespace vantor {

// Carries a confirmed dialog through one path: copy the current settings, lay the form's values
// over them, save to the files, then publish. Starting from a copy keeps the values that the form
// does not hold.
bool AskRestart(Prompter& messages)
{
    return messages.Ask(kRestartQuestion, kRestartCaption, MessageIcon::Error, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

void ConfirmBasicParams(MachineContext& machine, ParameterPublisher& publisher, const DialogForm& form)
{
    MachineParams params = publisher.Params();
    StoreBasicParamsForm(form, params);
    SaveMachineParams(params, publisher.Files());
    publisher.Publish(params, publisher.Advanced());
    // The mode returns to 0 after the new parameters are published.
    machine.State.Mode.store(0);
}

bool ConfirmAxisParams(MachineContext& machine, ParameterPublisher& publisher, const DialogForm& form, int axis)
{
    // Checked before anything is changed, so a refused form leaves the card, the files and the
    // published parameters as they were.
    if (const std::optional<std::string> problem = AxisScaleProblem(form)) {
        machine.Messages.Show(*problem, kDefaultCaption, MessageIcon::Warning);
        return false;
    }
    MachineParams params = publisher.Params();
    StoreAxisParamsForm(form, axis, params);
    // The card gets the new axis values before they are saved and published.
    ConfigureAxisCard(machine.MotionCard, params, axis);
    SaveMachineParams(params, publisher.Files());
    publisher.Publish(params, publisher.Advanced());
    return true;
}

AdvancedSettings AdvancedSettingsForDialog(const ParameterPublisher& publisher)
{
    AdvancedSettings settings = publisher.Advanced();
    LoadAdvancedSettings(settings, publisher.Files());
    return settings;
}

void ConfirmAdvancedSettings(ParameterPublisher& publisher, AdvancedSettings opened,
                             const DialogForm& form)
{
    // The base is the caller's copy from when the dialog opened, not the settings published now.
    StoreAdvancedSettingsForm(form, opened);
    SaveAdvancedSettings(opened, publisher.Files());
    // Publish takes both sets, so the machine parameters are passed on unchanged.
    publisher.Publish(publisher.Params(), opened);
}

} // namespace vantor
