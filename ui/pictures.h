// The installation's pictures: cover, panel logo and application icon.
#pragma once

#include <QString>

namespace vantor {

// The picture's file beside the program, or in the package's data folder; empty when there is
// none, and the window then goes without it.
QString PictureFile(const QString& name);

} // namespace vantor
