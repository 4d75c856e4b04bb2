// The file dialogs' common set-up: Qt's own dialog, whose texts are the program's language.
#pragma once

class QFileDialog;

// Makes `dialog` Qt's own file dialog rather than the desktop's, and shows its list of files in
// French: Qt writes sizes and dates in the system's language whatever the program's, and its
// catalogue has no French for a folder's type.
void UseFrenchFileDialog(QFileDialog& dialog);
