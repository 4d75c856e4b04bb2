// CM_TIMEGRAPH, CM_TIMEGRAPHSCROLL and CM_PHASEGRAPH: the column dialogs, their errors, and the
// windows they open.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "AppTestSupport.h"
#include "framework/Controls.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

const QStringList Names{"t", "x", "v", "e"};

class OneCurveCommands : public testing::Test {
  protected:
    OneCurveCommands() : Plotix({Dir.Write("data.txt", "t x v e\n0 1 2 3\n1 2 3 4\n2 0 1 5\n")}) {}

    // Runs `command` with `step` working its dialog; returns the windows it opened.
    std::vector<TChildGraphWindow*> Run(uint command, TModalScript::TStep step) {
        const auto before = Plotix.Graphs();
        TModalScript script({std::move(step)});
        Plotix.Command(command);
        Boxes = script.Boxes;
        DialogsRun = script.DialogsRun;
        std::vector<TChildGraphWindow*> opened;
        for (TChildGraphWindow* g : Plotix.Graphs()) {
            if (std::find(before.begin(), before.end(), g) == before.end()) {
                opened.push_back(g);
            }
        }
        return opened;
    }

    TDataDir Dir;
    TStartedApp Plotix;
    std::vector<TShownBox> Boxes;
    int DialogsRun = 0;
};

// A step that picks the entries (-1: none), then presses `button`.
TModalScript::TStep Choose(std::vector<std::pair<int, int>> picks, int button) {
    return [picks, button](QDialog& d) {
        for (const auto& [id, index] : picks) {
            QComboBox* combo = ComboOf(d, id);
            ASSERT_NE(combo, nullptr) << id;
            if (index >= 0) {
                Pick(*combo, index);
            }
        }
        QPushButton* b = ButtonOf(d, button);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

TEST_F(OneCurveCommands, TimeGraphOpensTheChosenColumnAgainstTime) {
    struct TCase {
        uint Command;
        int Column;
        QString Caption;
        bool ScrollBars;
    };
    const TCase cases[] = {
        {CM_TIMEGRAPH, 3, "e / t", false},
        {CM_TIMEGRAPH, 0, "t / t", false},  // the first column against itself
        {CM_TIMEGRAPHSCROLL, 2, "v / t", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        const auto opened = Run(c.Command, Choose({{102, c.Column}}, IDOK));
        EXPECT_TRUE(Boxes.empty());
        ASSERT_EQ(opened.size(), 1u);
        TChildGraphWindow& g = *opened.front();
        EXPECT_EQ(g.GetCaption(), c.Caption);
        EXPECT_EQ(Plotix.ActiveGraph(), &g);
        EXPECT_EQ(&g.XData(), &Plotix.Client().CurrentFile()->Column(0));
        EXPECT_EQ(&g.YData(), &Plotix.Client().CurrentFile()->Column(c.Column));
        EXPECT_EQ(Probe(g).HasScrollBars, c.ScrollBars);
        EXPECT_EQ(Probe(g).HScrollBar != nullptr, c.ScrollBars);
        EXPECT_EQ(Probe(g).VScrollBar != nullptr, c.ScrollBars);
    }
}

TEST_F(OneCurveCommands, WithAndWithoutScrollBarsOnOneColumnAreTwoWindows) {
    const auto scrolling = Run(CM_TIMEGRAPHSCROLL, Choose({{102, 2}}, IDOK));
    const auto plain = Run(CM_TIMEGRAPH, Choose({{102, 2}}, IDOK));
    ASSERT_EQ(scrolling.size(), 1u);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_NE(scrolling.front(), plain.front());
    EXPECT_EQ(scrolling.front()->GetCaption(), "v / t");
    EXPECT_EQ(plain.front()->GetCaption(), "v / t");
    ASSERT_NE(Probe(*scrolling.front()).HScrollBar, nullptr);
    EXPECT_TRUE(Probe(*scrolling.front()).HScrollBar->GetHandle()->isVisible());
    EXPECT_TRUE(Probe(*scrolling.front()).VScrollBar->GetHandle()->isVisible());
    EXPECT_EQ(Probe(*plain.front()).HScrollBar, nullptr);

    // Closing one leaves the other and the store as they were.
    const auto store = Plotix.Client().CurrentFile()->Column(2).Values();
    const std::vector<double> values(store.begin(), store.end());
    plain.front()->CloseWindow();
    const auto graphs = Plotix.Graphs();
    EXPECT_EQ(std::count(graphs.begin(), graphs.end(), scrolling.front()), 1);
    EXPECT_EQ(std::count(graphs.begin(), graphs.end(), plain.front()), 0);
    EXPECT_EQ(Plotix.Client().CurrentFile()->Column(2).GetItemsInContainer(), values.size());
    EXPECT_EQ(Plotix.Client().CurrentFile()->Column(2).Values()[2], values[2]);
}

TEST_F(OneCurveCommands, PhaseGraphOpensOrdinateAgainstAbscissa) {
    struct TCase {
        int X, Y;
        QString Caption;
    };
    const TCase cases[] = {{1, 2, "v / x"}, {3, 0, "t / e"}, {1, 1, "x / x"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        const auto opened = Run(CM_PHASEGRAPH, Choose({{101, c.X}, {102, c.Y}}, IDOK));
        EXPECT_TRUE(Boxes.empty());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front()->GetCaption(), c.Caption);
        EXPECT_EQ(&opened.front()->XData(), &Plotix.Client().CurrentFile()->Column(c.X));
        EXPECT_EQ(&opened.front()->YData(), &Plotix.Client().CurrentFile()->Column(c.Y));
        EXPECT_FALSE(Probe(*opened.front()).HasScrollBars);
        EXPECT_EQ(Plotix.ActiveGraph(), opened.front());
    }
}

TEST_F(OneCurveCommands, MissingChoicesAreRefusedAndCancellingDoesNothing) {
    struct TCase {
        const char* What;
        uint Command;
        std::vector<std::pair<int, int>> Picks;
        int Button;
        QString Message;  // empty: none
    };
    const QString one = QStringLiteral("Sélectionnez une entrée");
    const QString both = QStringLiteral("Sélectionnez les deux entrees");
    const TCase cases[] = {
        {"CM_TIMEGRAPH, OK with no choice", CM_TIMEGRAPH, {}, IDOK, one},
        {"CM_TIMEGRAPHSCROLL, OK with no choice", CM_TIMEGRAPHSCROLL, {}, IDOK, one},
        {"CM_TIMEGRAPH, Annuler after a choice", CM_TIMEGRAPH, {{102, 1}}, IDCANCEL, ""},
        {"CM_PHASEGRAPH, the abscissa only", CM_PHASEGRAPH, {{101, 1}}, IDOK, both},
        {"CM_PHASEGRAPH, the ordinate only", CM_PHASEGRAPH, {{102, 2}}, IDOK, both},
        {"CM_PHASEGRAPH, no choice", CM_PHASEGRAPH, {}, IDOK, both},
        {"CM_PHASEGRAPH, Annuler after two choices",
         CM_PHASEGRAPH,
         {{101, 1}, {102, 2}},
         IDCANCEL,
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        QMdiSubWindow* activeBefore = Plotix.Client().GetArea()->currentSubWindow();
        const auto opened = Run(c.Command, Choose(c.Picks, c.Button));
        EXPECT_EQ(DialogsRun, 1);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(Plotix.Client().GetArea()->currentSubWindow(), activeBefore);
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(Boxes.empty());
        } else {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, c.Message);
            EXPECT_EQ(Boxes[0].Caption, "Erreur de selection");
            EXPECT_EQ(Boxes[0].Icon, QMessageBox::Critical);
        }
    }
}

TEST_F(OneCurveCommands, EscapeClosesTheDialogWithNothingMore) {
    for (uint command : {CM_TIMEGRAPH, CM_TIMEGRAPHSCROLL, CM_PHASEGRAPH}) {
        SCOPED_TRACE(command);
        const auto opened = Run(command, [](QDialog& d) {
            Pick(*ComboOf(d, 102), 1);
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(Boxes.empty());
    }
}

TEST_F(OneCurveCommands, ListsOfferEveryColumnInOrderWithNothingSelectedEachTime) {
    struct TCase {
        uint Command;
        QString Caption;
        std::vector<int> Lists;
    };
    const TCase cases[] = {
        {CM_TIMEGRAPH, "Nouveau Graphe ( en fonction du temps )", {102}},
        {CM_TIMEGRAPHSCROLL, "Nouveau Graphe ( en fonction du temps )", {102}},
        {CM_PHASEGRAPH, "Nouveau Graphe ( plan de phase )", {101, 102}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        // Twice: a choice made the first time is not offered again.
        for (int round = 0; round < 2; ++round) {
            Run(c.Command, [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), c.Caption);
                for (int id : c.Lists) {
                    QComboBox* combo = ComboOf(d, id);
                    ASSERT_NE(combo, nullptr) << id;
                    EXPECT_EQ(EntriesOf(*combo), Names) << id;
                    EXPECT_EQ(combo->currentIndex(), -1) << id;
                    Pick(*combo, 3);
                }
                ButtonOf(d, IDOK)->click();
            });
            EXPECT_TRUE(Boxes.empty());
        }
    }
}

TEST_F(OneCurveCommands, KeyboardPickAndEnterOpenTheWindow) {
    const auto opened = Run(CM_TIMEGRAPH, [](QDialog& d) {
        QComboBox* combo = ComboOf(d, 102);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);  // the first entry
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front()->GetCaption(), "x / t");
}

TEST(ColumnList, DropsToTheTemplatesHeightAndScrollsWithManyColumns) {
    TDataDir dir;
    std::string header = "t";
    std::string row = "0";
    for (int i = 1; i < 250; ++i) {
        header += " c" + std::to_string(i);
        row += " 1";
    }
    TStartedApp plotix({dir.Write("wide.txt", header + "\n" + row + "\n")});
    bool checked = false;
    TModalScript script({[&](QDialog& d) {
        auto* dialog = dynamic_cast<TDialog*>(TWindow::FromHandle(&d));
        QComboBox* combo = ComboOf(d, 102);
        ASSERT_TRUE(dialog && combo);
        ASSERT_EQ(combo->count(), 250);
        // The template gives the box and its dropped list 85 units of height together.
        const QRect box = dialog->MapDialogRect(75, 17, 67, 85);
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(popup->isVisible());
        const int row = combo->view()->sizeHintForRow(0);
        // Under the box, and no lower than the template's rectangle, to a row or two.
        EXPECT_GE(popup->geometry().top(), combo->mapToGlobal(QPoint()).y());
        const int bottom = d.mapFromGlobal(popup->geometry().bottomLeft()).y() + 1;
        EXPECT_LE(bottom, box.bottom() + 1);
        EXPECT_GT(bottom, box.bottom() + 1 - 2 * row);
        EXPECT_TRUE(combo->view()->verticalScrollBar()->isVisible());
        combo->hidePopup();
        checked = true;
    }});
    plotix.Command(CM_TIMEGRAPH);
    EXPECT_TRUE(checked);
}

}  // namespace
