// vantor: the operator program of the drilling machine.
#include "ui/main_frame.h"
#include "ui/vantor_program.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The cover and the start-up boxes close before the main window exists; only the main
    // window's confirmed close ends the program.
    application.setQuitOnLastWindowClosed(false);
    std::vector<std::string> args;
    for (const QString& arg : QApplication::arguments().mid(1))
        args.push_back(arg.toStdString());
    const std::optional<vantor::ProgramOptions> options = vantor::ParseProgramOptions(args);
    if (!options) {
        std::fputs("usage: vantor [--card sim|none|hal|plugin:PATH] [FILE.cnc]\n", stderr);
        return 2;
    }
    vantor::VantorProgram program(*options);
    if (!program.Start()) {
        program.Exit();
        return 0;
    }
    QObject::connect(program.Frame(), &vantor::MainFrame::Closed, &application, &QApplication::quit);
    const int code = application.exec();
    program.Exit();
    return code;
}
