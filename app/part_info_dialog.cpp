// Fields of the part information dialog.
#include "app/part_info_dialog.h"

#include "config/counter_values.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "platform/c_numbers.h"

namespace vantor {

namespace {

// Copies the part counters and the limit switch between the machine state and a form keyed by
// control number, and saves the counters once a confirmed form is stored.
constexpr int kTargetControl = 1015;
constexpr int kDoneControl = 1016;

const DialogField kFields[] = {
    {kTargetControl, "需要加工的零件总数", ""},
    {kDoneControl, "已经加工的零件数", ""},
};

const DialogField kChecks[] = {
    {kPartLimitControl, "加工完指定的零件数后停止加工", ""},
    {kClearTimeControl, "加工时间清零", ""},
};

} // namespace

std::span<const DialogField> PartInfoFields() { return kFields; }

std::span<const DialogField> PartInfoChecks() { return kChecks; }

DialogForm LoadPartInfoForm(const MachineContext& machine)
{
    const MachineState& s = machine.State;
    DialogForm form;
    form.Texts[kTargetControl] = IntegerText(static_cast<std::int32_t>(s.PartsTarget.load()));
    form.Texts[kDoneControl] = IntegerText(static_cast<std::int32_t>(s.PartsDone.load()));
    form.Checks[kPartLimitControl] = s.PartLimitOn.load();
    // Starts unticked on each load: the tick asks for one clearing and is not kept in the state.
    form.Checks[kClearTimeControl] = false;
    return form;
}

void ConfirmPartInfo(MachineContext& machine, const DialogForm& form)
{
    MachineState& s = machine.State;
    // A typed "-1" is stored as 4294967295, and the signed cast in LoadPartInfoForm shows it as -1
    // again.
    s.PartsTarget.store(static_cast<std::uint32_t>(Atol(form.Text(kTargetControl))));
    s.PartsDone.store(static_cast<std::uint32_t>(Atol(form.Text(kDoneControl))));
    s.PartLimitOn.store(form.Checked(kPartLimitControl));
    if (form.Checked(kClearTimeControl))
        s.TotalTimeMs.store(0);
    // Comes after the stores so that the values just entered are the ones saved.
    SaveCounters(machine, CountersAll);
}

} // namespace vantor
