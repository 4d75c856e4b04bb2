// Controls: child windows over Qt's widgets. A control either makes its own widget at its
// creation attributes or, in a dialog, takes the widget of the template control of its id.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Window.h"

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class TDropDownList;

class TControl : public TWindow {
  public:
    // A control of its own at (x, y, w, h) in the parent's client pixels.
    TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
             TModule* module = nullptr);
    // The control `resourceId` of the parent dialog's template.
    TControl(TWindow* parent, int resourceId, TModule* module = nullptr);

    bool TransferEnabled() const { return Transfers; }
    // Takes or fills its field; false when the field is not of its kind.
    virtual bool Transfer(TTransferField field, TTransferDirection direction);

  protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;
    // Makes the widget of a control of its own.
    virtual QWidget* MakeOwnWidget(QWidget* parentWidget) = 0;
    // Connects the widget's signals; called once the widget exists.
    virtual void Attach() {}
    void Notify(uint code);
    void EnableTransfer() { Transfers = true; }

    // Set while the program itself changes a selection, so that only the user's changes notify.
    bool Programmatic = false;

  private:
    bool FromResource;
    bool Transfers = false;
};

class TButton : public TControl {
  public:
    TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
            bool isDefault = false, TModule* module = nullptr);
    TButton(TWindow* parent, int resourceId, TModule* module = nullptr);

  protected:
    QWidget* MakeOwnWidget(QWidget* parentWidget) override;
    void Attach() override;

  private:
    bool IsDefault = false;
    bool OwnWidget;
};

// A button that is checked or not: its state transfers as a 16-bit 1 or 0.
class TCheckableButton : public TControl {
  public:
    uint GetCheck() const;
    void SetCheck(uint state);
    bool Transfer(TTransferField field, TTransferDirection direction) override;

  protected:
    TCheckableButton(TWindow* parent, int resourceId, TModule* module);
    QAbstractButton* Button() const;
};

class TRadioButton : public TCheckableButton {
  public:
    TRadioButton(TWindow* parent, int resourceId, TModule* module = nullptr);

  protected:
    QWidget* MakeOwnWidget(QWidget* parentWidget) override;
};

class TCheckBox : public TCheckableButton {
  public:
    TCheckBox(TWindow* parent, int resourceId, TModule* module = nullptr);

  protected:
    QWidget* MakeOwnWidget(QWidget* parentWidget) override;
};

class TEdit : public TControl {
  public:
    // `textLimit` counts the terminating zero of the original API: textLimit - 1 characters fit.
    TEdit(TWindow* parent, int resourceId, uint textLimit = 0, TModule* module = nullptr);

    std::string GetText() const;  // UTF-8
    void SetText(std::string_view text);
    bool Transfer(TTransferField field, TTransferDirection direction) override;

  protected:
    QWidget* MakeOwnWidget(QWidget* parentWidget) override;
    void Attach() override;
    QLineEdit* Line() const;

  private:
    uint TextLimit;
};

// A combo box's transfer data: its strings and the selected index (-1: none).
struct TComboBoxData {
    std::vector<std::string> Strings;
    int SelIndex = -1;

    void AddString(std::string_view text, bool select = false);
    int GetSelIndex() const { return SelIndex; }
};

// A drop-down list, never sorted. Raises CBN_SELCHANGE when the user picks an entry.
class TComboBox : public TControl {
  public:
    TComboBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    int AddString(std::string_view text);  // the system's 8-bit text
    void ClearList();
    int GetCount() const;
    int GetSelIndex() const;
    void SetSelIndex(int index);  // -1 clears the selection
    bool Transfer(TTransferField field, TTransferDirection direction) override;

  protected:
    QWidget* MakeOwnWidget(QWidget* parentWidget) override;
    void Attach() override;
    TDropDownList* Combo() const;

  private:
    int WidestEntry = 0;  // the text width of the widest entry so far, in pixels
};

// A single-selection list, never sorted. Raises LBN_SELCHANGE when the user selects an entry.
class TListBox : public TControl {
  public:
    TListBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    int AddString(std::string_view text);  // the system's 8-bit text
    void DeleteString(int index);
    int GetCount() const;
    int GetSelIndex() const;
    void SetSelIndex(int index);  // -1 clears the selection

  protected:
    QWidget* MakeOwnWidget(QWidget* parentWidget) override;
    void Attach() override;
    QListWidget* List() const;
};

// A scroll bar control: a line step of 1 and a page step of 10 unless changed. A user's action
// moves the position first, then notifies the parent with the SB_ code of the action.
class TScrollBar : public TControl {
  public:
    TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar,
               TModule* module = nullptr);

    void SetRange(int min, int max, bool redraw = true);
    void GetRange(int& min, int& max) const;
    void SetPosition(int position, bool redraw = true);
    int GetPosition() const;
    int GetPageMagnitude() const { return PageMagnitude; }
    void SetPageMagnitude(int page);

  protected:
    QWidget* MakeOwnWidget(QWidget* parentWidget) override;
    void Attach() override;
    QScrollBar* Bar() const;

  private:
    bool Horizontal;
    int Min = 0, Max = 100, Position = 0;
    static constexpr int LineMagnitude = 1;  // one position per arrow click
    int PageMagnitude = 10;
};
