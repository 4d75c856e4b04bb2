#include "framework/Dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "framework/Controls.h"
#include "framework/DropDownList.h"
#include "framework/Modal.h"
#include "framework/Module.h"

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
        case TControlClass::CheckBox:
            return new QCheckBox(text, parent);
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
            return new TDropDownList(parent);
    }
    return nullptr;
}

// Places a control at its template rectangle; returns the width its text needs in this font,
// which may be more than the template's font needed (0: none of its own).
int PlaceControl(const TDialog& dialog, const TControlTemplate& t, QWidget& w) {
    QRect r = dialog.MapDialogRect(t.X, t.Y, t.Cx, t.Cy);
    int needed = 0;
    switch (t.Class) {
        case TControlClass::ComboBox: {
            // The template's height is the box's and its dropped list's together; the box
            // takes its own, the list the rest. The entries widen it as they come.
            auto& combo = static_cast<TDropDownList&>(w);
            const int boxHeight = combo.sizeHint().height();
            combo.SetListHeight(std::max(0, r.height() - boxHeight));
            r.setHeight(boxHeight);
            break;
        }
        case TControlClass::Static:
            if (r.height() < 2 * w.fontMetrics().height()) {
                // A one-line label keeps its whole text on its line. Left-aligned, it takes no
                // more than its text: a template's label may reach under the control it names.
                static_cast<QLabel&>(w).setWordWrap(false);
                needed = w.sizeHint().width();
                if (!(t.Style & CS_AlignCenter)) {
                    r.setWidth(std::min(r.width(), needed));
                }
            }
            break;
        case TControlClass::PushButton: {
            // The text and the button's margins; the style's minimum width for dialog buttons
            // would widen every short button.
            const QStyle* style = w.style();
            const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) +
                                     style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w));
            const QString text = static_cast<QPushButton&>(w).text().remove('&');
            needed = w.fontMetrics().horizontalAdvance(text) + margins;
            break;
        }
        case TControlClass::RadioButton:
        case TControlClass::CheckBox:
            needed = w.sizeHint().width();
            break;
        case TControlClass::GroupBox:
            needed = w.minimumSizeHint().width();
            break;
        case TControlClass::Edit:
        case TControlClass::ListBox:
        case TControlClass::StaticIcon:
            break;
    }
    w.setGeometry(r);
    if (t.Class == TControlClass::GroupBox) {
        w.lower();
    }
    return needed;
}

// The tab order follows the template; a label with a mnemonic leads to the control after it.
class TFocusChain {
  public:
    void Add(const TControlTemplate& t, QWidget& w) {
        const bool focusable = t.Class != TControlClass::Static &&
                               t.Class != TControlClass::StaticIcon &&
                               t.Class != TControlClass::GroupBox;
        if (!focusable) {
            w.setFocusPolicy(Qt::NoFocus);
            if (t.Class == TControlClass::Static && QString::fromUtf8(t.Text).contains('&')) {
                // A mnemonic on a label moves the focus to the next control, as in Windows.
                PendingBuddies.push_back(static_cast<QLabel*>(&w));
            }
            return;
        }
        w.setFocusPolicy((t.Style & CS_TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        if (!Focusables.empty()) {
            QWidget::setTabOrder(Focusables.back(), &w);
        }
        Focusables.push_back(&w);
        for (QLabel* label : PendingBuddies) {
            label->setBuddy(&w);
        }
        PendingBuddies.clear();
    }

    // A label with nothing focusable after it in the template leads to the control beside it,
    // the nearest one to its right on its row: the one it names.
    void LeadRemainingLabels() {
        for (QLabel* label : PendingBuddies) {
            QWidget* beside = nullptr;
            const QRect l = label->geometry();
            for (QWidget* w : Focusables) {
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
        PendingBuddies.clear();
    }

  private:
    std::vector<QWidget*> Focusables;
    std::vector<QLabel*> PendingBuddies;
};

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

    TFocusChain focusChain;
    // Widened once every control is in place, so that each finds the others in its way.
    std::vector<std::pair<QWidget*, int>> widths;
    for (const TControlTemplate& t : Template->Controls) {
        QWidget* w = MakeControl(t, dialog, *GetModule());
        if (!w) {
            continue;
        }
        widths.emplace_back(w, PlaceControl(*this, t, *w));
        focusChain.Add(t, *w);
        if (t.Id != NoControlId) {
            TemplateControls[t.Id] = w;
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                const int id = t.Id;
                QObject::connect(button, &QPushButton::clicked,
                                 [this, id] { ChildNotify(id, BN_CLICKED); });
            }
        }
    }
    for (const auto& [w, width] : widths) {
        WidenControl(*w, width);
    }
    focusChain.LeadRemainingLabels();
    return dialog;
}

void TDialog::WidenControl(QWidget& control, int width) {
    auto* dialog = qobject_cast<QDialog*>(control.parentWidget());
    if (!dialog) {
        control.resize(std::max(width, control.width()), control.height());
        return;
    }
    const int margin = control.fontMetrics().averageCharWidth();
    const QRect own = control.geometry();
    const auto sameRow = [&own](const QRect& r) {
        return r.top() <= own.bottom() && own.top() <= r.bottom();
    };
    std::vector<QWidget*> others;
    for (QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != &control && !other->isWindow() && !other->isHidden()) {
            others.push_back(other);
        }
    }
    // The free room ends at the dialog's edge, at the nearest control to the right on the same
    // row (which a template's rectangle may already reach into), or at the edge of a box
    // around the control, each less a margin.
    int roomEnd = dialog->width() - margin;
    int moveFrom = own.x() + own.width();  // what starts here or further right moves to make room
    bool covering = false;
    std::vector<QWidget*> boxes;
    for (QWidget* other : others) {
        const QRect r = other->geometry();
        if (own.contains(r)) {
            continue;  // inside a box that widens: it stays where it is
        }
        if (r.contains(own)) {
            boxes.push_back(other);
            roomEnd = std::min(roomEnd, r.x() + r.width() - margin);
        } else if (sameRow(r) && r.left() > own.left()) {
            roomEnd = std::min(roomEnd, r.left() - margin);
            moveFrom = std::min(moveFrom, r.left());
            covering = covering || r.intersects(own);
        }
    }
    if (width <= own.width() && !covering) {
        return;
    }
    width = std::max(width, own.width());
    // Beyond the free room, every control to the right moves right together, boxes around the
    // control widen, and the dialog grows with them, within the screen's width.
    int extra = own.x() + width - roomEnd;
    if (extra > 0) {
        std::vector<QWidget*> moved;
        int rightmost = roomEnd;
        for (QWidget* other : others) {
            if (other->x() >= moveFrom && !own.contains(other->geometry())) {
                moved.push_back(other);
                rightmost = std::max(rightmost, other->x() + other->width());
            }
        }
        if (const QScreen* screen = dialog->screen()) {
            extra = std::min(extra, screen->availableGeometry().width() - margin - rightmost);
        }
        extra = std::max(extra, 0);
        for (QWidget* other : moved) {
            other->move(other->x() + extra, other->y());
        }
        for (QWidget* box : boxes) {
            box->resize(box->width() + extra, box->height());
        }
        roomEnd += extra;
    }
    control.resize(std::max(std::min(width, roomEnd - own.x()), 0), control.height());
    int right = 0;
    for (const QWidget* other : others) {
        right = std::max(right, other->x() + other->width());
    }
    right = std::max(right, control.x() + control.width());
    if (right + margin > dialog->width()) {
        dialog->setFixedWidth(right + margin);
    }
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
