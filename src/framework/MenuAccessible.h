// What screen readers are told of the frame's menu items: the item's text without its mnemonic
// marks and without the accelerator column.
#pragma once

#include <QString>

class QAction;

// "&Index\tF1" reads "Index"; "&&" stands for one "&".
QString AccessibleName(const QString& itemText);

// Gives `action` that reading wherever a menu shows it.
void ReadAsMenuItem(QAction& action);
