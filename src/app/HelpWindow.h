// The program's help window: one per application, beside the main window and not modal, showing
// the compiled-in help pages with Sommaire, Retour, Suivant and a search in the page.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QTextBrowser;

class THelpWindow : public QWidget {
  public:
    // Shows `page` in the help window, making the window over `owner` when none is open and
    // raising it otherwise. Sommaire goes to `contents`.
    static void Show(QWidget* owner, const QUrl& contents, const QUrl& page);
    // The open help window, or null.
    static THelpWindow* Current() { return Instance; }

    QUrl GetSource() const;
    QTextBrowser* GetBrowser() const { return Browser; }
    QLineEdit* GetSearchField() const { return Search; }

  private:
    explicit THelpWindow(QWidget* owner);
    void ShowPage(const QUrl& contents, const QUrl& page);
    // Marks every occurrence of the search field's text and selects one: the first from the
    // current one on, or with `next` the one after it.
    void FindInPage(bool next);

    static QPointer<THelpWindow> Instance;
    QTextBrowser* Browser;
    QLineEdit* Search;
    QUrl Contents;
};
