#include "Mdi.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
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

}  // namespace

// ---- TMDIClient

TMDIClient::TMDIClient(TModule* module) : TWindow(nullptr, nullptr, module) {}

QWidget* TMDIClient::MakeWidget(QWidget* parentWidget) {
    auto* area = new QMdiArea(parentWidget);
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

std::vector<TMDIChild*> TMDIClient::GetMDIChildren() const {
    std::vector<TMDIChild*> children;
    if (!GetArea()) {
        return children;
    }
    for (QMdiSubWindow* sub : GetArea()->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = dynamic_cast<TMDIChild*>(TWindow::FromHandle(sub->widget()))) {
            if (sub->isVisible() || sub->isMinimized()) {
                children.push_back(child);
            }
        }
    }
    return children;
}

TMDIChild* TMDIClient::GetActiveMDIChild() const {
    if (!GetArea()) {
        return nullptr;
    }
    // The current window, even while the application itself is not the active one.
    QMdiSubWindow* sub = GetArea()->currentSubWindow();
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

void TMDIClient::CascadeChildren() {
    if (GetArea()) {
        GetArea()->cascadeSubWindows();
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
        EvCommand(24364, &TMDIClient::CmArrangeIcons),
        EvCommand(24361, &TMDIClient::CmCascadeChildren),
        EvCommand(24365, &TMDIClient::CmCloseChildren),
        EvCommand(24362, &TMDIClient::CmTileChildren),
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
    if (!TWindow::Create()) {
        return false;
    }
    Frame->show();
    static_cast<TMDIClient*>(GetParent())->ActivateChild(this);
    return true;
}

QWidget* TMDIChild::MakeWidget(QWidget*) {
    auto* client = static_cast<TMDIClient*>(GetParent());
    QWidget* inner = TWindow::MakeWidget(nullptr);
    Frame = client->GetArea()->addSubWindow(inner);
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
