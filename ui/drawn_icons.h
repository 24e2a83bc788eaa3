// The small pictures of the window, drawn by the program itself: the drilling lamp, the speed
// override arrows and the application icon.
#pragma once

#include <QIcon>

namespace vantor {

QIcon LampIcon(bool on);               // 188 on, 189 off
QIcon ArrowIcon(bool up);              // 168 up, 169 down
QIcon ToolbarTextIcon(const QString& text, const QSize& size);

} // namespace vantor
