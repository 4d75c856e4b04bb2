#include "framework/Frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>

#include "framework/CommandIds.h"
#include "framework/Mdi.h"
#include "framework/MenuAccessible.h"
#include "framework/Module.h"
#include "framework/ResourceTypes.h"
#include "framework/WindowList.h"

namespace {

class TFrameWidget : public QMainWindow {
  public:
    explicit TFrameWidget(TDecoratedMDIFrame& owner) : Owner(owner) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (!Owner.CanClose()) {
            event->ignore();
        }
    }

    // The children made before the frame first shows were activated while hidden, when no
    // child counts as active: the commands are weighed again once they can be.
    void showEvent(QShowEvent* event) override {
        QMainWindow::showEvent(event);
        Owner.UpdateCommandEnabling();
    }

  private:
    TDecoratedMDIFrame& Owner;
};

// Keeps a bar's hints out of the status bar when the bar shows none.
class THintFilter : public QObject {
  public:
    THintFilter(const TControlBar& bar, QObject* parent) : QObject(parent), Bar(bar) {}
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::StatusTip && Bar.GetHintMode() == TControlBar::NoHints;
    }

  private:
    const TControlBar& Bar;
};

}  // namespace

// ---- gadgets and decorations

TButtonGadget::TButtonGadget(uint bitmapId, uint commandId)
    : BitmapId(bitmapId), CommandId(commandId) {}

TGadgetWindowFont::TGadgetWindowFont(int pointSize, bool bold, bool italic) {
    setPointSize(pointSize);
    setBold(bold);
    setItalic(italic);
}

TStatusBar::TStatusBar(TWindow* parent, TBorderStyle, uint) : TDecoration(parent) {}

QWidget* TStatusBar::MakeWidget(QWidget* parentWidget) {
    return new QStatusBar(parentWidget);
}

TControlBar::TControlBar(TWindow* parent, TTileDirection, TGadgetWindowFont* font)
    : TDecoration(parent), Font(font) {}

TControlBar::~TControlBar() {
    for (TGadget* g : Gadgets) {
        delete g;
    }
    delete Font;
}

void TControlBar::Insert(TGadget* gadget) {
    Gadgets.push_back(gadget);
}

QWidget* TControlBar::MakeWidget(QWidget* parentWidget) {
    auto* bar = new QToolBar(parentWidget);
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    if (Font) {
        bar->setFont(*Font);
    }
    bar->installEventFilter(new THintFilter(*this, bar));
    return bar;
}

// ---- TDecoratedMDIFrame

TDecoratedMDIFrame::TDecoratedMDIFrame(const char* title, const char* menuResourceName,
                                       TMDIClient& client, bool trackMenuSelection, TModule* module)
    : TWindow(nullptr, title, module),
      MenuName(menuResourceName),
      Client(&client),
      TrackMenuSelection(trackMenuSelection) {
    client.SetParent(this);
}

TDecoratedMDIFrame::~TDecoratedMDIFrame() {
    // The client and its children go after this object's members: their going must not reach
    // back into the frame.
    QObject::disconnect(ActivationWatch);
}

QMainWindow* TDecoratedMDIFrame::GetMainWindow() const {
    return static_cast<QMainWindow*>(GetHandle());
}

QWidget* TDecoratedMDIFrame::MakeWidget(QWidget*) {
    auto* window = new TFrameWidget(*this);
    // The main window's own menu would only offer to hide the tool bar, with no way back.
    window->setContextMenuPolicy(Qt::NoContextMenu);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->resize(screen->availableGeometry().size() * 3 / 4);
    }
    BuildMenu(*window);
    return window;
}

QAction* TDecoratedMDIFrame::CommandAction(uint id, const QString& text, QObject* owner) {
    if (QAction* existing = GetCommandAction(id)) {
        return existing;
    }
    auto* action = new QAction(text, owner);
    ReadAsMenuItem(*action);
    if (TrackMenuSelection) {
        if (const char* hint = GetModule()->LoadString(id)) {
            action->setStatusTip(QString::fromUtf8(hint));
        }
    }
    QObject::connect(action, &QAction::triggered, [this, id] { ExecuteCommand(id); });
    Actions[id] = action;
    return action;
}

QAction* TDecoratedMDIFrame::GetCommandAction(uint id) const {
    const auto it = Actions.find(id);
    return it == Actions.end() ? nullptr : it->second;
}

void TDecoratedMDIFrame::BuildMenu(QMainWindow& window) {
    const TMenuResource* menu = GetModule()->FindMenu(MenuName ? MenuName : "");
    if (!menu) {
        return;
    }
    for (const TMenuPopupResource& popup : menu->Popups) {
        QMenu* m = window.menuBar()->addMenu(QString::fromUtf8(popup.Title));
        // A popup title's hint is the string just before its first command.
        for (const TMenuItemResource& item : popup.Items) {
            if (item.Command != 0) {
                if (const char* hint = GetModule()->LoadString(item.Command - 1);
                    hint && TrackMenuSelection) {
                    m->menuAction()->setStatusTip(QString::fromUtf8(hint));
                }
                break;
            }
        }
        for (const TMenuItemResource& item : popup.Items) {
            if (item.Command == 0) {
                m->addSeparator();
            } else {
                QAction* action =
                    CommandAction(item.Command, QString::fromUtf8(item.Text), &window);
                action->setCheckable(item.Checkable);
                m->addAction(action);
            }
        }
        const bool isWindowMenu = popup.IsWindowMenu;
        QObject::connect(m, &QMenu::aboutToShow, [this, m, isWindowMenu] {
            UpdateCommandEnabling();
            if (isWindowMenu) {
                FillWindowMenu(*m);
            }
        });
    }
}

void TDecoratedMDIFrame::FillWindowMenu(QMenu& menu) {
    for (QAction* a : WindowListActions) {
        menu.removeAction(a);
        delete a;
    }
    WindowListActions.clear();
    const std::vector<TMDIChild*> children = Client->GetMDIChildren();
    if (children.empty()) {
        return;
    }
    WindowListActions.push_back(menu.addSeparator());
    const TMDIChild* active = Client->GetActiveMDIChild();
    // The first nine, each under its digit; the others through a list, as a menu of a thousand
    // entries would run off the screen.
    constexpr std::size_t listed = 9;
    for (std::size_t i = 0; i < children.size() && i < listed; ++i) {
        TMDIChild* child = children[i];
        QString caption = WindowEntryText(child->GetCaption());
        caption.replace('&', QStringLiteral("&&"));
        QAction* a = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        a->setCheckable(true);
        a->setChecked(child == active);
        QObject::connect(a, &QAction::triggered, [this, child] { ActivateIfOpen(child); });
        WindowListActions.push_back(a);
    }
    if (children.size() > listed) {
        QAction* more = menu.addAction(QStringLiteral("&Autres fenêtres..."));
        QObject::connect(more, &QAction::triggered, [this] { ChooseFromAllWindows(); });
        WindowListActions.push_back(more);
    }
}

void TDecoratedMDIFrame::ChooseFromAllWindows() {
    const std::vector<TMDIChild*> children = Client->GetMDIChildren();
    const TMDIChild* active = Client->GetActiveMDIChild();
    QStringList captions;
    int current = -1;
    for (const TMDIChild* child : children) {
        if (child == active) {
            current = static_cast<int>(captions.size());
        }
        captions << child->GetCaption();
    }
    const int chosen = ChooseWindow(GetHandle(), captions, current);
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < children.size()) {
        ActivateIfOpen(children[static_cast<std::size_t>(chosen)]);
    }
}

void TDecoratedMDIFrame::ActivateIfOpen(TMDIChild* child) {
    // The child may have gone since the menu or the list was made.
    for (TMDIChild* c : Client->GetMDIChildren()) {
        if (c == child) {
            Client->ActivateChild(child);
        }
    }
}

void TDecoratedMDIFrame::Insert(TDecoration& decoration, TLocation location) {
    Decorations.emplace_back(&decoration, location);
}

void TDecoratedMDIFrame::SetupWindow() {
    TWindow::SetupWindow();
    QMainWindow* window = GetMainWindow();
    for (const auto& [decoration, location] : Decorations) {
        if (auto* status = qobject_cast<QStatusBar*>(decoration->GetHandle())) {
            window->setStatusBar(status);
        } else if (auto* bar = qobject_cast<QToolBar*>(decoration->GetHandle())) {
            window->addToolBar(location == Top ? Qt::TopToolBarArea : Qt::BottomToolBarArea, bar);
            for (TGadget* gadget : static_cast<TControlBar*>(decoration)->Gadgets) {
                if (auto* button = dynamic_cast<TButtonGadget*>(gadget)) {
                    QAction* action = CommandAction(button->GetCommandId(), QString(), window);
                    action->setIcon(QIcon(GetModule()->BitmapPath(button->GetBitmapId())));
                    bar->addAction(action);
                } else {
                    bar->addSeparator();
                }
            }
        }
    }
    if (QMdiArea* area = Client->GetArea()) {
        ActivationWatch = QObject::connect(area, &QMdiArea::subWindowActivated,
                                           [this] { UpdateCommandEnabling(); });
    }
    UpdateCommandEnabling();
}

void TDecoratedMDIFrame::SetAccelerators(const char* tableName) {
    const TAcceleratorTableResource* table = GetModule()->FindAccelerators(tableName);
    if (!table || !GetHandle()) {
        return;
    }
    for (const TAcceleratorResource& entry : table->Entries) {
        auto* shortcut = new QShortcut(QKeySequence(entry.Key), GetHandle());
        shortcut->setContext(Qt::WindowShortcut);
        const uint id = entry.Command;
        QObject::connect(shortcut, &QShortcut::activated, [this, id] { ExecuteCommand(id); });
    }
}

void TDecoratedMDIFrame::ExecuteCommand(uint id) {
    const TEventKey key = TEventKey::Command(id);
    TWindow* chain[] = {Client->GetActiveMDIChild(), Client, this};
    for (TWindow* w : chain) {
        if (w && w->Dispatch(key)) {
            break;
        }
    }
    UpdateCommandEnabling();
}

bool TDecoratedMDIFrame::IsCommandHandled(uint id) const {
    const TEventKey key = TEventKey::Command(id);
    const TWindow* chain[] = {Client->GetActiveMDIChild(), Client, this};
    for (const TWindow* w : chain) {
        if (w && w->Find(key)) {
            return true;
        }
    }
    return false;
}

bool TDecoratedMDIFrame::IsCommandChecked(uint id) {
    TMessage message;
    TCommandEnabler enabler;
    message.Enabler = &enabler;
    const TEventKey key = TEventKey::CommandEnable(id);
    TWindow* chain[] = {Client->GetActiveMDIChild(), Client, this};
    for (TWindow* w : chain) {
        if (w && w->Dispatch(key, message)) {
            return enabler.GetCheck();
        }
    }
    return false;
}

void TDecoratedMDIFrame::UpdateCommandEnabling() {
    for (const auto& [id, action] : Actions) {
        action->setEnabled(IsCommandHandled(id));
        if (action->isCheckable()) {
            action->setChecked(IsCommandChecked(id));
        }
    }
}

void TDecoratedMDIFrame::CmExit() {
    CloseWindow();
}

const TResponseEntry* TDecoratedMDIFrame::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvCommand(CM_EXIT, &TDecoratedMDIFrame::CmExit),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TWindow::Find(key);
}
