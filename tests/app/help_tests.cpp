// The help commands, the help window, F1, and the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include <set>

#include "AppTestSupport.h"
#include "app/HelpEngine.h"
#include "app/HelpWindow.h"
#include "framework/CommandIds.h"

namespace {

const QUrl Contents("qrc:/help/index.html");
const QUrl UsingHelp("qrc:/help/using.html");

std::string FourColumns(TDataDir& dir) {
    return dir.Write("data.txt", "t x v e\n0 1 2 3\n1 2 3 4\n");
}

int HelpWindowCount() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += dynamic_cast<THelpWindow*>(w) != nullptr && w->isVisible();
    }
    return count;
}

QAction* ToolAction(THelpWindow& help, const QString& text) {
    for (QAction* a : help.findChild<QToolBar*>()->actions()) {
        if (a->text().remove('&') == text) {
            return a;
        }
    }
    return nullptr;
}

TEST(Help, EachCommandOpensItsPageInOneReusedWindow) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    TModalScript script;
    const std::pair<uint, QUrl> cases[] = {
        {CM_HELPINDEX, Contents},    {CM_HELPUSING, UsingHelp}, {CM_HELPKEYBOARD, Contents},
        {CM_HELPCOMMANDS, Contents}, {CM_HELPUSING, UsingHelp}, {CM_HELPPROCEDURES, Contents},
    };
    THelpWindow* first = nullptr;
    for (const auto& [command, page] : cases) {
        SCOPED_TRACE(command);
        plotix.Command(command);
        THelpWindow* help = THelpWindow::Current();
        ASSERT_NE(help, nullptr);
        if (!first) {
            first = help;
        }
        EXPECT_EQ(help, first);
        EXPECT_TRUE(help->isVisible());
        EXPECT_FALSE(help->isModal());
        EXPECT_EQ(help->windowTitle(), "Aide de plotix");
        EXPECT_EQ(help->GetSource(), page);
        EXPECT_FALSE(help->GetBrowser()->toPlainText().isEmpty());
        EXPECT_EQ(HelpWindowCount(), 1);
    }
    EXPECT_TRUE(script.Boxes.empty());
    EXPECT_EQ(script.DialogsRun, 0);
    // Escape closes it; the next request makes a new one.
    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == first; }));
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(THelpWindow::Current(), nullptr);
    plotix.Command(CM_HELPINDEX);
    EXPECT_NE(THelpWindow::Current(), nullptr);
}

TEST(Help, SommaireRetourAndSuivantNavigate) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    plotix.Command(CM_HELPUSING);
    THelpWindow* help = THelpWindow::Current();
    ASSERT_NE(help, nullptr);
    QAction* home = ToolAction(*help, "Sommaire");
    QAction* back = ToolAction(*help, "Retour");
    QAction* forward = ToolAction(*help, "Suivant");
    ASSERT_TRUE(home && back && forward);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    home->trigger();
    EXPECT_EQ(help->GetSource(), Contents);
    ASSERT_TRUE(back->isEnabled());
    back->trigger();
    EXPECT_EQ(help->GetSource(), UsingHelp);
    ASSERT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(help->GetSource(), Contents);
}

TEST(Help, CtrlFSearchesThePageAndEnterGoesToTheNextOccurrence) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    plotix.Command(CM_HELPINDEX);
    THelpWindow* help = THelpWindow::Current();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    help->activateWindow();
    QTextBrowser* page = help->GetBrowser();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_F, Qt::ControlModifier);
    QLineEdit* search = help->GetSearchField();
    ASSERT_TRUE(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("ascenseurs"));
    const int occurrences = static_cast<int>(page->extraSelections().size());
    ASSERT_GE(occurrences, 2);
    EXPECT_EQ(page->textCursor().selectedText(), QStringLiteral("ascenseurs"));
    // Entrée walks through every occurrence in turn and comes back to the first.
    const int first = page->textCursor().selectionStart();
    std::set<int> visited{first};
    for (int i = 0; i < occurrences; ++i) {
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(page->textCursor().selectedText(), QStringLiteral("ascenseurs"));
        visited.insert(page->textCursor().selectionStart());
    }
    EXPECT_EQ(page->textCursor().selectionStart(), first);
    EXPECT_EQ(static_cast<int>(visited.size()), occurrences);
    // A text the page does not hold marks nothing.
    QTest::keyClicks(search, QStringLiteral("introuvablexyz"));
    EXPECT_TRUE(page->extraSelections().isEmpty());
}

TEST(Help, AMissingHelpFileIsReportedInTheHelpWindow) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    TModalScript script;
    ASSERT_TRUE(WinHelp(plotix.Client(), "absent.hlp", HELP_CONTENTS, 0));
    THelpWindow* help = THelpWindow::Current();
    ASSERT_NE(help, nullptr);
    const QString shown = help->GetBrowser()->toPlainText();
    EXPECT_TRUE(shown.contains("absent.hlp")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("introuvable")) << shown.toStdString();
    EXPECT_TRUE(script.Boxes.empty());
    // The help file's own pages are still there.
    plotix.Command(CM_HELPINDEX);
    EXPECT_EQ(help->GetSource(), Contents);
    EXPECT_FALSE(help->GetBrowser()->toPlainText().contains("absent.hlp"));
}

TEST(Help, F1OpensTheContentsWhereverTheFocusIs) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    QWidget* graph = FocusActiveGraph(plotix);
    ASSERT_NE(graph, nullptr);
    QTest::keyClick(graph, Qt::Key_F1);
    THelpWindow* help = THelpWindow::Current();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetSource(), Contents);
}

TEST(About, ClosesWithOkEnterOrEscapeAndChangesNothing) {
    TDataDir dir;
    TStartedApp plotix({FourColumns(dir)});
    const std::pair<const char*, std::function<void(QDialog&)>> ways[] = {
        {"OK", [](QDialog& d) { QTest::mouseClick(ButtonOf(d, IDOK), Qt::LeftButton); }},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"keypad Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Enter); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        const auto graphs = plotix.Graphs();
        TChildGraphWindow* active = plotix.ActiveGraph();
        bool closed = false;
        TModalScript script({[&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "A propos du traceur de courbes");
            EXPECT_EQ(d.parentWidget(), &plotix.Window());
            QStringList texts;
            for (const QLabel* label : d.findChildren<QLabel*>()) {
                texts << label->text();
            }
            EXPECT_TRUE(texts.contains("rev : Avril 1998"));
            close(d);
            closed = !d.isVisible();
        }});
        plotix.Command(CM_HELPABOUT);
        EXPECT_EQ(script.DialogsRun, 1);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(script.Boxes.empty());
        EXPECT_EQ(plotix.Graphs(), graphs);
        EXPECT_EQ(plotix.ActiveGraph(), active);
    }
}

}  // namespace
