#include "framework/DropDownList.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

TDropDownList::TDropDownList(QWidget* parent) : QComboBox(parent) {
    // Styles that open the list as a menu over the box (Fusion, the Linux default) ignore the
    // number of visible rows and let a long list cover the screen; this property asks every
    // style for a list under the box instead.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

int TDropDownList::WidthFor(const QString& text) const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize contents(fontMetrics().horizontalAdvance(text), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).width();
}

void TDropDownList::showPopup() {
    if (ListHeight > 0 && count() > 0) {
        // Whole rows fill the height the list's frame and its container's leave, as a list box
        // of whole rows does; the rest scrolls.
        const int row = std::max(1, view()->sizeHintForRow(0));
        const int frame =
            2 * view()->frameWidth() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        setMaxVisibleItems(std::max(1, (ListHeight - frame) / row));
    }
    QComboBox::showPopup();
}
