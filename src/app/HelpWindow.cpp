#include "app/HelpWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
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

    // Ctrl+F goes to the search field; Entrée goes to the next occurrence, from the top again
    // after the last. Every occurrence in the page is marked.
    bar->addSeparator();
    Search = new QLineEdit(bar);
    Search->setPlaceholderText(QStringLiteral("Chercher dans la page"));
    Search->setClearButtonEnabled(true);
    Search->setMaximumWidth(220);
    bar->addWidget(Search);
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        Search->setFocus(Qt::ShortcutFocusReason);
        Search->selectAll();
    });
    addAction(find);
    connect(Search, &QLineEdit::textEdited, this, [this] { FindInPage(false); });
    connect(Search, &QLineEdit::returnPressed, this, [this] { FindInPage(true); });
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] { FindInPage(false); });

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

void THelpWindow::FindInPage(bool next) {
    const QString text = Search->text();
    QTextDocument* page = Browser->document();
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 230, 0));
    for (QTextCursor at = page->find(text); !text.isEmpty() && !at.isNull();
         at = page->find(text, at)) {
        marks.append({at, marked});
    }
    Browser->setExtraSelections(marks);
    if (marks.isEmpty()) {
        return;
    }
    // While typing, the occurrence at the current one stays; Entrée moves past it.
    QTextCursor from = Browser->textCursor();
    if (!next) {
        from.setPosition(from.selectionStart());
    }
    QTextCursor found = page->find(text, from);
    if (found.isNull()) {
        found = marks.front().cursor;
    }
    Browser->setTextCursor(found);
    Browser->ensureCursorVisible();
}

QUrl THelpWindow::GetSource() const {
    return Browser->source();
}
