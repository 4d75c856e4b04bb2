#include "Modal.h"

#include <QDialog>
#include <QMessageBox>
#include <cstdio>

namespace {
TModalHook& Hook() {
    static TModalHook hook;
    return hook;
}
}  // namespace

void SetModalHook(TModalHook hook) {
    Hook() = std::move(hook);
}

int ExecModal(QDialog& dialog) {
    int result;
    if (Hook()) {
        // A copy: a hook that installs another while it runs must not destroy itself.
        TModalHook hook = Hook();
        dialog.setModal(true);
        dialog.show();
        hook(dialog);
        if (dialog.isVisible()) {
            dialog.done(QDialog::Rejected);
        }
        result = dialog.result();
    } else {
        result = dialog.exec();
    }
    if (result == QDialog::Rejected) {
        return IDCANCEL;
    }
    return result;
}

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, uint type) {
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    QMessageBox box(owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    box.setStandardButtons(QMessageBox::Ok);
    if ((type & 0xF0) == MB_ICONHAND) {
        box.setIcon(QMessageBox::Critical);
    } else if ((type & 0xF0) == MB_ICONEXCLAMATION) {
        box.setIcon(QMessageBox::Warning);
    }
    ExecModal(box);
    return IDOK;
}
