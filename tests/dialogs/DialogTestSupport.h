// Running the selection and property dialogs through the modal seam, working their controls as a
// user does.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <string>
#include <vector>

#include "ScopedModalHook.h"
#include "TestWindows.h"
#include "framework/Containers.h"
#include "framework/Dialog.h"
#include "framework/Modal.h"

inline QWidget* Control(QDialog& d, int id) {
    auto* dialog = dynamic_cast<TDialog*>(TWindow::FromHandle(&d));
    return dialog ? dialog->GetTemplateControl(id) : nullptr;
}
inline QComboBox& ComboOf(QDialog& d, int id) {
    return *qobject_cast<QComboBox*>(Control(d, id));
}
inline QListWidget& ListOf(QDialog& d, int id) {
    return *qobject_cast<QListWidget*>(Control(d, id));
}
inline void Click(QDialog& d, int id) {
    qobject_cast<QPushButton*>(Control(d, id))->click();
}

// The user picks entry `index` of a drop-down list.
inline void Pick(QComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

inline QStringList EntriesOf(const QListWidget& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        entries << list.item(i)->text();
    }
    return entries;
}

// The selected row of a list, or -1.
inline int SelectedRow(const QListWidget& list) {
    const auto items = list.selectedItems();
    return items.isEmpty() ? -1 : list.row(items.front());
}

inline std::vector<int> Values(const TIntArray& array) {
    std::vector<int> values;
    for (int i = 0; i < array.GetItemsInContainer(); ++i) {
        values.push_back(array[i].Value);
    }
    return values;
}

// Column names c0, c1, ..., over the program's dialog templates.
struct TColumnNames {
    TTestClient Client;
    std::vector<std::string> Names;

    explicit TColumnNames(int count) {
        for (int i = 0; i < count; ++i) {
            // Appended rather than concatenated: GCC 12 warns falsely on "c" + to_string.
            Names.push_back(std::to_string(i).insert(0, 1, 'c'));
        }
    }
};

// Runs `dialog` with `user` working it; resets the hook afterwards.
template <class F>
int RunWith(TDialog& dialog, F user) {
    const TScopedModalHook hook([&](QDialog& d) { user(d); });
    return dialog.Execute();
}
