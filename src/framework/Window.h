// TWindow: an interface object with a response table, owning its interface element (a QWidget)
// and its child windows. Windows that paint keep their client area as a persistent image and
// follow the Win32 painting model: changes invalidate, the next paint erases the invalid area and
// calls Paint with a device context clipped to it.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <map>
#include <string_view>
#include <vector>

#include "framework/Events.h"
#include "framework/WinTypes.h"

class TDC;
class TModule;

enum class TCursor { Arrow, Cross };

// Creation attributes.
struct TWindowAttr {
    int X = 0, Y = 0, W = 0, H = 0;  // outer geometry; W, H of 0: the platform chooses
    int Id = 0;                      // control id
};

class TWindow {
  public:
    explicit TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // Creates the interface element, then runs SetupWindow. Returns false if it could not.
    virtual bool Create();
    bool IsCreated() const { return !Widget.isNull(); }
    // The widget of the client area.
    QWidget* GetHandle() const { return Widget; }
    // The interface object of a widget made by the framework, or null.
    static TWindow* FromHandle(const QWidget* widget);

    TWindow* GetParent() const { return Parent; }
    // Makes this window a child of `parent` (before either is created).
    void SetParent(TWindow* parent);
    TModule* GetModule() const;
    const std::vector<TWindow*>& GetChildren() const { return Children; }

    // Response table lookup; TWindow's own table is empty.
    virtual const TResponseEntry* Find(const TEventKey& key) const;
    // Calls the handler of `key`; false when no table has one.
    bool Dispatch(const TEventKey& key, const TMessage& message = {});
    // A child control reports a notification: its parent's notification handler, or for a
    // button click without one the command of the button's id.
    void ChildNotify(int controlId, uint code);

    virtual void SetupWindow();
    // Draws the client area. The default draws nothing.
    virtual void Paint(TDC& dc, bool erase, const TRect& rect);
    virtual bool CanClose();
    // Closes the window when CanClose agrees.
    virtual void CloseWindow(int retVal = 0);

    void SetCaption(const QString& caption);
    QString GetCaption() const { return Title; }
    void SetIcon(TModule* module, std::string_view iconName);
    void SetCursor(TCursor cursor);

    // Win32 painting model.
    void Invalidate(bool erase = true);
    void InvalidateRect(const TRect& rect, bool erase = true);
    // Paints the invalid area at once (the next screen update shows it).
    void UpdateWindow();
    TRect GetClientRect() const;
    const QImage& GetWindowImage() const { return Image; }
    // The area invalidated and not yet painted, in client pixels.
    QRegion GetInvalidRegion() const { return InvalidRegion; }

    void SetCapture();
    void ReleaseCapture();

    // Starts timer `id` (WM_TIMER every `ms` milliseconds); false when none is available.
    bool SetTimer(uint id, uint ms);
    bool KillTimer(uint id);

    int MessageBox(const QString& text, const QString& caption, uint type);

    TWindowAttr Attr;

  protected:
    // Makes the client area's widget; the default is a painting window.
    virtual QWidget* MakeWidget(QWidget* parentWidget);
    // The widget that the children's widgets go into.
    virtual QWidget* ChildParentWidget() const { return Widget; }
    // The widget that is shown and closed: the client widget itself, or a frame around it.
    virtual QWidget* OuterWidget() const { return Widget; }
    // Applies the caption to the interface element.
    virtual void ApplyCaption();
    // An icon set before the window exists is applied when it is created.
    void ApplyIcon();

    void EvSize(uint sizeType, const TSize& size);

    QPointer<QWidget> Widget;
    QString Title;
    QIcon Icon;

  private:
    friend class TWindowWidget;
    friend class TClientDC;
    void HandleResize(const QSize& size, uint sizeType);
    void PaintInvalidArea();
    void HandleTimer(int qtTimerId);

    TWindow* Parent;
    TModule* Module;
    std::vector<TWindow*> Children;  // owned
    QImage Image;
    QRegion InvalidRegion;
    bool EraseInvalid = false;
    std::map<uint, int> Timers;  // our id -> Qt's id
};
