#include "app/HelpEngine.h"

#include <QFileInfo>
#include <QUrl>

#include "app/HelpWindow.h"
#include "framework/Window.h"

namespace {

// The compiled-in help files, by the name a program asks for.
struct THelpFile {
    const char* Name;
    const char* Contents;
};

constexpr THelpFile HelpFiles[] = {
    {"plotix.hlp", "qrc:/help/index.html"},
};

// The engine's own page on how to use help, whatever the file.
constexpr const char* UsingHelpPage = "qrc:/help/using.html";

// The contents page of a help file; a page that does not exist for an unknown file, so that
// the help window says it cannot be found.
QUrl ContentsPage(const char* helpFile) {
    const QString name = QFileInfo(QString::fromLocal8Bit(helpFile ? helpFile : "")).fileName();
    for (const THelpFile& file : HelpFiles) {
        if (name.compare(QLatin1String(file.Name), Qt::CaseInsensitive) == 0) {
            return QUrl(QString::fromLatin1(file.Contents));
        }
    }
    return QUrl(QStringLiteral("qrc:/help/") + name);
}

}  // namespace

bool WinHelp(TWindow& owner, const char* helpFile, uint command, uint /*data*/) {
    QUrl page;
    if (command == HELP_CONTENTS) {
        page = ContentsPage(helpFile);
    } else if (command == HELP_HELPONHELP) {
        page = QUrl(QString::fromLatin1(UsingHelpPage));
    } else {
        return false;
    }
    QWidget* handle = owner.GetHandle();
    THelpWindow::Show(handle ? handle->window() : nullptr, ContentsPage(helpFile), page);
    return true;
}
