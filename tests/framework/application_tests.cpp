// The application's start-up: a start-up held past InitInstance shows the main window when it is
// released, or ends the message loop with its status, and no window closed meanwhile ends it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "framework/Application.h"
#include "framework/Frame.h"
#include "framework/Mdi.h"
#include "framework/Module.h"
#include "resources/Resources.h"

namespace {

using TLater = std::function<void(TApplication&)>;

// A client whose start-up goes on in the message loop, as a load on a worker does.
class THeldClient : public TMDIClient {
  public:
    explicit THeldClient(TLater later) : Later(std::move(later)) {}
    void SetupWindow() override {
        TMDIClient::SetupWindow();
        TApplication* app = TApplication::Current();
        app->HoldStartup();
        QTimer::singleShot(0, GetHandle(), [this, app] { Later(*app); });
    }

  private:
    TLater Later;
};

class THeldApp : public TApplication {
  public:
    explicit THeldApp(TLater later) : Later(std::move(later)) {}

  protected:
    void InitMainWindow() override {
        auto* client = new THeldClient(Later);
        SetMainWindow(new TDecoratedMDIFrame("", "MENU_GRAPH", *client, true));
    }

  private:
    TLater Later;
};

bool MainWindowShown(TApplication& app) {
    return app.GetMainWindow()->GetMainWindow()->isVisible();
}

struct THeldCase {
    const char* What;
    TLater Later;
    int Status;
    bool Shown;
};

TEST(Application, AHeldStartupShowsOnReleaseOrEndsTheLoopWithItsStatus) {
    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    const THeldCase cases[] = {
        {"ended in the loop",
         [](TApplication& app) {
             EXPECT_FALSE(MainWindowShown(app));
             app.EndStartup(3);
         },
         3, false},
        {"released, then the loop quits as usual",
         [](TApplication& app) {
             EXPECT_FALSE(MainWindowShown(app));
             app.ReleaseStartup();
             EXPECT_TRUE(MainWindowShown(app));
             // The start-up is over: this no longer ends anything.
             app.EndStartup(3);
             EXPECT_FALSE(app.StartupEnded());
             QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
         },
         0, true},
        {"a window closed while held",
         [](TApplication& app) {
             // The only window on screen, as a progress or message window is at start-up.
             auto* window = new QWidget;
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             window->close();
             // After the close's own events: a start-up not held would have quit by then.
             QTimer::singleShot(0, [&app] { app.EndStartup(4); });
         },
         4, false},
    };
    for (const THeldCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(QGuiApplication::quitOnLastWindowClosed());
        THeldApp app(c.Later);
        QObject guard;
        // A start-up that never ends fails the test instead of hanging it.
        QTimer::singleShot(30'000, &guard, [] { QCoreApplication::exit(99); });
        EXPECT_EQ(app.Run(), c.Status);
        EXPECT_EQ(MainWindowShown(app), c.Shown);
        EXPECT_FALSE(app.StartupHeld());
        EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    }
    TModule::SetDefault(nullptr);
}

}  // namespace
