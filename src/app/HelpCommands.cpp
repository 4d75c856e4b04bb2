// The "&Aide" menu: the help file's contents, the help on using help, and the About box.
#include "app/HelpEngine.h"
#include "app/MDIGraphWindow.h"
#include "framework/Dialog.h"
#include "framework/Module.h"

namespace {
constexpr const char* HelpFile = "plotix.hlp";
}  // namespace

// The four topics all open the help at its contents.
void TMDIGraphWindow::CmHelpIndex() {
    WinHelp(*this, HelpFile, HELP_CONTENTS, 0);
}

void TMDIGraphWindow::CmHelpKeyboard() {
    WinHelp(*this, HelpFile, HELP_CONTENTS, 0);
}

void TMDIGraphWindow::CmHelpCommands() {
    WinHelp(*this, HelpFile, HELP_CONTENTS, 0);
}

void TMDIGraphWindow::CmHelpProcedures() {
    WinHelp(*this, HelpFile, HELP_CONTENTS, 0);
}

void TMDIGraphWindow::CmHelpUsing() {
    WinHelp(*this, HelpFile, HELP_HELPONHELP, 0);
}

void TMDIGraphWindow::CmAbout() {
    GetModule()->ExecDialog(new TDialog(this, "DIALOG_ABOUT"));
}
