// Every worker of the running machine, started and stopped in the operator program's order.
#include "app/workers.h"

#include "machine/machine_context.h"

namespace vantor {

Workers::Workers(MachineContext& machine, ExecutorProgram program)
    : machine_(machine),
      homing_(machine),
      monitor_(machine, homing_),
      executor_(machine, program),
      clock_(machine),
      monitorRunner_([this] { monitor_.Pass(); }),
      executorRunner_([this] { executor_.Pass(); }),
      clockRunner_([this] { clock_.Pass(); })
{
}

void Workers::Start()
{
    machine_.State.MonitorOn.store(true);
    monitorRunner_.Start();
    machine_.State.AutoRun.store(false);
    executorRunner_.Start();
    clockRunner_.Start();
}

void Workers::Stop()
{
    homing_.Stop();
    monitorRunner_.Stop();
    executorRunner_.Stop();
    clockRunner_.Stop();
}

} // namespace vantor
