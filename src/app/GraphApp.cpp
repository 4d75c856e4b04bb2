#include "app/GraphApp.h"

#include "app/MDIGraphWindow.h"
#include "framework/Frame.h"
#include "resources/commands/GraphCommandIds.h"

TGraphApp::~TGraphApp() {
    SetMainWindow(nullptr);
}

void TGraphApp::InitInstance() {
    TApplication::InitInstance();
    if (!StartupEnded()) {
        GetMainWindow()->SetAccelerators("HELPACCEL");
        GetMainWindow()->SetAccelerators("FILEACCEL");
    }
}

void TGraphApp::InitMainWindow() {
    auto* client = new TMDIGraphWindow(OpenFiles);
    auto* frame = new TDecoratedMDIFrame("", "MENU_GRAPH", *client, true);

    auto* statusBar = new TStatusBar(frame, TStatusBar::Recessed, 0);

    auto* toolBar =
        new TControlBar(frame, TControlBar::Horizontal, new TGadgetWindowFont(10, false, false));
    const auto button = [](uint command) { return new TButtonGadget(command, command); };
    toolBar->Insert(button(CM_TIMEGRAPH));
    toolBar->Insert(button(CM_TIMEGRAPHSCROLL));
    toolBar->Insert(new TSeparatorGadget);
    toolBar->Insert(button(CM_MULTIGRAPH));
    toolBar->Insert(button(CM_MULTIGRAPHSCROLL));
    toolBar->Insert(new TSeparatorGadget);
    toolBar->Insert(button(CM_PHASEGRAPH));
    toolBar->Insert(button(CM_MULTIPHASEGRAPH));
    toolBar->Insert(button(CM_MULTISTEPGRAPH));
    toolBar->Insert(new TSeparatorGadget);
    toolBar->Insert(button(CM_SCALES));
    toolBar->Insert(button(CM_LINEOPTIONS));
    toolBar->SetHintMode(TControlBar::EnterHints);

    frame->Insert(*statusBar, TDecoratedMDIFrame::Bottom);
    frame->Insert(*toolBar, TDecoratedMDIFrame::Top);

    SetMainWindow(frame);
    frame->SetIcon(GetModule(), "ICON_MDIGRAPH");
}
