// MDI: the client window that holds the child windows, and the child windows themselves.
#pragma once

#include <QMdiSubWindow>
#include <cstddef>
#include <functional>
#include <vector>

#include "framework/Window.h"

class QMdiArea;
class TMDIChild;

class TMDIClient : public TWindow {
  public:
    explicit TMDIClient(TModule* module = nullptr);

    // The child that commands go to first, or null.
    TMDIChild* GetActiveMDIChild() const;
    // The same for a client's area, reached without the client: for a window that outlives it
    // or that a child's going notifies while the client itself is being destroyed.
    static TMDIChild* ActiveChildOf(const QMdiArea* area);
    std::vector<TMDIChild*> GetMDIChildren() const;
    // The same, the active child first, then the others from the one active most recently.
    std::vector<TMDIChild*> GetMDIChildrenByActivation() const;
    void ActivateChild(TMDIChild* child);
    // Creates `children`, made with this client as their parent, in order, as Create does, but
    // makes only the last one the active child: for opening many windows at once, in time
    // proportional to their number. `goOn` is asked after each window with the number created so
    // far; when it says no, the rest are left uncreated. Returns the number created.
    std::size_t CreateChildren(const std::vector<TMDIChild*>& children,
                               const std::function<bool(std::size_t)>& goOn = {});

    // Each window one title height below and right of the one behind it, all of one size taken
    // from the client area. Minimised children stay where they are.
    void CascadeChildren();
    // Side by side, as vertical tiling does: columns first, then rows where the columns would
    // become too narrow. Minimised children stay where they are.
    void TileChildren();
    // Lines the minimised children up along the bottom edge.
    void ArrangeIcons();
    // Closes every child when each agrees.
    bool CloseChildren();

    QMdiArea* GetArea() const;
    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;

    void CmCascadeChildren() { CascadeChildren(); }
    void CmTileChildren() { TileChildren(); }
    void CmArrangeIcons() { ArrangeIcons(); }
    void CmCloseChildren() { CloseChildren(); }
};

class TMDIChild : public TWindow {
  public:
    TMDIChild(TMDIClient& parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMDIChild() override;

    // Creates the window inside its MDI frame, shows it and makes it the active child.
    bool Create() override;
    // The same, leaving the active child as it is, also when the window first becomes visible.
    bool CreateInactive();

    QMdiSubWindow* GetFrame() const { return Frame; }
    // Closing ends the window: the object is deleted once the event loop runs again.
    void Destroy();

  protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;
    QWidget* OuterWidget() const override;

  private:
    bool CreateShown(bool activate);

    QPointer<QMdiSubWindow> Frame;
    bool ActivateWhenShown = true;
    bool Destroying = false;
};
