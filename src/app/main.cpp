// plotix: plots the columns of a data file named on the command line.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExportArguments.h"
#include "app/ExportRun.h"
#include "app/GraphApp.h"
#include "app/InfoRun.h"
#include "framework/Module.h"
#include "resources/Resources.h"

namespace {

// plotix --export: no window is shown and no display is needed. Qt sees none of the arguments,
// so that none of them can bring a platform back.
int ExportMain(char** argv) {
    std::vector<std::string> commandLine;
    for (char** a = argv; *a; ++a) {
        commandLine.emplace_back(*a);
    }
    TExportRequest request;
    std::string error, caption;
    if (!ParseExportRequest(commandLine, request, error, caption)) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), error.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qtApp(qtArgc, qtArgv);
    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    return RunExport(request);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they need no display.
    switch (StartModeOf(std::vector<std::string>(argv, argv + argc))) {
        case TStartMode::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case TStartMode::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case TStartMode::Export:
            return ExportMain(argv);
        case TStartMode::Info:
            return RunInfo(std::vector<std::string>(argv, argv + argc), stdout, stderr);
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
