// The main frame: command enabling, hints, the tool bar, and quitting.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "AppTestSupport.h"
#include "framework/ChooseColorDialog.h"
#include "framework/CommandIds.h"
#include "framework/MenuAccessible.h"
#include "framework/PrintDialog.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

std::string FourColumns(TDataDir& dir) {
    return dir.Write("data.txt", "t x v e\n0 1 2 3\n1 2 3 4\n");
}

bool Enabled(TStartedApp& plotix, uint id) {
    plotix.Frame().UpdateCommandEnabling();
    QAction* action = plotix.Frame().GetCommandAction(id);
    EXPECT_NE(action, nullptr) << id;
    return action && action->isEnabled();
}

// The graph-window commands: copy, export, print, printer set-up, scales, line options, the
// visible data's export, the measurements, the legend and the grid.
constexpr uint GraphCommands[] = {
    CM_EDITCOPY,    CM_FILEEXPORT,     CM_FILEPRINT, CM_FILEPRINTERSETUP, CM_SCALES,
    CM_LINEOPTIONS, CM_FILEEXPORTDATA, CM_MEASURES,  CM_LEGEND,           CM_GRID};
// The client's own commands, the frame's quit, and the MDI window commands.
constexpr uint ClientCommands[] = {
    CM_FILEOPEN,     CM_TIMEGRAPH,     CM_TIMEGRAPHSCROLL, CM_PHASEGRAPH,
    CM_HELPINDEX,    CM_HELPKEYBOARD,  CM_HELPCOMMANDS,    CM_HELPPROCEDURES,
    CM_HELPUSING,    CM_HELPABOUT,     CM_CASCADECHILDREN, CM_TILECHILDREN,
    CM_ARRANGEICONS, CM_CLOSECHILDREN, CM_LINKTIMEAXES,    CM_EXIT};

TEST(Frame, CommandsAreEnabledExactlyWhenAWindowHandlesThem) {
    TDataDir dir;
    {
        TStartedApp plotix({dir.Write("one.txt", "t\n0\n")});
        ASSERT_TRUE(plotix.Graphs().empty());
        for (uint id : GraphCommands) {
            EXPECT_FALSE(Enabled(plotix, id)) << id;
        }
        for (uint id : ClientCommands) {
            EXPECT_TRUE(Enabled(plotix, id)) << id;
        }
        // The multi-curve commands follow the same rule, whichever of them are built.
        for (uint id :
             {CM_MULTIGRAPH, CM_MULTIGRAPHSCROLL, CM_MULTIPHASEGRAPH, CM_MULTISTEPGRAPH}) {
            EXPECT_EQ(Enabled(plotix, id), plotix.Frame().IsCommandHandled(id)) << id;
        }
    }
    {
        TStartedApp plotix({FourColumns(dir)});
        ASSERT_NE(plotix.ActiveGraph(), nullptr);
        for (uint id : GraphCommands) {
            EXPECT_TRUE(Enabled(plotix, id)) << id;
        }
        plotix.Command(CM_CLOSECHILDREN);
        EXPECT_TRUE(plotix.Graphs().empty());
        for (uint id : GraphCommands) {
            EXPECT_FALSE(Enabled(plotix, id)) << id;
        }
        EXPECT_TRUE(Enabled(plotix, CM_TIMEGRAPH));
    }
}

// The tool bar's buttons are enabled from the start by the window the frame shows active, and
// follow it as windows come and go, without a menu having been opened.
TEST(Frame, ToolButtonsFollowTheActiveWindowFromTheStart) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    ASSERT_TRUE(plotix.Window().isVisible());
    ASSERT_NE(plotix.ActiveGraph(), nullptr);
    const auto enabled = [&plotix](uint id) {
        QAction* action = plotix.Frame().GetCommandAction(id);
        return action && action->isEnabled();
    };
    for (uint id : {CM_SCALES, CM_LINEOPTIONS, CM_TIMEGRAPH}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    for (TChildGraphWindow* graph : plotix.Graphs()) {
        graph->GetFrame()->close();
    }
    ASSERT_TRUE(plotix.Graphs().empty());
    EXPECT_FALSE(enabled(108));
    EXPECT_FALSE(enabled(107));
    EXPECT_TRUE(enabled(102));
}

TEST(Frame, MenuItemsAndPopupsCarryTheirHints) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    const std::pair<uint, const char*> items[] = {
        {CM_FILEOPEN, "Ouvre un fichier de données et affiche ses courbes"},
        {CM_FILEEXPORT, "Enregistre le graphe de la fenêtre actuelle dans un fichier image"},
        {CM_FILEPRINT, "Imprime le contenu de la fenêtre actuelle"},
        {CM_EXIT, "Quitte le programme de tracé de courbes"},
        {CM_TIMEGRAPH, "Sélectionne et affiche une courbe en fonction du temps"},
        {CM_MULTIGRAPHSCROLL,
         "Sélectionne et affiche plusieurs courbes en fonction du temps  avec possibilité de "
         "défilement"},
        {CM_LINEOPTIONS, "Change les attributs de dessin des graphes de la fenêtre active"},
        {CM_CLOSECHILDREN, "Ferme les fenêtres ouvertes"},
        {CM_HELPABOUT, "Affiche des informations à propos du traceur de courbes"},
    };
    for (const auto& [id, hint] : items) {
        ASSERT_NE(plotix.Frame().GetCommandAction(id), nullptr) << id;
        EXPECT_EQ(plotix.Frame().GetCommandAction(id)->statusTip(), QString::fromUtf8(hint)) << id;
    }
    const std::pair<const char*, const char*> popups[] = {
        {"&Fichier", ""},
        {"&Edition", "Commande d'édition"},
        {"&Graphes", "Sélectionne les nouvelles courbes à afficher"},
        {"&Options", "Change les attributs de dessin des graphes de la fenêtre active"},
        {"Fenê&tres", "Manipulation des fenêtres"},
        {"&Aide", "Les différentes aides disponibles"},
    };
    const QList<QAction*> titles = plotix.Window().menuBar()->actions();
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(std::size(popups)));
    for (std::size_t i = 0; i < std::size(popups); ++i) {
        EXPECT_EQ(titles[static_cast<qsizetype>(i)]->text(), QString::fromUtf8(popups[i].first));
        EXPECT_EQ(titles[static_cast<qsizetype>(i)]->statusTip(),
                  QString::fromUtf8(popups[i].second))
            << popups[i].first;
    }
}

TEST(Frame, ToolBarHoldsTheTwelveGadgetsInOrderAtTheTop) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    const auto bars = plotix.Window().findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    QToolBar* bar = bars.front();
    EXPECT_EQ(plotix.Window().toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->font().pointSize(), 10);
    EXPECT_FALSE(bar->font().bold());
    EXPECT_FALSE(bar->font().italic());
    ASSERT_NE(plotix.Window().statusBar(), nullptr);

    constexpr uint Separator = 0;
    const uint expected[] = {CM_TIMEGRAPH,  CM_TIMEGRAPHSCROLL,  Separator,
                             CM_MULTIGRAPH, CM_MULTIGRAPHSCROLL, Separator,
                             CM_PHASEGRAPH, CM_MULTIPHASEGRAPH,  CM_MULTISTEPGRAPH,
                             Separator,     CM_SCALES,           CM_LINEOPTIONS};
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        QAction* action = actions[static_cast<qsizetype>(i)];
        if (expected[i] == Separator) {
            EXPECT_TRUE(action->isSeparator()) << i;
            continue;
        }
        // The button is the menu item's command: same hint, same enabling.
        EXPECT_EQ(action, plotix.Frame().GetCommandAction(expected[i])) << i;
        EXPECT_FALSE(action->icon().isNull()) << expected[i];
    }
}

TEST(Frame, PointingAtAToolButtonShowsItsHint) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    QToolBar* bar = plotix.Window().findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plotix.Window()));
    QWidget* button = bar->widgetForAction(plotix.Frame().GetCommandAction(CM_PHASEGRAPH));
    ASSERT_NE(button, nullptr);
    QTest::mouseMove(button, button->rect().center());
    EXPECT_EQ(
        plotix.Window().statusBar()->currentMessage(),
        QStringLiteral("Sélectionne et affiche une courbe y=f(x) avec le temps comme paramètre"));
}

TEST(Frame, CascadeKeepsEveryGraphLargeAndStepsTheWindowsByOneTitleHeight) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("five.txt", "t a b c d\n0 1 2 3 4\n1 2 3 4 5\n")});
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 4u);
    const auto clientArea = [](TChildGraphWindow* graph) {
        const QSize size = graph->GetHandle()->size();
        return size.width() * size.height();
    };
    plotix.Command(CM_TILECHILDREN);
    std::vector<int> tiled;
    for (TChildGraphWindow* graph : graphs) {
        tiled.push_back(clientArea(graph));
    }
    plotix.Command(CM_CASCADECHILDREN);
    const QList<QMdiSubWindow*> stack =
        plotix.Client().GetArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 4);
    const int step = stack.front()->widget()->mapTo(stack.front(), QPoint()).y();
    ASSERT_GT(step, 0);
    for (qsizetype i = 0; i < stack.size(); ++i) {
        EXPECT_EQ(stack[i]->pos(), QPoint(step * i, step * i)) << i;
        EXPECT_EQ(stack[i]->size(), stack.front()->size()) << i;
        EXPECT_TRUE(plotix.Client().GetArea()->viewport()->rect().contains(stack[i]->geometry()))
            << i;
    }
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        EXPECT_GE(4 * clientArea(graphs[i]), tiled[i]) << i;
    }
    // The active window stays the one in front.
    EXPECT_EQ(stack.back(), plotix.Client().GetArea()->activeSubWindow());
}

TEST(Frame, RightClickOnTheBarsOpensNoMenu) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plotix.Window()));
    QToolBar* toolBar = plotix.Window().findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    for (QWidget* bar :
         {static_cast<QWidget*>(toolBar), static_cast<QWidget*>(plotix.Window().menuBar())}) {
        // A menu that opens all the same is recorded and closed, so that the test goes on.
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        const QPoint inside(bar->width() - 2, bar->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, bar->mapToGlobal(inside));
        QApplication::sendEvent(bar, &event);
        QCoreApplication::processEvents();
        EXPECT_FALSE(opened) << bar->metaObject()->className();
    }
    EXPECT_TRUE(toolBar->isVisible());
}

// The texts of a dialog's push buttons, mnemonics left out.
QStringList ButtonTexts(QDialog& dialog) {
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        texts << button->text().remove('&');
    }
    return texts;
}

TEST(Frame, QtsOwnDialogsAndWindowMenusSpeakFrench) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    QStringList print, colour, setup;
    QString setupTitle;
    {
        TModalScript script({[&](QDialog& d) { print = ButtonTexts(d); }});
        TPrintDialog::TData data;
        data.OutputFileName = QString::fromStdString(dir.PathOf("page.pdf"));
        TPrintDialog(&plotix.Client(), data).Execute();
    }
    {
        // "P&rinter setup...": the menu item is English, its dialog is the system's.
        TModalScript script({[&](QDialog& d) {
            setupTitle = d.windowTitle();
            setup = ButtonTexts(d);
        }});
        plotix.Command(CM_FILEPRINTERSETUP);
    }
    {
        TModalScript script({[&](QDialog& d) { colour = ButtonTexts(d); }});
        TChooseColorDialog::TData data;
        TChooseColorDialog(&plotix.Client(), data).Execute();
    }
    EXPECT_TRUE(print.contains(QStringLiteral("Imprimer"))) << print.join('|').toStdString();
    EXPECT_TRUE(print.contains(QStringLiteral("Annuler"))) << print.join('|').toStdString();
    EXPECT_TRUE(colour.contains(QStringLiteral("Annuler"))) << colour.join('|').toStdString();
    EXPECT_EQ(setupTitle, QStringLiteral("Configuration de l'impression"));
    EXPECT_TRUE(setup.contains(QStringLiteral("OK"))) << setup.join('|').toStdString();
    EXPECT_TRUE(setup.contains(QStringLiteral("Annuler"))) << setup.join('|').toStdString();
    for (const QStringList& texts : {print, colour, setup}) {
        for (const char* english : {"Print", "Cancel", "Properties", "Pick Screen Color"}) {
            EXPECT_FALSE(texts.contains(QLatin1String(english))) << english;
        }
    }
    ASSERT_NE(plotix.ActiveGraph(), nullptr);
    QStringList menu;
    for (const QAction* a : plotix.ActiveGraph()->GetFrame()->systemMenu()->actions()) {
        menu << a->text().remove('&');
    }
    EXPECT_TRUE(menu.contains(QStringLiteral("Fermer"))) << menu.join('|').toStdString();
    EXPECT_FALSE(menu.contains(QStringLiteral("Close"))) << menu.join('|').toStdString();
}

TEST(Frame, MenuItemsReadWithoutMarksOrAcceleratorColumn) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    const std::pair<uint, const char*> items[] = {
        {CM_HELPINDEX, "Index"},
        {CM_MULTIGRAPHSCROLL, "Multi Graphes en fonction du temps avec ascenseurs"},
        {CM_MULTISTEPGRAPH, "Multi Graphes Pas à pas"},
        {CM_HELPABOUT, "A propos de ..."},
    };
    for (const auto& [id, name] : items) {
        QAction* action = plotix.Frame().GetCommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        // As a screen reader finds it: through the menu that holds it.
        QMenu* menu = nullptr;
        for (QObject* o : action->associatedObjects()) {
            menu = menu ? menu : qobject_cast<QMenu*>(o);
        }
        ASSERT_NE(menu, nullptr) << id;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(list, nullptr);
        QAccessibleInterface* item = list->child(static_cast<int>(menu->actions().indexOf(action)));
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(name)) << id;
        EXPECT_EQ(item->role(), QAccessible::MenuItem) << id;
        EXPECT_EQ(item->parent(), list) << id;
    }
    QAction* index = plotix.Frame().GetCommandAction(CM_HELPINDEX);
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(index);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Accelerator), QStringLiteral("F1"));
    EXPECT_EQ(AccessibleName(QStringLiteral("Noir && blanc")), QStringLiteral("Noir & blanc"));
}

// The file commands' keys work wherever the focus is in the main window, as F1 does.
TEST(Frame, CtrlOOpensAndCtrlEExportsFromAGraph) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    QWidget* graph = FocusActiveGraph(plotix);
    ASSERT_NE(graph, nullptr);
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_O, "Ouvrir un fichier de données"},
        {Qt::Key_E, "Exporter le graphe"},
    };
    for (const auto& [key, title] : keys) {
        QString shown;
        TModalScript script({[&shown](QDialog& d) { shown = d.windowTitle(); }});
        QTest::keyClick(graph, key, Qt::ControlModifier);
        EXPECT_EQ(shown, QString::fromUtf8(title));
    }
}

TEST(Frame, CtrlTabMovesToTheNextGraph) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plotix.Window()));
    plotix.Window().activateWindow();
    QMdiArea* area = plotix.Client().GetArea();
    QMdiSubWindow* before = area->activeSubWindow();
    ASSERT_NE(before, nullptr);
    QWidget* focus = before->widget();
    focus->setFocus();
    QTest::keyPress(focus, Qt::Key_Control);
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(focus, Qt::Key_Control);
    QMdiSubWindow* after = area->activeSubWindow();
    EXPECT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(area->subWindowList().contains(after));
}

TEST(Frame, QuitClosesTheMainWindow) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    ASSERT_TRUE(plotix.Window().isVisible());
    TModalScript script;  // no question is asked
    plotix.Command(CM_EXIT);
    EXPECT_FALSE(plotix.Window().isVisible());
    EXPECT_TRUE(script.Boxes.empty());
    EXPECT_EQ(script.DialogsRun, 0);
}

// The menu lists the first nine windows; past them "Autres fenêtres..." lists every window, the
// active one selected, and activates the one picked. Annuler changes nothing.
TEST(Frame, WindowMenuListsNineWindowsThenOffersTheRest) {
    TDataDir dir;
    std::string header = "t", row = "0";
    for (char c = 'a'; c <= 'l'; ++c) {
        header += std::string(" ") + c;
        row += " 1";
    }
    TStartedApp plotix({dir.Write("twelve.txt", header + "\n" + row + "\n")});
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 12u);
    QMenu* menu = WindowMenu(plotix);
    ASSERT_NE(menu, nullptr);
    const QStringList entries = WindowEntries(*menu);
    EXPECT_EQ(entries, (QStringList{"&1 a / t", "&2 b / t", "&3 c / t", "&4 d / t", "&5 e / t",
                                    "&6 f / t", "&7 g / t", "&8 h / t", "&9 i / t",
                                    QString::fromUtf8("&Autres fenêtres...")}));
    const auto more = [menu] { menu->actions().back()->trigger(); };

    enum TEnd { Ok, Annuler, DoubleClick };
    const struct {
        const char* What;
        int Selected;  // the row selected as the list opens: the active window's
        int Pick;      // the row picked, -1: none
        TEnd End;
        TChildGraphWindow* Active;  // afterwards
    } cases[] = {
        {"OK on the eleventh", 11, 10, Ok, graphs[10]},
        {"Annuler", 10, 2, Annuler, graphs[10]},
        {"OK as it opened", 10, -1, Ok, graphs[10]},
        {"double click on the second", 10, 1, DoubleClick, graphs[1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QStringList shown;
        QString title;
        int selected = -1;
        TModalScript script({[&](QDialog& d) {
            title = d.windowTitle();
            auto* list = d.findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i) {
                shown << list->item(i)->text();
            }
            selected = list->currentRow();
            if (c.Pick >= 0) {
                list->setCurrentRow(c.Pick);
            }
            if (c.End == DoubleClick) {
                emit list->itemActivated(list->currentItem());
            } else if (c.End == Ok) {
                d.accept();
            }
        }});
        more();
        EXPECT_EQ(title, QString::fromUtf8("Sélectionner une fenêtre"));
        ASSERT_EQ(shown.size(), 12);
        EXPECT_EQ(shown.front(), "1 a / t");
        EXPECT_EQ(shown.back(), "12 l / t");
        EXPECT_EQ(selected, c.Selected);
        EXPECT_EQ(plotix.ActiveGraph(), c.Active);
    }
    // Nine windows: all in the menu, nothing more.
    for (std::size_t i = 9; i < graphs.size(); ++i) {
        graphs[i]->GetFrame()->close();
    }
    ASSERT_EQ(plotix.Graphs().size(), 9u);
    const QStringList nine = WindowEntries(*WindowMenu(plotix));
    ASSERT_EQ(nine.size(), 9);
    EXPECT_EQ(nine.back(), "&9 i / t");
}

// A column name of a million characters: the caption keeps it whole; what Qt lays out on every
// paint and every menu opening is shortened, the read-out kept at the end.
TEST(Frame, AHugeColumnNameIsKeptWholeAndShownShortened) {
    const std::string name(1'000'000, 'n');
    TDataDir dir;
    TStartedApp plotix({dir.Write("long.txt", "t " + name + "\n0 1\n1 2\n")});
    const auto graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 1u);
    TChildGraphWindow& w = *graphs[0];
    EXPECT_EQ(w.GetCaption(), QString::fromStdString(name) + " / t");
    const QString title = w.GetFrame()->windowTitle();
    EXPECT_LE(title.size(), 1024);
    EXPECT_TRUE(title.startsWith("nnnn")) << title.left(40).toStdString();
    EXPECT_TRUE(title.endsWith("nnnn / t")) << title.right(40).toStdString();
    w.EvMouseMove(0, {10, 10});
    EXPECT_TRUE(w.GetCaption().startsWith(QString::fromStdString(name) + " / t   x="));
    EXPECT_LE(w.GetFrame()->windowTitle().size(), 1024);
    EXPECT_TRUE(w.GetFrame()->windowTitle().contains(" / t   x="));

    QMenu* windows = WindowMenu(plotix);
    ASSERT_NE(windows, nullptr);
    emit windows->aboutToShow();
    const QString entry = windows->actions().back()->text();
    EXPECT_TRUE(entry.startsWith("&1 nnnn")) << entry.left(40).toStdString();
    EXPECT_TRUE(entry.endsWith(QChar(0x2026))) << entry.right(40).toStdString();
    EXPECT_LE(entry.size(), 90);
}

}  // namespace
