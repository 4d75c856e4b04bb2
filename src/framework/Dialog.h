// Dialogs built from the module's dialog templates, with transfer buffers.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "framework/ResourceTypes.h"
#include "framework/Window.h"

class QDialog;
struct TComboBoxData;

enum class TTransferDirection { SetData, GetData };

// One field of a transfer buffer, taken by the transferring controls in creation order:
// an edit's text, a combo box's strings and selection, a radio button's state (1 or 0).
using TTransferField = std::variant<std::string*, TComboBoxData*, uint16_t*>;
using TTransferBuffer = std::vector<TTransferField>;

class TDialog : public TWindow {
  public:
    TDialog(TWindow* parent, const char* resourceName, TModule* module = nullptr);

    // Creates the dialog, runs it modally and returns its result (-1 if its template is
    // missing). The object stays; TModule::ExecDialog deletes it.
    int Execute();
    void SetTransferBuffer(TTransferBuffer* buffer) { TransferBuffer = buffer; }
    virtual void TransferData(TTransferDirection direction);
    void EndDialog(int result);
    // Transfers the controls' data out and ends the dialog with `retVal`, when CanClose agrees.
    void CloseWindow(int retVal = IDOK) override;

    QDialog* GetDialog() const;
    // The widget of a control of the template.
    QWidget* GetTemplateControl(int id) const;
    // Pixels of a rectangle in dialog units, with this dialog's font.
    QRect MapDialogRect(int x, int y, int cx, int cy) const;

    // Widens a control to the right to `width` pixels where it is narrower, or where it reaches
    // over a control to its right: into the free room beside it first, then by moving the
    // controls to its right and growing the dialog, within the screen's width. A box around the
    // control widens with it. No control ends over another.
    static void WidenControl(QWidget& control, int width);

    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;
    void SetupWindow() override;

    void CmOk();
    void CmCancel();

  private:
    const char* ResourceName;
    const TDialogTemplate* Template = nullptr;
    TTransferBuffer* TransferBuffer = nullptr;
    std::map<int, QWidget*> TemplateControls;
    int BaseUnitX = 0;
    int BaseUnitY = 0;
};
