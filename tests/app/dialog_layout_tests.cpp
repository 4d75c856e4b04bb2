// Column names of 42 characters in every dialog that lists them: no control covers another, every
// control stays inside its dialog, and each drop-down list shows its longest entry whole unless
// its dialog has grown to the screen's width (two such lists side by side do not fit on the
// offscreen platform's screen of 800 pixels).
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QScreen>

#include "AppTestSupport.h"
#include "framework/DropDownList.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// Four names of 42 characters after time, each its own.
const std::string LongNames =
    "t tension_mesuree_sur_le_premier_banc_essai "
    "courant_mesure_sur_le_premier_banc_d_essai "
    "temperature_du_premier_banc_d_essai_en_deg "
    "pression_du_circuit_primaire_en_kilopascal\n"
    "0 1 2 3 4\n1 2 3 4 5\n";

// What is wrong with the dialog's layout, one line per fault; empty when nothing is.
std::string LayoutFaults(QDialog& d) {
    std::string faults;
    const auto name = [](const QWidget* w) {
        if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            return "button " + button->text().toStdString();
        }
        return std::string(w->metaObject()->className());
    };
    const QList<QWidget*> controls = d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect r = controls[i]->geometry();
        if (!d.rect().contains(r)) {
            faults += name(controls[i]) + " sticks out of the dialog\n";
        }
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (r.intersects(controls[j]->geometry())) {
                faults += name(controls[i]) + " covers " + name(controls[j]) + "\n";
            }
        }
        const bool roomLeft = d.width() < d.screen()->availableGeometry().width();
        if (const auto* list = dynamic_cast<const TDropDownList*>(controls[i]); list && roomLeft) {
            for (int k = 0; k < list->count(); ++k) {
                if (list->width() < list->WidthFor(list->itemText(k))) {
                    faults += "a list is narrower than " + list->itemText(k).toStdString() + "\n";
                }
            }
        }
    }
    return faults;
}

TEST(DialogLayout, LongColumnNamesNeverPutAControlOverAnother) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("long.txt", LongNames)});
    struct TCase {
        const char* Dialog;
        uint Command;
    };
    const TCase cases[] = {
        {"DIALOG_CARTESIEN", CM_TIMEGRAPH},       {"DIALOG_PHASE", CM_PHASEGRAPH},
        {"DIALOG_MULTI", CM_MULTIGRAPH},          {"DIALOG_MULTIPHASE", CM_MULTIPHASEGRAPH},
        {"DIALOG_MULTIPHASE", CM_MULTISTEPGRAPH}, {"DIALOG_PROPRIETES", CM_LINEOPTIONS},
        {"DIALOG_ECHELLES", CM_SCALES},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Dialog);
        if (c.Command == CM_LINEOPTIONS) {
            // The properties of a window of two curves: its list names them.
            TModalScript script({[](QDialog& d) {
                ButtonOf(d, 104)->click();
                ButtonOf(d, IDOK)->click();
            }});
            plotix.Command(CM_MULTIGRAPH);
        }
        std::string faults = "the dialog never ran";
        TModalScript script({[&faults](QDialog& d) { faults = LayoutFaults(d); }});
        plotix.Command(c.Command);
        EXPECT_EQ(faults, "");
    }
}

// With two files open, long names in the dialogs that offer every file's columns, and a long
// file name in their choosers.
TEST(DialogLayout, TheDialogsOfSeveralFilesToo) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("long.txt", LongNames)});
    plotix.Client().OpenFile(dir.Write("releve_du_second_banc_d_essai_de_decembre.txt", LongNames));
    RunEventsUntil([&] { return !plotix.Files().Opening(); });
    struct TCase {
        const char* Dialog;
        uint Command;
    };
    const TCase cases[] = {
        {"DIALOG_MULTIFICHIERS", CM_MULTIGRAPH},
        {"DIALOG_MULTIPHASEFICHIERS", CM_MULTIPHASEGRAPH},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Dialog);
        std::string faults = "the dialog never ran";
        TModalScript script({[&faults](QDialog& d) {
            EXPECT_NE(ComboOf(d, 110), nullptr) << "a file chooser";
            faults = LayoutFaults(d);
        }});
        plotix.Command(c.Command);
        EXPECT_EQ(faults, "");
    }
}

}  // namespace
