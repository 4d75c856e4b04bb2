#include "GraphApp.h"

#include "Frame.h"
#include "MDIGraphWindow.h"

TGraphApp::~TGraphApp() = default;

void TGraphApp::InitInstance() {
    TApplication::InitInstance();
    if (!StartupEnded()) {
        GetMainWindow()->SetAccelerators("HELPACCEL");
    }
}

void TGraphApp::InitMainWindow() {
    auto* client = new TMDIGraphWindow;
    auto* frame = new TDecoratedMDIFrame("", "MENU_GRAPH", *client, true);

    auto* statusBar = new TStatusBar(frame, TStatusBar::Recessed, 0);

    auto* toolBar =
        new TControlBar(frame, TControlBar::Horizontal, new TGadgetWindowFont(10, false, false));
    // Created up, not repeating and disabled: command enabling turns them on.
    const auto button = [](uint command) {
        return new TButtonGadget(command, command, TButtonGadget::Command, false, TButtonGadget::Up,
                                 false);
    };
    toolBar->Insert(button(102));
    toolBar->Insert(button(110));
    toolBar->Insert(new TSeparatorGadget);
    toolBar->Insert(button(104));
    toolBar->Insert(button(11842));
    toolBar->Insert(new TSeparatorGadget);
    toolBar->Insert(button(103));
    toolBar->Insert(button(105));
    toolBar->Insert(button(106));
    toolBar->Insert(new TSeparatorGadget);
    toolBar->Insert(button(108));
    toolBar->Insert(button(107));
    toolBar->SetHintMode(TControlBar::EnterHints);

    frame->Insert(*statusBar, TDecoratedMDIFrame::Bottom);
    frame->Insert(*toolBar, TDecoratedMDIFrame::Top);

    SetMainWindow(frame);
    frame->SetIcon(GetModule(), "ICON_MDIGRAPH");
}
