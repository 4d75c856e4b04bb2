// The widget of a drop-down list: a combo box whose dropped list is as tall as the control's
// rectangle says, under every style.
#pragma once

#include <QComboBox>

class TDropDownList : public QComboBox {
  public:
    explicit TDropDownList(QWidget* parent);

    // The height in pixels that the dropped list may take; it shows the whole rows that fit and
    // scrolls the rest. 0 leaves the style's own height.
    void SetListHeight(int pixels) { ListHeight = pixels; }
    int GetListHeight() const { return ListHeight; }
    // The width the closed box needs to show `text` whole, in its font and style.
    int WidthFor(const QString& text) const;

    void showPopup() override;

  private:
    int ListHeight = 0;
};
