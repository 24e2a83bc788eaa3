// vantor-scribe [FILE]: the program editor that the operator program starts on its program.
#include "platform/data_root.h"
#include "scribe/check_settings.h"
#include "scribe/scribe_window.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: vantor-scribe [FILE.cnc]\n"
                               "       vantor-scribe --help | --version\n";

} // namespace

int main(int argc, char* argv[])
{
    // Answered before any window system is reached, so that they work without a display.
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vantor-scribe %s\n", VANTOR_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (file != nullptr || (argv[i][0] == '-' && argv[i][1] != '\0')) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        file = argv[i];
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor-scribe"));
    // The check loads programs for the machine's own parameters, as the operator program would.
    vantor::scribe::ScribeWindow window(vantor::scribe::ReadCheckSettings(vantor::ResolveDataRoot()));
    if (file != nullptr)
        window.OpenFile(QString::fromLocal8Bit(file));
    window.show();
    return QApplication::exec();
}
