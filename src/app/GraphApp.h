// The application: the main frame with its menu, tool bar, status bar and the client window.
#pragma once

#include "framework/Application.h"

class TGraphApp : public TApplication {
  public:
    TGraphApp() = default;
    ~TGraphApp() override;

  protected:
    // Builds and shows the main window, then applies the accelerator tables HELPACCEL and
    // FILEACCEL.
    void InitInstance() override;
    void InitMainWindow() override;
};
