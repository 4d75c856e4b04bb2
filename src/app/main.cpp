// plotix: plots the columns of a data file named on the command line.
#include <QApplication>

#include "GraphApp.h"
#include "Module.h"
#include "Resources.h"

int main(int argc, char** argv) {
    // Taken before Qt removes the options it knows: the arguments are counted as given.
    TApplication::SetCommandLine(argc, argv);
    QApplication qtApp(argc, argv);
    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    TGraphApp app;
    return app.Run();
}
