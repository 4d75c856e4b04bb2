#include "HelpWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A browser that says so, in the window, when a page cannot be read: a missing help file is
// the help's own business, not the caller's.
class THelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || resource.isValid()) {
            return resource;
        }
        const QString page = QFileInfo(name.path()).fileName().toHtmlEscaped();
        return QStringLiteral(
                   "<h2>Aide indisponible</h2>"
                   "<p>La page d'aide « %1 » est introuvable ou illisible.</p>")
            .arg(page);
    }
};

}  // namespace

QPointer<THelpWindow> THelpWindow::Instance;

THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aide de plotix"));
    resize(640, 560);

    Browser = new THelpBrowser(this);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* home =
        bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Sommaire"));
    QAction* back =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Retour"));
    QAction* forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Sui&vant"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(home, &QAction::triggered, this, [this] { Browser->setSource(Contents); });
    connect(back, &QAction::triggered, Browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Browser);
}

void THelpWindow::Show(QWidget* owner, const QUrl& contents, const QUrl& page) {
    if (!Instance) {
        Instance = new THelpWindow(owner);
    }
    Instance->ShowPage(contents, page);
    Instance->show();
    Instance->raise();
    Instance->activateWindow();
}

void THelpWindow::ShowPage(const QUrl& contents, const QUrl& page) {
    Contents = contents;
    Browser->setSource(page);
}

QUrl THelpWindow::GetSource() const {
    return Browser->source();
}
