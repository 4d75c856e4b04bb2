#include "framework/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "framework/DropDownList.h"
#include "framework/TextCodec.h"

namespace {
// Runs `change` with the control's notifications held back.
template <class F>
void Quietly(bool& programmatic, F change) {
    const bool before = programmatic;
    programmatic = true;
    change();
    programmatic = before;
}
}  // namespace

// ---- TControl

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
                   TModule* module)
    : TWindow(parent, title, module), FromResource(false) {
    Attr = {x, y, w, h, id};
}

TControl::TControl(TWindow* parent, int resourceId, TModule* module)
    : TWindow(parent, nullptr, module), FromResource(true) {
    Attr.Id = resourceId;
}

QWidget* TControl::MakeWidget(QWidget* parentWidget) {
    QWidget* widget = nullptr;
    if (FromResource) {
        if (auto* dialog = dynamic_cast<TDialog*>(GetParent())) {
            widget = dialog->GetTemplateControl(Attr.Id);
        }
    } else {
        widget = MakeOwnWidget(parentWidget);
    }
    if (widget) {
        Widget = widget;
        Attach();
    }
    return widget;
}

bool TControl::Transfer(TTransferField, TTransferDirection) {
    return false;
}

void TControl::Notify(uint code) {
    if (!Programmatic && GetParent()) {
        GetParent()->ChildNotify(Attr.Id, code);
    }
}

// ---- TButton

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                 bool isDefault, TModule* module)
    : TControl(parent, id, text, x, y, w, h, module), IsDefault(isDefault), OwnWidget(true) {}

TButton::TButton(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module), OwnWidget(false) {}

QWidget* TButton::MakeOwnWidget(QWidget* parentWidget) {
    auto* button = new QPushButton(Title, parentWidget);
    button->setDefault(IsDefault);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void TButton::Attach() {
    // A dialog already reports the clicks of its template's buttons.
    if (OwnWidget) {
        QObject::connect(static_cast<QPushButton*>(GetHandle()), &QPushButton::clicked,
                         [this] { Notify(BN_CLICKED); });
    }
}

// ---- TCheckableButton, TRadioButton, TCheckBox

TCheckableButton::TCheckableButton(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {
    EnableTransfer();
}

QAbstractButton* TCheckableButton::Button() const {
    return qobject_cast<QAbstractButton*>(GetHandle());
}

uint TCheckableButton::GetCheck() const {
    return Button() && Button()->isChecked() ? 1 : 0;
}

void TCheckableButton::SetCheck(uint state) {
    if (Button()) {
        Button()->setChecked(state != 0);
    }
}

bool TCheckableButton::Transfer(TTransferField field, TTransferDirection direction) {
    auto* state = std::get_if<uint16_t*>(&field);
    if (!state || !*state) {
        return false;
    }
    if (direction == TTransferDirection::SetData) {
        SetCheck(**state);
    } else {
        **state = static_cast<uint16_t>(GetCheck());
    }
    return true;
}

TRadioButton::TRadioButton(TWindow* parent, int resourceId, TModule* module)
    : TCheckableButton(parent, resourceId, module) {}

QWidget* TRadioButton::MakeOwnWidget(QWidget* parentWidget) {
    return new QRadioButton(Title, parentWidget);
}

TCheckBox::TCheckBox(TWindow* parent, int resourceId, TModule* module)
    : TCheckableButton(parent, resourceId, module) {}

QWidget* TCheckBox::MakeOwnWidget(QWidget* parentWidget) {
    return new QCheckBox(Title, parentWidget);
}

// ---- TEdit

TEdit::TEdit(TWindow* parent, int resourceId, uint textLimit, TModule* module)
    : TControl(parent, resourceId, module), TextLimit(textLimit) {
    EnableTransfer();
}

QWidget* TEdit::MakeOwnWidget(QWidget* parentWidget) {
    return new QLineEdit(parentWidget);
}

QLineEdit* TEdit::Line() const {
    return qobject_cast<QLineEdit*>(GetHandle());
}

void TEdit::Attach() {
    if (TextLimit > 1) {
        Line()->setMaxLength(static_cast<int>(TextLimit - 1));
    }
}

std::string TEdit::GetText() const {
    return Line() ? Line()->text().toUtf8().toStdString() : std::string();
}

void TEdit::SetText(std::string_view text) {
    if (Line()) {
        Line()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

bool TEdit::Transfer(TTransferField field, TTransferDirection direction) {
    auto* text = std::get_if<std::string*>(&field);
    if (!text || !*text) {
        return false;
    }
    if (direction == TTransferDirection::SetData) {
        SetText(**text);
    } else {
        **text = GetText();
    }
    return true;
}

// ---- TComboBox

void TComboBoxData::AddString(std::string_view text, bool select) {
    Strings.emplace_back(text);
    if (select) {
        SelIndex = static_cast<int>(Strings.size()) - 1;
    }
}

TComboBox::TComboBox(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {
    EnableTransfer();
}

QWidget* TComboBox::MakeOwnWidget(QWidget* parentWidget) {
    return new TDropDownList(parentWidget);
}

TDropDownList* TComboBox::Combo() const {
    return dynamic_cast<TDropDownList*>(GetHandle());
}

void TComboBox::Attach() {
    Combo()->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(Combo(), &QComboBox::activated, [this] { Notify(CBN_SELCHANGE); });
}

int TComboBox::AddString(std::string_view text) {
    const QString entry = DecodeText(text);
    Quietly(Programmatic, [&] {
        const int selection = Combo()->currentIndex();
        Combo()->addItem(entry);
        // Adding to an empty box selects nothing, as a list without a selection should stay.
        Combo()->setCurrentIndex(selection);
    });
    // The box shows its longest entry whole, in whatever font stands in for the template's;
    // only a new widest entry can widen it.
    const int textWidth = Combo()->fontMetrics().horizontalAdvance(entry);
    if (textWidth > WidestEntry) {
        WidestEntry = textWidth;
        TDialog::WidenControl(*Combo(), Combo()->WidthFor(entry));
    }
    return Combo()->count() - 1;
}

void TComboBox::ClearList() {
    Quietly(Programmatic, [&] { Combo()->clear(); });
    WidestEntry = 0;
}

int TComboBox::GetCount() const {
    return Combo() ? Combo()->count() : 0;
}

int TComboBox::GetSelIndex() const {
    return Combo() ? Combo()->currentIndex() : -1;
}

void TComboBox::SetSelIndex(int index) {
    Quietly(Programmatic,
            [&] { Combo()->setCurrentIndex(index >= 0 && index < Combo()->count() ? index : -1); });
}

bool TComboBox::Transfer(TTransferField field, TTransferDirection direction) {
    auto* data = std::get_if<TComboBoxData*>(&field);
    if (!data || !*data) {
        return false;
    }
    if (direction == TTransferDirection::SetData) {
        ClearList();
        for (const std::string& s : (*data)->Strings) {
            AddString(s);
        }
        SetSelIndex((*data)->SelIndex);
    } else {
        (*data)->SelIndex = GetSelIndex();
    }
    return true;
}

// ---- TListBox

TListBox::TListBox(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {}

QWidget* TListBox::MakeOwnWidget(QWidget* parentWidget) {
    auto* list = new QListWidget(parentWidget);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QListWidget* TListBox::List() const {
    return qobject_cast<QListWidget*>(GetHandle());
}

void TListBox::Attach() {
    QObject::connect(List(), &QListWidget::itemSelectionChanged, [this] { Notify(LBN_SELCHANGE); });
}

int TListBox::AddString(std::string_view text) {
    Quietly(Programmatic, [&] { List()->addItem(DecodeText(text)); });
    return List()->count() - 1;
}

void TListBox::DeleteString(int index) {
    Quietly(Programmatic, [&] {
        const bool selected = GetSelIndex() == index;
        delete List()->takeItem(index);
        // Qt moves the selection to a neighbour; a deleted selected entry leaves none.
        if (selected) {
            List()->clearSelection();
        }
    });
}

int TListBox::GetCount() const {
    return List() ? List()->count() : 0;
}

int TListBox::GetSelIndex() const {
    if (!List()) {
        return -1;
    }
    const auto selected = List()->selectedItems();
    return selected.isEmpty() ? -1 : List()->row(selected.front());
}

void TListBox::SetSelIndex(int index) {
    Quietly(Programmatic, [&] {
        if (index >= 0 && index < List()->count()) {
            List()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        } else {
            List()->clearSelection();
        }
    });
}

// ---- TScrollBar

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar,
                       TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module), Horizontal(isHScrollBar) {}

QWidget* TScrollBar::MakeOwnWidget(QWidget* parentWidget) {
    auto* bar = new QScrollBar(Horizontal ? Qt::Horizontal : Qt::Vertical, parentWidget);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

QScrollBar* TScrollBar::Bar() const {
    return qobject_cast<QScrollBar*>(GetHandle());
}

void TScrollBar::Attach() {
    QScrollBar* bar = Bar();
    bar->setRange(Min, Max);
    bar->setSingleStep(LineMagnitude);
    bar->setPageStep(PageMagnitude);
    bar->setValue(Position);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, [this](int action) {
        static const std::pair<int, uint> codes[] = {
            {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
            {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
            {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
            {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
            {QAbstractSlider::SliderToMinimum, SB_TOP},
            {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
            {QAbstractSlider::SliderMove, SB_THUMBTRACK},
        };
        for (const auto& [qtAction, code] : codes) {
            if (qtAction == action) {
                // The bar moves first; the parent reads the new position.
                Position = Bar()->sliderPosition();
                Bar()->setValue(Position);
                Notify(code);
                return;
            }
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [this] {
        Position = Bar()->sliderPosition();
        Notify(SB_THUMBPOSITION);
    });
}

void TScrollBar::SetRange(int min, int max, bool) {
    Min = min;
    Max = std::max(min, max);
    Position = std::clamp(Position, Min, Max);
    if (Bar()) {
        Bar()->setRange(Min, Max);
    }
}

void TScrollBar::GetRange(int& min, int& max) const {
    min = Min;
    max = Max;
}

void TScrollBar::SetPosition(int position, bool) {
    Position = std::clamp(position, Min, Max);
    if (Bar()) {
        Bar()->setValue(Position);
    }
}

int TScrollBar::GetPosition() const {
    return Position;
}

void TScrollBar::SetPageMagnitude(int page) {
    PageMagnitude = std::max(0, page);
    if (Bar()) {
        Bar()->setPageStep(PageMagnitude);
    }
}
