#include "framework/Window.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "framework/Dc.h"
#include "framework/Modal.h"
#include "framework/Module.h"
#include "framework/PainterDc.h"
#include "framework/TextCodec.h"

namespace {
const char* const WindowProperty = "plotixWindow";
}

// The widget of a window that paints: forwards Qt's events to the window as messages and shows
// the window's persistent image.
class TWindowWidget : public QWidget {
  public:
    TWindowWidget(TWindow& owner, QWidget* parent) : QWidget(parent), Owner(owner) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        Owner.HandleResize(event->size(), SizeType());
    }

    // The kind of resize, from the state of the MDI frame around the window, if any.
    uint SizeType() const {
        const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
        if (frame && frame->isMinimized()) {
            return SIZE_MINIMIZED;
        }
        if (frame && frame->isMaximized()) {
            return SIZE_MAXIMIZED;
        }
        return SIZE_RESTORED;
    }

    void paintEvent(QPaintEvent* event) override {
        Owner.PaintInvalidArea();
        QPainter painter(this);
        painter.drawImage(event->rect(), Owner.Image, event->rect());
    }

    void mouseMoveEvent(QMouseEvent* event) override { Send(WM_MOUSEMOVE, event); }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            Send(WM_LBUTTONDOWN, event);
        } else if (event->button() == Qt::RightButton) {
            Send(WM_RBUTTONDOWN, event);
        } else if (event->button() == Qt::MiddleButton) {
            Send(WM_MBUTTONDOWN, event);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            Send(WM_LBUTTONUP, event);
        } else if (event->button() == Qt::MiddleButton) {
            Send(WM_MBUTTONUP, event);
        }
    }

    // The keys the windows know reach them as WM_KEYDOWN; any other goes on to the widgets
    // around, as do those a window has no handler for.
    void keyPressEvent(QKeyEvent* event) override {
        TMessage m;
        switch (event->key()) {
            case Qt::Key_Escape:
                m.Key = VK_ESCAPE;
                break;
            default:
                event->ignore();
                return;
        }
        m.RepeatCount = static_cast<uint>(std::max(1, event->count()));
        m.KeyFlags = event->isAutoRepeat() ? uint(KF_REPEAT) : 0u;
        if (!Owner.Dispatch(TEventKey::Message(WM_KEYDOWN), m)) {
            event->ignore();
        }
    }

    void timerEvent(QTimerEvent* event) override { Owner.HandleTimer(event->timerId()); }

  private:
    void Send(uint msg, QMouseEvent* event) {
        constexpr uint MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8,
                       MK_MBUTTON = 0x10;
        TMessage m;
        const auto buttons = event->buttons();
        const auto mods = event->modifiers();
        m.ModKeys = (buttons & Qt::LeftButton ? MK_LBUTTON : 0) |
                    (buttons & Qt::RightButton ? MK_RBUTTON : 0) |
                    (buttons & Qt::MiddleButton ? MK_MBUTTON : 0) |
                    (mods & Qt::ShiftModifier ? MK_SHIFT : 0) |
                    (mods & Qt::ControlModifier ? MK_CONTROL : 0);
        const QPoint p = event->position().toPoint();
        m.Point = {p.x(), p.y()};
        Owner.Dispatch(TEventKey::Message(msg), m);
    }

    TWindow& Owner;
};

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : Title(title ? DecodeText(title) : QString()), Parent(nullptr), Module(module) {
    SetParent(parent);
}

TWindow::~TWindow() {
    while (!Children.empty()) {
        delete Children.back();  // its destructor takes it off the list
    }
    SetParent(nullptr);
    delete Widget.data();
}

void TWindow::SetParent(TWindow* parent) {
    if (Parent) {
        auto& siblings = Parent->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    Parent = parent;
    if (Parent) {
        Parent->Children.push_back(this);
    }
}

TWindow* TWindow::FromHandle(const QWidget* widget) {
    if (!widget) {
        return nullptr;
    }
    return static_cast<TWindow*>(widget->property(WindowProperty).value<void*>());
}

TModule* TWindow::GetModule() const {
    return Module ? Module : &TModule::Default();
}

QWidget* TWindow::MakeWidget(QWidget* parentWidget) {
    return new TWindowWidget(*this, parentWidget);
}

bool TWindow::Create() {
    if (IsCreated()) {
        return true;
    }
    QWidget* parentWidget = Parent ? Parent->ChildParentWidget() : nullptr;
    QWidget* widget = MakeWidget(parentWidget);
    if (!widget) {
        return false;
    }
    Widget = widget;
    widget->setProperty(WindowProperty, QVariant::fromValue(static_cast<void*>(this)));
    if (Attr.W > 0 && Attr.H > 0 && OuterWidget() == widget) {
        widget->setGeometry(Attr.X, Attr.Y, Attr.W, Attr.H);
    }
    ApplyCaption();
    ApplyIcon();
    SetupWindow();
    if (parentWidget && OuterWidget() == widget && !widget->isWindow()) {
        widget->show();
    }
    return true;
}

void TWindow::SetupWindow() {
    const std::vector<TWindow*> children = Children;
    for (TWindow* child : children) {
        child->Create();
    }
}

const TResponseEntry* TWindow::Find(const TEventKey&) const {
    return nullptr;
}

bool TWindow::Dispatch(const TEventKey& key, const TMessage& message) {
    if (const TResponseEntry* entry = Find(key)) {
        TMessage m = message;
        m.Code = key.Code;
        (*entry)(*this, m);
        return true;
    }
    return false;
}

void TWindow::ChildNotify(int controlId, uint code) {
    const uint id = static_cast<uint>(controlId);
    if (Dispatch(TEventKey::Notify(id, code))) {
        return;
    }
    if (code == BN_CLICKED) {
        Dispatch(TEventKey::Command(id));
    }
}

void TWindow::Paint(TDC&, bool, const TRect&) {}

bool TWindow::CanClose() {
    for (TWindow* child : Children) {
        if (!child->CanClose()) {
            return false;
        }
    }
    return true;
}

void TWindow::CloseWindow(int) {
    if (CanClose() && OuterWidget()) {
        OuterWidget()->close();
    }
}

void TWindow::SetCaption(const QString& caption) {
    Title = caption;
    if (IsCreated()) {
        ApplyCaption();
    }
}

namespace {
// A title bar shows far fewer characters than this, and Qt lays out the whole title each time
// it draws or measures it: a longer caption is shown with its middle left out, keeping its
// beginning and its end (where a graph's read-out stands).
constexpr qsizetype ShownTitleHead = 256;
constexpr qsizetype ShownTitleTail = 767;

QString ShownTitle(const QString& title) {
    if (title.size() <= ShownTitleHead + 1 + ShownTitleTail) {
        return title;
    }
    qsizetype head = ShownTitleHead;
    qsizetype tail = title.size() - ShownTitleTail;
    // Never half of a surrogate pair.
    if (title[head - 1].isHighSurrogate()) {
        --head;
    }
    if (title[tail].isLowSurrogate()) {
        ++tail;
    }
    return title.left(head) + QChar(0x2026) + title.mid(tail);
}
}  // namespace

void TWindow::ApplyCaption() {
    if (QWidget* outer = OuterWidget(); outer && !Title.isNull()) {
        // "[*]" is Qt's placeholder for the modified mark; doubled, it shows as itself.
        QString shown = ShownTitle(Title);
        shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        outer->setWindowTitle(shown);
    }
}

void TWindow::SetIcon(TModule* module, std::string_view iconName) {
    Icon = (module ? module : GetModule())->LoadIcon(iconName);
    ApplyIcon();
}

void TWindow::ApplyIcon() {
    if (QWidget* outer = OuterWidget(); outer && !Icon.isNull()) {
        outer->setWindowIcon(Icon);
    }
}

void TWindow::SetCursor(TCursor cursor) {
    if (Widget) {
        Widget->setCursor(cursor == TCursor::Cross ? Qt::CrossCursor : Qt::ArrowCursor);
    }
}

void TWindow::Invalidate(bool erase) {
    const TRect client = GetClientRect();
    InvalidateRect(client, erase);
}

void TWindow::InvalidateRect(const TRect& rect, bool erase) {
    if (rect.IsEmpty()) {
        return;
    }
    const QRect r(rect.left, rect.top, rect.Width(), rect.Height());
    InvalidRegion += r;
    EraseInvalid = EraseInvalid || erase;
    if (Widget) {
        Widget->update(r);
    }
}

void TWindow::UpdateWindow() {
    PaintInvalidArea();
    if (Widget) {
        Widget->update();
    }
}

TRect TWindow::GetClientRect() const {
    if (!Widget) {
        return {};
    }
    return {0, 0, Widget->width(), Widget->height()};
}

void TWindow::HandleResize(const QSize& size, uint sizeType) {
    if (size != Image.size()) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!Image.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, Image);
        }
        Image = std::move(image);
    }
    TMessage m;
    m.SizeType = sizeType;
    m.Size = {size.width(), size.height()};
    Dispatch(TEventKey::Message(WM_SIZE), m);
}

void TWindow::PaintInvalidArea() {
    const QRegion region = InvalidRegion & QRect(QPoint(0, 0), Image.size());
    const bool erase = EraseInvalid;
    InvalidRegion = QRegion();
    EraseInvalid = false;
    if (region.isEmpty()) {
        return;
    }
    QPainter painter(&Image);
    painter.setClipRegion(region);
    const QRect box = region.boundingRect();
    if (erase) {
        painter.fillRect(box, Qt::white);
    }
    TRect clip{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    TPainterDC dc(painter, clip);
    Paint(dc, erase, clip);
}

void TWindow::EvSize(uint, const TSize&) {}

void TWindow::SetCapture() {
    if (Widget) {
        Widget->grabMouse();
    }
}

void TWindow::ReleaseCapture() {
    if (Widget) {
        Widget->releaseMouse();
    }
}

bool TWindow::SetTimer(uint id, uint ms) {
    if (!Widget) {
        return false;
    }
    KillTimer(id);
    const int qtId = Widget->startTimer(static_cast<int>(ms));
    if (qtId == 0) {
        return false;
    }
    Timers[id] = qtId;
    return true;
}

bool TWindow::KillTimer(uint id) {
    const auto it = Timers.find(id);
    if (it == Timers.end()) {
        return false;
    }
    if (Widget) {
        Widget->killTimer(it->second);
    }
    Timers.erase(it);
    return true;
}

void TWindow::HandleTimer(int qtTimerId) {
    for (const auto& [id, qtId] : Timers) {
        if (qtId == qtTimerId) {
            TMessage m;
            m.TimerId = id;
            Dispatch(TEventKey::Message(WM_TIMER), m);
            return;
        }
    }
}

int TWindow::MessageBox(const QString& text, const QString& caption, uint type) {
    QWidget* owner = Widget ? Widget->window() : nullptr;
    return ShowMessageBox(owner, text, caption, type);
}
