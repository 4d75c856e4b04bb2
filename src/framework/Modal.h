// The one entry through which every modal run goes: dialogs, message boxes, colour and print
// dialogs. Tests install a hook that works the set-up dialog's controls as a user would.
#pragma once

#include <QString>
#include <functional>

#include "framework/WinTypes.h"

class QDialog;
class QWidget;

// Called with the dialog shown and set up; it ends the dialog as a user would (or leaves it
// open, which counts as cancelling).
using TModalHook = std::function<void(QDialog&)>;

void SetModalHook(TModalHook hook);

// Runs the dialog modally: IDOK when it was accepted, IDCANCEL when it was rejected, or the code
// the dialog ended with.
int ExecModal(QDialog& dialog);

// A modal message box owned by `owner`: text first, then caption, with an OK button and the icon
// of `type` (MB_ICONHAND, MB_ICONEXCLAMATION). The text is also written to standard error, for
// users who started the program from a terminal, exactly as given. Always plain text; in the box
// a long run with no blank (a file name) wraps anywhere.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, uint type);
