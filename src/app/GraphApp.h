// The application: the main frame with its menu, tool bar, status bar and the client window, and
// the set of the files it has open.
#pragma once

#include "app/OpenFileSet.h"
#include "framework/Application.h"

class TGraphApp : public TApplication {
  public:
    TGraphApp() = default;
    // The windows go first, then the files they show.
    ~TGraphApp() override;

    // The files the program has open.
    TOpenFiles& Files() { return OpenFiles; }

  protected:
    // Builds and shows the main window, then applies the accelerator tables HELPACCEL and
    // FILEACCEL.
    void InitInstance() override;
    void InitMainWindow() override;

  private:
    TOpenFiles OpenFiles;
};
