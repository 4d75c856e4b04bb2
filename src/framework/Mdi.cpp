#include "framework/Mdi.h"
#include "framework/CommandIds.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Asks the child whether it may close, and ends it when it does.
class TCloseFilter : public QObject {
  public:
    TCloseFilter(TMDIChild& child, QObject* parent) : QObject(parent), Child(child) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            if (!Child.CanClose()) {
                event->ignore();
                return true;
            }
            Child.Destroy();
        }
        return false;
    }

  private:
    TMDIChild& Child;
};

// The client area. Qt sizes it after the largest of its children, asking each one's size hint,
// which lays out its title, on every layout pass: with thousands of children each new window
// became a pass over all of them. The frame sets its own size; the client's hint keeps the part
// that does not depend on the children.
class TMdiArea : public QMdiArea {
  public:
    using QMdiArea::QMdiArea;

    QSize sizeHint() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->virtualSize() * 2 / 3 : QSize(640, 480);
    }
};

// A child's frame. Qt makes a child the active one when it becomes visible, and each activation
// passes over every other child: a batch of windows created while the client is hidden would be
// activated one after the other, each time over all of them, when the frame is shown.
class TMdiFrame : public QMdiSubWindow {
  public:
    using QMdiSubWindow::QMdiSubWindow;

    // The next time the window becomes visible, it is not activated for it.
    void SkipActivationOnShow() { SkipShowActivation = true; }

  protected:
    // The frame's children are shown first: the inner window's showing activates through here.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (SkipShowActivation && object == widget() && event->type() == QEvent::Show) {
            return false;
        }
        return QMdiSubWindow::eventFilter(object, event);
    }

    // Then the frame's own showing, which activates too. Qt activates only an enabled window:
    // the frame is marked disabled for this call alone, without the events of a real disabling.
    void showEvent(QShowEvent* event) override {
        if (!SkipShowActivation) {
            QMdiSubWindow::showEvent(event);
            return;
        }
        SkipShowActivation = false;
        const bool disabled = testAttribute(Qt::WA_Disabled);
        setAttribute(Qt::WA_Disabled, true);
        QMdiSubWindow::showEvent(event);
        setAttribute(Qt::WA_Disabled, disabled);
    }

  private:
    bool SkipShowActivation = false;
};

}  // namespace

// ---- TMDIClient

TMDIClient::TMDIClient(TModule* module) : TWindow(nullptr, nullptr, module) {}

QWidget* TMDIClient::MakeWidget(QWidget* parentWidget) {
    auto* area = new TMdiArea(parentWidget);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // In place before the client sets itself up, so that its children get their room.
    if (auto* frame = qobject_cast<QMainWindow*>(parentWidget)) {
        frame->setCentralWidget(area);
    }
    return area;
}

QMdiArea* TMDIClient::GetArea() const {
    return static_cast<QMdiArea*>(GetHandle());
}

namespace {
// The children of `area` that are shown or minimised, in `order`.
std::vector<TMDIChild*> ChildrenOf(const QMdiArea* area, QMdiArea::WindowOrder order) {
    std::vector<TMDIChild*> children;
    if (!area) {
        return children;
    }
    for (QMdiSubWindow* sub : area->subWindowList(order)) {
        if (auto* child = dynamic_cast<TMDIChild*>(TWindow::FromHandle(sub->widget()))) {
            if (sub->isVisible() || sub->isMinimized()) {
                children.push_back(child);
            }
        }
    }
    return children;
}
}  // namespace

std::vector<TMDIChild*> TMDIClient::GetMDIChildren() const {
    return ChildrenOf(GetArea(), QMdiArea::CreationOrder);
}

std::vector<TMDIChild*> TMDIClient::GetMDIChildrenByActivation() const {
    // Qt lists the one activated last at the end.
    std::vector<TMDIChild*> children = ChildrenOf(GetArea(), QMdiArea::ActivationHistoryOrder);
    std::reverse(children.begin(), children.end());
    const auto active = std::find(children.begin(), children.end(), GetActiveMDIChild());
    if (active != children.end()) {
        std::rotate(children.begin(), active, active + 1);
    }
    return children;
}

TMDIChild* TMDIClient::GetActiveMDIChild() const {
    return ActiveChildOf(GetArea());
}

TMDIChild* TMDIClient::ActiveChildOf(const QMdiArea* area) {
    if (!area) {
        return nullptr;
    }
    // The current window, even while the application itself is not the active one.
    QMdiSubWindow* sub = area->currentSubWindow();
    if (!sub || !sub->isVisible()) {
        return nullptr;
    }
    return dynamic_cast<TMDIChild*>(TWindow::FromHandle(sub->widget()));
}

void TMDIClient::ActivateChild(TMDIChild* child) {
    if (GetArea() && child && child->GetFrame()) {
        if (child->GetFrame()->isMinimized()) {
            child->GetFrame()->showNormal();
        }
        GetArea()->setActiveSubWindow(child->GetFrame());
    }
}

std::size_t TMDIClient::CreateChildren(const std::vector<TMDIChild*>& children,
                                       const std::function<bool(std::size_t)>& goOn) {
    std::size_t created = 0;
    TMDIChild* last = nullptr;
    for (TMDIChild* child : children) {
        if (!child->CreateInactive()) {
            break;
        }
        last = child;
        ++created;
        if (goOn && created < children.size() && !goOn(created)) {
            break;
        }
    }
    ActivateChild(last);
    return created;
}

void TMDIClient::CascadeChildren() {
    QMdiArea* area = GetArea();
    if (!area) {
        return;
    }
    // Bottom of the stack first, so that the window in front ends on the last step.
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isVisible() && !sub->isMinimized() &&
            dynamic_cast<TMDIChild*>(TWindow::FromHandle(sub->widget()))) {
            windows.push_back(sub);
        }
    }
    if (windows.empty()) {
        return;
    }
    for (QMdiSubWindow* sub : windows) {
        if (sub->isMaximized()) {
            sub->showNormal();
        }
    }
    // One step is the height of a title bar with its frame: where the window's client area
    // starts. Every window takes the same size, the client area less the room the steps need,
    // so that the graphs keep their size however many windows there are; past the steps that
    // fit in a third of the height the staircase starts again from the corner.
    const QRect space = area->viewport()->rect();
    const int step = std::max(1, windows.front()->widget()->mapTo(windows.front(), QPoint()).y());
    const int steps = space.height() / (3 * step);
    const QSize size(std::max(space.width() - step * steps, step),
                     std::max(space.height() - step * steps, step));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const int offset = step * static_cast<int>(i % static_cast<std::size_t>(steps + 1));
        windows[i]->setGeometry(QRect(QPoint(offset, offset), size));
    }
}

void TMDIClient::TileChildren() {
    QMdiArea* area = GetArea();
    if (!area) {
        return;
    }
    std::vector<QMdiSubWindow*> windows;
    for (TMDIChild* child : GetMDIChildren()) {
        if (!child->GetFrame()->isMinimized()) {
            windows.push_back(child->GetFrame());
        }
    }
    const int n = static_cast<int>(windows.size());
    if (n == 0) {
        return;
    }
    // Columns side by side; past three windows, a grid whose columns hold the extra rows.
    const int columns = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(double(n))));
    const QRect space = area->viewport()->rect();
    int index = 0;
    for (int c = 0; c < columns; ++c) {
        const int rows = n / columns + (c >= columns - n % columns ? 1 : 0);
        const int x0 = space.width() * c / columns;
        const int x1 = space.width() * (c + 1) / columns;
        for (int r = 0; r < rows; ++r, ++index) {
            const int y0 = space.height() * r / rows;
            const int y1 = space.height() * (r + 1) / rows;
            QMdiSubWindow* sub = windows[static_cast<std::size_t>(index)];
            if (sub->isMaximized()) {
                sub->showNormal();
            }
            sub->setGeometry(x0, y0, x1 - x0, y1 - y0);
        }
    }
}

void TMDIClient::ArrangeIcons() {
    QMdiArea* area = GetArea();
    if (!area) {
        return;
    }
    const QRect space = area->viewport()->rect();
    int x = 0;
    int y = space.height();
    for (TMDIChild* child : GetMDIChildren()) {
        QMdiSubWindow* sub = child->GetFrame();
        if (!sub->isMinimized()) {
            continue;
        }
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > space.width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height());
        x += size.width();
    }
}

bool TMDIClient::CloseChildren() {
    const std::vector<TMDIChild*> children = GetMDIChildren();
    for (TMDIChild* child : children) {
        if (!child->CanClose()) {
            return false;
        }
    }
    for (TMDIChild* child : children) {
        child->Destroy();
    }
    return true;
}

const TResponseEntry* TMDIClient::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvCommand(CM_ARRANGEICONS, &TMDIClient::CmArrangeIcons),
        EvCommand(CM_CASCADECHILDREN, &TMDIClient::CmCascadeChildren),
        EvCommand(CM_CLOSECHILDREN, &TMDIClient::CmCloseChildren),
        EvCommand(CM_TILECHILDREN, &TMDIClient::CmTileChildren),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TWindow::Find(key);
}

// ---- TMDIChild

TMDIChild::TMDIChild(TMDIClient& parent, const char* title, TModule* module)
    : TWindow(&parent, title, module) {}

TMDIChild::~TMDIChild() {
    delete Frame.data();
}

bool TMDIChild::Create() {
    return CreateShown(true);
}

bool TMDIChild::CreateInactive() {
    return CreateShown(false);
}

bool TMDIChild::CreateShown(bool activate) {
    ActivateWhenShown = activate;
    if (!TWindow::Create()) {
        return false;
    }
    Frame->show();
    if (activate) {
        static_cast<TMDIClient*>(GetParent())->ActivateChild(this);
    }
    return true;
}

QWidget* TMDIChild::MakeWidget(QWidget*) {
    auto* client = static_cast<TMDIClient*>(GetParent());
    QWidget* inner = TWindow::MakeWidget(nullptr);
    // The active child has the keyboard, as an MDI child has the focus once activated: its
    // frame hands the focus to a window that takes it.
    inner->setFocusPolicy(Qt::ClickFocus);
    auto* frame = new TMdiFrame(client->GetArea()->viewport());
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWidget(inner);
    if (!ActivateWhenShown) {
        frame->SkipActivationOnShow();
    }
    Frame = client->GetArea()->addSubWindow(frame);
    Frame->installEventFilter(new TCloseFilter(*this, Frame));
    if (Attr.W > 0 && Attr.H > 0) {
        Frame->resize(Attr.W, Attr.H);
    }
    return inner;
}

QWidget* TMDIChild::OuterWidget() const {
    return Frame;
}

void TMDIChild::Destroy() {
    if (Destroying) {
        return;
    }
    Destroying = true;
    if (Frame) {
        Frame->hide();
    }
    // The object goes once the current event is done with it.
    QTimer::singleShot(0, GetParent()->GetHandle(), [this] { delete this; });
}
