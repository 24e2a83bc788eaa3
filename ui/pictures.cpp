// Where the installation's pictures are found.
#include "ui/pictures.h"

#include <QApplication>
#include <QFileInfo>

namespace vantor {

// Tries the pictures folder beside the program first, then the shared data folder one level up,
// and returns the first path that exists.
QString PictureFile(const QString& name)
{
    const QString dir = QApplication::applicationDirPath();
    for (const QString& candidate : {dir + QStringLiteral("/pictures/") + name,
                                     dir + QStringLiteral("/../share/vantor/pictures/") + name}) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace vantor
