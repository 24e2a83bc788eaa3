// Rows and port assignment of the input settings list.
#include "app/input_settings_dialog.h"

#include "machine/io_functions.h"
#include "platform/c_numbers.h"
#include "platform/prompter.h"

#include <bit>

namespace vantor {

// Turns an input function's stored mask into a port number and text for the list, and turns a
// typed port back into a mask. Mask 0x10 has four trailing zero bits, so it reads as port 5, while
// 0 means no port. A typed text passes ReadPortText before AssignInputPort writes it, which leaves
// the other functions' masks alone.
int PortOfMask(std::int32_t mask)
{
    if (mask == 0)
        return 0;
    // The unsigned cast is needed by countr_zero and lets port 32 work, whose bit is the sign bit.
    // With several bits set, the lowest one decides.
    return std::countr_zero(static_cast<std::uint32_t>(mask)) + 1;
}

int InputSettingsRowCount() { return kInputFunctionCount; }

InputSettingsRow InputSettingsRowOf(const MachineParams& params, int function)
{
    // The function number indexes the array unchecked, so it must come from 0 to
    // InputSettingsRowCount() - 1.
    const std::int32_t mask = params.InputMask[static_cast<std::size_t>(function)];
    InputSettingsRow row;
    row.Cells[0] = Format("%d", function + 1);
    row.Cells[1] = std::string(InputFunctionLabel(static_cast<InputFunction>(function)));
    row.Cells[2] = Format("输入%02d", PortOfMask(mask));
    row.Cells[3] = "0";
    row.Cells[4] = Format("0x%08X", static_cast<unsigned>(mask));
    return row;
}

std::string PortBoxCaption(int function)
{
    return "设置\"" + std::string(InputFunctionLabel(static_cast<InputFunction>(function))) + "\"端口值";
}

std::optional<int> ReadPortText(std::string_view text, Prompter& messages)
{
    const std::int32_t port = Atoi(text);
    // Port 0 is accepted because it takes the function off its port.
    if (port < 0 || port > 32) {
        messages.Show(kPortRangeMessage);
        return std::nullopt;
    }
    return port;
}

void AssignInputPort(MachineParams& params, int function, int port)
{
    params.InputMask[static_cast<std::size_t>(function)] = static_cast<std::int32_t>(InputPortMask(port));
}

} // namespace vantor
