// A one-curve window over columns of the test's own, in a shown MDI client, and the controls of
// its running dialogs.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <utility>
#include <vector>

#include "GraphWindowProbe.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "data/ColumnStore.h"
#include "framework/Dialog.h"
#include "graph/GraphWindow.h"

struct TGraphFixture {
    TTestClient Client;

    // A created window of column "v" against column "t", of client size width x height.
    TChildGraphWindow& Open(TDdoubleColl x, TDdoubleColl y, bool scrollBars = false,
                            int width = 300, int height = 200) {
        std::vector<TDdoubleColl> columns;
        columns.push_back(std::move(x));
        columns.push_back(std::move(y));
        auto* w = new TChildGraphWindow(*Client, DataFileOf({"t", "v"}, std::move(columns)), 0, 1,
                                        scrollBars);
        w->Create();
        TTestClient::SetClientSize(*w, width, height);
        return *w;
    }
};

// The edit field `id` of a running dialog built from its template.
inline QLineEdit* Edit(QDialog& d, int id) {
    auto* dialog = static_cast<TDialog*>(TWindow::FromHandle(&d));
    return qobject_cast<QLineEdit*>(dialog->GetTemplateControl(id));
}

// The check box `id` of a running dialog built from its template.
inline QCheckBox* Box(QDialog& d, int id) {
    auto* dialog = static_cast<TDialog*>(TWindow::FromHandle(&d));
    return qobject_cast<QCheckBox*>(dialog->GetTemplateControl(id));
}

// Presses the button `id` of a running dialog built from its template.
inline void Press(QDialog& d, int id) {
    auto* dialog = static_cast<TDialog*>(TWindow::FromHandle(&d));
    qobject_cast<QPushButton*>(dialog->GetTemplateControl(id))->click();
}
