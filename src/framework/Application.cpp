#include "framework/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QTranslator>

#include "framework/Frame.h"
#include "framework/Module.h"

TApplication* TApplication::Instance = nullptr;

namespace {
std::vector<std::string>& StoredCommandLine() {
    static std::vector<std::string> line;
    return line;
}

// Qt's own dialogs, buttons and window menus speak the program's language, French, whatever
// the user's locale: their texts from Qt's catalogue (without it installed they stay in
// English), the numbers and names they take from the default locale (a file type's description)
// from a French one. The program's own numbers never go through a locale.
void InstallQtTranslations() {
    static QPointer<QTranslator> installed;
    if (installed || !QCoreApplication::instance()) {
        return;
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}

}  // namespace

TApplication::TApplication(const char* name, TModule* module)
    : Name(name ? QString::fromUtf8(name) : QString()), Module(module) {
    Instance = this;
    InstallQtTranslations();
}

TApplication::~TApplication() {
    delete MainWindow;
    Unhold();
    if (Instance == this) {
        Instance = nullptr;
    }
}

void TApplication::SetCommandLine(int argc, const char* const* argv) {
    StoredCommandLine().assign(argv, argv + argc);
}

const std::vector<std::string>& TApplication::CommandLine() {
    return StoredCommandLine();
}

QString TApplication::GetName() const {
    return Name.isEmpty() ? QCoreApplication::applicationFilePath() : Name;
}

TModule* TApplication::GetModule() const {
    return Module ? Module : &TModule::Default();
}

void TApplication::SetMainWindow(TDecoratedMDIFrame* window) {
    if (MainWindow != window) {
        delete MainWindow;
        MainWindow = window;
    }
}

void TApplication::EndStartup(int status) {
    if (StartupStatus || Shown) {
        return;
    }
    StartupStatus = status;
    Unhold();
    if (Running) {
        QCoreApplication::exit(status);
    }
}

void TApplication::HoldStartup() {
    if (Held || StartupStatus || Shown) {
        return;
    }
    Held = true;
    QuitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::ReleaseStartup() {
    if (ShownEarly) {
        ShownEarly = false;
        Shown = true;
        return;
    }
    ShowHeld(Shown);
}

void TApplication::ShowStartupEarly() {
    // The user may close the main window meanwhile, which then ends the program as usual.
    ShowHeld(ShownEarly);
}

void TApplication::ShowHeld(bool& shown) {
    if (!Held) {
        return;
    }
    Unhold();
    if (!StartupStatus && MainWindow) {
        shown = true;
        MainWindow->GetMainWindow()->show();
    }
}

void TApplication::Unhold() {
    if (Held) {
        Held = false;
        QGuiApplication::setQuitOnLastWindowClosed(QuitOnLastWindowClosed);
    }
}

void TApplication::InitInstance() {
    InitMainWindow();
    if (!MainWindow || !MainWindow->Create()) {
        EndStartup(1);
        return;
    }
    if (!StartupEnded() && !Held) {
        Shown = true;
        MainWindow->GetMainWindow()->show();
    }
}

int TApplication::Run() {
    InitInstance();
    if (StartupStatus) {
        return *StartupStatus;
    }
    Running = true;
    const int status = QApplication::exec();
    Running = false;
    // A start-up that ended in the loop quit it with its own status.
    return StartupStatus.value_or(status);
}
