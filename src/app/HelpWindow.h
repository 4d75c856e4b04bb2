// The program's help window: one per application, beside the main window and not modal, showing
// the compiled-in help pages with Sommaire, Retour and Suivant.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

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

  private:
    explicit THelpWindow(QWidget* owner);
    void ShowPage(const QUrl& contents, const QUrl& page);

    static QPointer<THelpWindow> Instance;
    QTextBrowser* Browser;
    QUrl Contents;
};
