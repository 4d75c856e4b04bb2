// The decorated MDI frame: menu, tool bar, status bar with hints, and command routing.
#pragma once

#include <QFont>
#include <map>
#include <vector>

#include "framework/Window.h"

class QAction;
class QObject;
class QMainWindow;
class QMenu;
class TMDIChild;
class TMDIClient;
class TDecoratedMDIFrame;

// Tool-bar gadgets.
class TGadget {
  public:
    virtual ~TGadget() = default;
};

class TButtonGadget : public TGadget {
  public:
    // The glyph is the bitmap `bitmapId`; the button sends `commandId`. It is created up, not
    // repeating and disabled: command enabling turns it on.
    TButtonGadget(uint bitmapId, uint commandId);

    uint GetBitmapId() const { return BitmapId; }
    uint GetCommandId() const { return CommandId; }

  private:
    uint BitmapId;
    uint CommandId;
};

class TSeparatorGadget : public TGadget {};

class TGadgetWindowFont : public QFont {
  public:
    TGadgetWindowFont(int pointSize, bool bold, bool italic);
};

// A window that a frame places along one of its edges.
class TDecoration : public TWindow {
  public:
    using TWindow::TWindow;
};

class TStatusBar : public TDecoration {
  public:
    enum TBorderStyle { Recessed };
    TStatusBar(TWindow* parent, TBorderStyle style = Recessed, uint modeIndicators = 0);

  protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;
};

class TControlBar : public TDecoration {
  public:
    enum TTileDirection { Horizontal };
    enum THintMode { NoHints, EnterHints };
    TControlBar(TWindow* parent, TTileDirection direction = Horizontal,
                TGadgetWindowFont* font = nullptr);
    ~TControlBar() override;

    // The bar owns the gadgets.
    void Insert(TGadget* gadget);
    void SetHintMode(THintMode mode) { HintMode = mode; }
    THintMode GetHintMode() const { return HintMode; }

  protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;

  private:
    friend class TDecoratedMDIFrame;
    std::vector<TGadget*> Gadgets;
    TGadgetWindowFont* Font;
    THintMode HintMode = NoHints;
};

class TDecoratedMDIFrame : public TWindow {
  public:
    enum TLocation { Top, Bottom };

    TDecoratedMDIFrame(const char* title, const char* menuResourceName, TMDIClient& client,
                       bool trackMenuSelection = false, TModule* module = nullptr);
    ~TDecoratedMDIFrame() override;

    void Insert(TDecoration& decoration, TLocation location);
    TMDIClient* GetClientWindow() const { return Client; }

    // Sends a command along the chain: the active MDI child, the client, the frame.
    void ExecuteCommand(uint id);
    // Whether some window of the chain handles the command now.
    bool IsCommandHandled(uint id) const;
    // Whether the command's check item is marked: as the first window of the chain that says
    // so; unmarked when none does.
    bool IsCommandChecked(uint id);
    // Enables each menu item and tool button exactly when its command is handled, and marks
    // each check item as the windows say.
    void UpdateCommandEnabling();
    // The action of a command of the menu or tool bar, or null.
    QAction* GetCommandAction(uint id) const;
    // Applies an accelerator table: its keys send their commands wherever the focus is in the
    // frame.
    void SetAccelerators(const char* tableName);

    QMainWindow* GetMainWindow() const;
    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;
    void SetupWindow() override;
    void CmExit();

  private:
    void BuildMenu(QMainWindow& window);
    void FillWindowMenu(QMenu& menu);
    // "Autres fenêtres...": every window in a list, the one chosen made active.
    void ChooseFromAllWindows();
    void ActivateIfOpen(TMDIChild* child);
    // The action of a command, made on first use and owned by `owner`.
    QAction* CommandAction(uint id, const QString& text, QObject* owner);

    const char* MenuName;
    TMDIClient* Client;
    bool TrackMenuSelection;
    std::vector<std::pair<TDecoration*, TLocation>> Decorations;
    std::map<uint, QAction*> Actions;
    std::vector<QAction*> WindowListActions;
    QMetaObject::Connection ActivationWatch;
};
