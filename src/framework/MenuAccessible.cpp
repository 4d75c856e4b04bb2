#include "framework/MenuAccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

// Marks the actions that ReadAsMenuItem covers.
constexpr const char* ReadAsMenuItemProperty = "plotixReadAsMenuItem";

// A menu item's interface: Qt's own reads every mark after the first and the accelerator
// column out loud.
class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    explicit TMenuItemAccessible(QAction* action) : Action(action) {}

    bool isValid() const override { return Action && Menu(); }
    QObject* object() const override { return Action; }
    QWindow* window() const override { return Menu() ? Menu()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Menu());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!Action) {
            return QString();
        }
        const QString itemText = Action->text();
        switch (kind) {
            case QAccessible::Name:
                return AccessibleName(itemText);
            case QAccessible::Accelerator: {
                const qsizetype tab = itemText.indexOf('\t');
                return tab < 0 ? QString() : itemText.mid(tab + 1);
            }
            default:
                return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        QMenu* menu = Menu();
        if (!menu || !Action) {
            return QRect();
        }
        const QRect r = menu->actionGeometry(Action);
        return QRect(menu->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return Action && Action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QMenu* menu = Menu();
        if (!Action || !menu) {
            s.invalid = true;
            return s;
        }
        s.disabled = !Action->isEnabled();
        s.invisible = !Action->isVisible() || !menu->isVisible();
        s.focusable = Action->isEnabled();
        s.focused = menu->activeAction() == Action;
        s.checkable = Action->isCheckable();
        s.checked = Action->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && Action && Action->isEnabled()) {
            Action->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QMenu* Menu() const {
        if (Action) {
            for (QObject* o : Action->associatedObjects()) {
                if (auto* menu = qobject_cast<QMenu*>(o)) {
                    return menu;
                }
            }
        }
        return nullptr;
    }

    QPointer<QAction> Action;
};

QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (className != QLatin1String("QAction") || !action ||
        !action->property(ReadAsMenuItemProperty).toBool()) {
        return nullptr;
    }
    return new TMenuItemAccessible(action);
}

}  // namespace

QString AccessibleName(const QString& itemText) {
    const QString shown = itemText.left(itemText.indexOf('\t'));
    QString name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == '&' && i + 1 < shown.size()) {
            ++i;  // the marked letter, or the second "&" of "&&"
        }
        name += shown[i];
    }
    return name;
}

void ReadAsMenuItem(QAction& action) {
    static const bool installed = [] {
        QAccessible::installFactory(MenuItemFactory);
        return true;
    }();
    (void)installed;
    action.setProperty(ReadAsMenuItemProperty, true);
}
