// Purposes of the input box.
#include "app/input_box_purpose.h"

namespace vantor {

// Picks the input box's text by mode, with both flags set for the two password modes alone and the
// resource title for a mode without its own case.
InputBoxPurpose InputPurposeOf(std::int32_t mode)
{
    switch (mode) {
    case kModeAdvancedPassword: return {"请输入密码", true, true};
    case kModeLockPassword: return {"请输入参数修改密码", true, true};
    case kModeSetX: return {"请输入当前点的X坐标", false, false};
    case kModeSetY: return {"请输入当前点的Y坐标", false, false};
    case kModeBreakpoint: return {"请输入已经钻孔孔数,将从下一个点开始钻孔", false, false};
    default: return {kInputBoxResourceTitle, false, false};
    }
}

} // namespace vantor
