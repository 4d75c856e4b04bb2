#include "framework/Modal.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTextBoundaryFinder>
#include <cstdio>

namespace {
TModalHook& Hook() {
    static TModalHook hook;
    return hook;
}

// The text as the box shows it: a run of more than a few dozen characters with no blank (a
// file name, a path) may break between any two of its characters, so that the box wraps it
// rather than running past the screen. Zero-width spaces mark the breaks; nothing visible
// changes.
QString WithBreaks(const QString& text) {
    constexpr qsizetype LongestUnbroken = 30;
    QString shown;
    for (qsizetype i = 0; i < text.size();) {
        const bool blank = text[i].isSpace();
        qsizetype j = i;
        while (j < text.size() && text[j].isSpace() == blank) {
            ++j;
        }
        const QString piece = text.mid(i, j - i);
        if (blank || piece.size() <= LongestUnbroken) {
            shown += piece;
        } else {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
            for (qsizetype a = 0, b = graphemes.toNextBoundary(); b > 0;
                 a = b, b = graphemes.toNextBoundary()) {
                if (a > 0) {
                    shown += QChar(0x200B);
                }
                shown += piece.mid(a, b - a);
            }
        }
        i = j;
    }
    return shown;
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
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setText(WithBreaks(text));
    }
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
