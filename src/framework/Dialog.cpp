#include "Dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "Controls.h"
#include "Modal.h"
#include "Module.h"

namespace {

// The dialog's window: Escape and the close box go through the dialog's IDCANCEL command.
class TDialogWidget : public QDialog {
  public:
    TDialogWidget(TDialog& owner, QWidget* parent) : QDialog(parent), Owner(owner) {}

    void reject() override {
        if (!Owner.Dispatch(TEventKey::Command(IDCANCEL))) {
            QDialog::reject();
        }
    }

  private:
    TDialog& Owner;
};

QWidget* MakeControl(const TControlTemplate& t, QWidget* parent, TModule& module) {
    const QString text = QString::fromUtf8(t.Text ? t.Text : "");
    switch (t.Class) {
        case TControlClass::PushButton: {
            auto* b = new QPushButton(text, parent);
            b->setDefault(t.Style & CS_DefaultButton);
            return b;
        }
        case TControlClass::RadioButton:
            return new QRadioButton(text, parent);
        case TControlClass::GroupBox:
            return new QGroupBox(text, parent);
        case TControlClass::Edit: {
            auto* e = new QLineEdit(parent);
            e->setFrame(t.Style & CS_Border);
            return e;
        }
        case TControlClass::Static: {
            auto* l = new QLabel(text, parent);
            l->setTextFormat(Qt::PlainText);
            l->setAlignment((t.Style & CS_AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
            l->setWordWrap(true);
            return l;
        }
        case TControlClass::StaticIcon: {
            auto* l = new QLabel(parent);
            l->setPixmap(module.LoadIcon(t.Text ? t.Text : "").pixmap(32, 32));
            return l;
        }
        case TControlClass::ListBox: {
            auto* l = new QListWidget(parent);
            l->setSelectionMode(QAbstractItemView::SingleSelection);
            l->setVerticalScrollBarPolicy((t.Style & CS_VScroll) ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAsNeeded);
            return l;
        }
        case TControlClass::ComboBox:
            return new QComboBox(parent);
    }
    return nullptr;
}

}  // namespace

TDialog::TDialog(TWindow* parent, const char* resourceName, TModule* module)
    : TWindow(parent, nullptr, module), ResourceName(resourceName) {}

QDialog* TDialog::GetDialog() const {
    return static_cast<QDialog*>(GetHandle());
}

QWidget* TDialog::GetTemplateControl(int id) const {
    const auto it = TemplateControls.find(id);
    return it == TemplateControls.end() ? nullptr : it->second;
}

QRect TDialog::MapDialogRect(int x, int y, int cx, int cy) const {
    auto mx = [this](int v) { return (v * BaseUnitX + 2) / 4; };
    auto my = [this](int v) { return (v * BaseUnitY + 4) / 8; };
    return QRect(mx(x), my(y), mx(cx), my(cy));
}

QWidget* TDialog::MakeWidget(QWidget* parentWidget) {
    Template = GetModule()->FindDialog(ResourceName ? ResourceName : "");
    if (!Template) {
        return nullptr;
    }
    auto* dialog = new TDialogWidget(*this, parentWidget ? parentWidget->window() : nullptr);
    // The template's font is a Windows one; the system's dialog font stands in for it.
    const QFont font = QApplication::font("QDialog");
    dialog->setFont(font);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    BaseUnitX = (letters / 26 + 1) / 2;
    BaseUnitY = metrics.height();
    if (Title.isNull()) {
        Title = QString::fromUtf8(Template->Caption);
    }
    const QRect frame = MapDialogRect(Template->X, Template->Y, Template->Cx, Template->Cy);
    dialog->setFixedSize(frame.size());
    if (parentWidget) {
        dialog->move(parentWidget->window()->mapToGlobal(frame.topLeft()));
    }

    std::vector<QWidget*> focusables;
    QWidget* previousFocusable = nullptr;
    std::vector<QLabel*> pendingBuddies;
    for (const TControlTemplate& t : Template->Controls) {
        QWidget* w = MakeControl(t, dialog, *GetModule());
        if (!w) {
            continue;
        }
        QRect r = MapDialogRect(t.X, t.Y, t.Cx, t.Cy);
        if (t.Class == TControlClass::ComboBox) {
            // The template gives the dropped list's height; the closed box takes its own.
            auto* combo = static_cast<QComboBox*>(w);
            const int itemHeight = std::max(1, combo->fontMetrics().height());
            combo->setMaxVisibleItems(std::max(1, r.height() / itemHeight - 1));
            r.setHeight(combo->sizeHint().height());
        }
        if (t.Class == TControlClass::Static && r.height() < 2 * w->fontMetrics().height()) {
            // A one-line label keeps its whole text even where this font is wider than the
            // template's.
            static_cast<QLabel*>(w)->setWordWrap(false);
            r.setWidth(std::max(r.width(), w->sizeHint().width()));
        }
        w->setGeometry(r);
        if (t.Class == TControlClass::GroupBox) {
            w->lower();
        }
        const bool focusable = t.Class != TControlClass::Static &&
                               t.Class != TControlClass::StaticIcon &&
                               t.Class != TControlClass::GroupBox;
        if (focusable) {
            w->setFocusPolicy((t.Style & CS_TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
            if (previousFocusable) {
                QWidget::setTabOrder(previousFocusable, w);
            }
            previousFocusable = w;
            focusables.push_back(w);
            for (QLabel* label : pendingBuddies) {
                label->setBuddy(w);
            }
            pendingBuddies.clear();
        } else {
            w->setFocusPolicy(Qt::NoFocus);
            if (t.Class == TControlClass::Static && QString::fromUtf8(t.Text).contains('&')) {
                // A mnemonic on a label moves the focus to the next control, as in Windows.
                pendingBuddies.push_back(static_cast<QLabel*>(w));
            }
        }
        if (t.Id != NoControlId) {
            TemplateControls[t.Id] = w;
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                const int id = t.Id;
                QObject::connect(button, &QPushButton::clicked,
                                 [this, id] { ChildNotify(id, BN_CLICKED); });
            }
        }
    }
    // A label with nothing focusable after it in the template leads to the control beside it,
    // the nearest one to its right on its row: the one it names.
    for (QLabel* label : pendingBuddies) {
        QWidget* beside = nullptr;
        const QRect l = label->geometry();
        for (QWidget* w : focusables) {
            const QRect r = w->geometry();
            const bool sameRow = r.top() <= l.bottom() && l.top() <= r.bottom();
            if (sameRow && r.left() >= l.left() &&
                (!beside || r.left() < beside->geometry().left())) {
                beside = w;
            }
        }
        if (beside) {
            label->setBuddy(beside);
        }
    }
    return dialog;
}

void TDialog::SetupWindow() {
    TWindow::SetupWindow();
    TransferData(TTransferDirection::SetData);
}

void TDialog::TransferData(TTransferDirection direction) {
    if (!TransferBuffer) {
        return;
    }
    std::size_t slot = 0;
    for (TWindow* child : GetChildren()) {
        auto* control = dynamic_cast<TControl*>(child);
        if (!control || !control->TransferEnabled() || slot >= TransferBuffer->size()) {
            continue;
        }
        control->Transfer((*TransferBuffer)[slot++], direction);
    }
}

int TDialog::Execute() {
    if (!Create()) {
        return -1;
    }
    return ExecModal(*GetDialog());
}

void TDialog::EndDialog(int result) {
    if (QDialog* dialog = GetDialog()) {
        dialog->done(result);
    }
}

void TDialog::CloseWindow(int retVal) {
    if (CanClose()) {
        TransferData(TTransferDirection::GetData);
        EndDialog(retVal);
    }
}

void TDialog::CmOk() {
    CloseWindow(IDOK);
}

void TDialog::CmCancel() {
    EndDialog(IDCANCEL);
}

const TResponseEntry* TDialog::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvCommand(IDOK, &TDialog::CmOk),
        EvCommand(IDCANCEL, &TDialog::CmCancel),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TWindow::Find(key);
}
