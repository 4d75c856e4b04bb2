// The MDI window menu's list of windows: its entries, and the dialog that lists every window
// once the menu has shown the first nine.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A window's caption as a list of windows shows it: cut after a menu's width of characters, so
// that a caption of any length costs no more than that each time the list is made.
QString WindowEntryText(const QString& caption);

// Runs the dialog "Sélectionner une fenêtre" over `parent`: every caption, numbered in order,
// entry `current` selected. Returns the index of the window chosen with OK (or a double click),
// or -1.
int ChooseWindow(QWidget* parent, const QStringList& captions, int current);
