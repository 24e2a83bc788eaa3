// vantor-scribe [FILE]: the program editor that the operator program starts on its program.
#include "platform/data_root.h"
#include "scribe/check_settings.h"
#include "scribe/scribe_window.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor-scribe"));
    QApplication::setApplicationVersion(QStringLiteral(VANTOR_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vantor Scribe: the part-program editor of Vantor"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the part program to edit"));
    parser.process(application);

    // The check loads programs for the machine's own parameters, as the operator program would.
    vantor::scribe::ScribeWindow window(vantor::scribe::ReadCheckSettings(vantor::ResolveDataRoot()));
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.OpenFile(files.first());
    window.show();
    return QApplication::exec();
}
