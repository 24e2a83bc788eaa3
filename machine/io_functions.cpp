// Labels and texts of the input and output functions, and port masks.
#include "machine/io_functions.h"

#include <array>

namespace vantor {

namespace {

// Gives the display text of an input or output function, and the mask bit of a port number. Both
// tables are indexed by the enumerator's value, so a new function needs its text at the same place
// in the table. A table with too few texts still compiles, and its last entries come back as empty
// strings.
constexpr std::array<std::string_view, kInputFunctionCount> kInputLabels = {
    "同步信号1", "同步信号2", "X正向移动", "X负向移动", "Y正向移动", "Y负向移动", "移动速度1",
    "移动速度3", "启动",      "暂停",      "清零",      "单次/连续", "位置锁定",  "X正限位",
    "X负限位",   "Y正限位",   "Y负限位",   "X原点",     "Y原点",     "回零",      "带料1",
    "带料2",     "未定义",    "精准零点",  "自动",      "急停",      "找零",      "压板紧态",
    "压板松态",  "夹钳紧",    "夹钳松",    "点钻",      "钻头上位",  "减速中位",  "钻头下位",
    "钻头上升",  "钻头下降",
};

constexpr std::array<std::string_view, kOutputFunctionCount> kOutputTexts = {
    "01钻床开",   "02夹钳紧",   "03正在加工", "04正在钻孔", "05正在吹气", "06单次钻孔",
    "07开始钻孔", "08暂停指示", "09带料报警", "10快速下降", "11快速上升", "12慢速下降",
    "13慢速上升", "14钻孔暂停", "15压板压紧", "16无",
};

} // namespace

std::string_view InputFunctionLabel(InputFunction function)
{
    const auto index = static_cast<std::size_t>(function);
    return index < kInputLabels.size() ? kInputLabels[index] : std::string_view{};
}

std::string_view OutputFunctionText(OutputFunction function)
{
    const auto index = static_cast<std::size_t>(function);
    return index < kOutputTexts.size() ? kOutputTexts[index] : std::string_view{};
}

std::uint32_t InputPortMask(int port)
{
    if (port < 1 || port > 32)
        return 0;
    // Port 1 gives 0x1 and port 32 gives 0x80000000. The range check above keeps the shift between
    // 0 and 31, within the width of the word.
    return std::uint32_t{1} << (port - 1);
}

} // namespace vantor
