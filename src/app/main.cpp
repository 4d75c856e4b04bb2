// plotix: plots the columns of a data file named on the command line.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GraphApp.h"
#include "Module.h"
#include "Resources.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they need no display.
    switch (StartModeOf(std::vector<std::string>(argv, argv + argc))) {
        case TStartMode::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case TStartMode::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case TStartMode::Plot:
            break;
    }
    QApplication qtApp(argc, argv);
    // Qt has taken out the options it knows (-style, -platform, ...): what is left is plotix's.
    TApplication::SetCommandLine(argc, argv);
    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    TGraphApp app;
    return app.Run();
}
