// The windowing layer: response tables, command routing and enabling, dialogs from templates,
// controls' notifications, the painting model, MDI arrangement and timers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <new>
#include <set>
#include <span>
#include <string_view>

#include "EventWaits.h"
#include "ScopedModalHook.h"
#include "TestWindows.h"
#include "framework/CommandIds.h"
#include "framework/Controls.h"
#include "framework/Dc.h"
#include "framework/Dialog.h"
#include "framework/FileReplace.h"
#include "framework/Frame.h"
#include "framework/Modal.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// A child that records what reaches it.
class TProbe : public TMDIChild {
  public:
    using TMDIChild::TMDIChild;
    std::vector<std::string> Seen;
    bool MayClose = true;
    int Paints = 0;
    TRect LastClip;
    std::vector<uint> SizeTypes;

    void CmScales() { Seen.push_back("108"); }
    void Notified(uint code) { Seen.push_back("notify " + std::to_string(code)); }
    void CmButton() { Seen.push_back("button"); }
    void EvTimer(uint id) { Seen.push_back("timer " + std::to_string(id)); }
    void EvSize(uint sizeType, const TSize&) { SizeTypes.push_back(sizeType); }
    void EvKeyDown(uint key, uint repeatCount, uint flags) {
        Seen.push_back("key " + std::to_string(key) + " " + std::to_string(repeatCount) + " " +
                       std::to_string(flags));
    }
    void EvMButtonDown(uint modKeys, const TPoint& p) {
        Seen.push_back("middle down " + std::to_string(modKeys) + " " + std::to_string(p.x) + " " +
                       std::to_string(p.y));
    }
    void EvMButtonUp(uint, const TPoint&) { Seen.push_back("middle up"); }
    bool Checked = false;
    void CeLegend(TCommandEnabler& enabler) { enabler.SetCheck(Checked); }
    bool CanClose() override { return MayClose; }
    void Paint(TDC& dc, bool, const TRect& rect) override {
        ++Paints;
        LastClip = dc.GetClipBox();
        (void)rect;
    }

    const TResponseEntry* Find(const TEventKey& key) const override {
        static const TResponseTable table{
            EvCommand(CM_SCALES, &TProbe::CmScales),
            EvChildNotifyAll(124, &TProbe::Notified),
            EvCommand(121, &TProbe::CmButton),
            EvMessage(WM_TIMER, &TProbe::EvTimer),
            EvMessage(WM_SIZE, &TProbe::EvSize),
            EvMessage(WM_KEYDOWN, &TProbe::EvKeyDown),
            EvMessage(WM_MBUTTONDOWN, &TProbe::EvMButtonDown),
            EvMessage(WM_MBUTTONUP, &TProbe::EvMButtonUp),
            EvCommandEnable(CM_LEGEND, &TProbe::CeLegend),
        };
        if (const TResponseEntry* e = table.Find(key)) {
            return e;
        }
        return TMDIChild::Find(key);
    }
};

// A probe whose own table handles the command its base handles too.
class TDerivedProbe : public TProbe {
  public:
    using TProbe::TProbe;
    void CmOwn() { Seen.push_back("derived 108"); }
    const TResponseEntry* Find(const TEventKey& key) const override {
        static const TResponseTable table{EvCommand(CM_SCALES, &TDerivedProbe::CmOwn)};
        if (const TResponseEntry* e = table.Find(key)) {
            return e;
        }
        return TProbe::Find(key);
    }
};

TEST(ResponseTables, DerivedEntriesComeFirstAndTheBaseTableAnswersTheRest) {
    TTestClient client;
    auto* probe = new TDerivedProbe(*client, "p");
    probe->Create();
    EXPECT_TRUE(probe->Dispatch(TEventKey::Command(CM_SCALES)));
    EXPECT_TRUE(probe->Dispatch(TEventKey::Notify(124, SB_PAGEDOWN)));
    EXPECT_FALSE(probe->Dispatch(TEventKey::Command(999)));
    // A click of a button without a notification entry arrives as the button's command.
    probe->ChildNotify(121, BN_CLICKED);
    // A notification that is no click never becomes a command.
    probe->ChildNotify(121, 7);
    EXPECT_EQ(probe->Seen, (std::vector<std::string>{"derived 108", "notify 3", "button"}));
}

TEST(Mdi, ResizesSayWhetherTheFrameIsMaximizedOrRestored) {
    TTestClient client;
    auto* probe = new TProbe(*client, "p");
    probe->Create();
    TTestClient::Flush();
    ASSERT_FALSE(probe->SizeTypes.empty());
    EXPECT_EQ(probe->SizeTypes.back(), uint{SIZE_RESTORED});
    probe->GetFrame()->showMaximized();
    TTestClient::Flush();
    EXPECT_EQ(probe->SizeTypes.back(), uint{SIZE_MAXIMIZED});
    probe->GetFrame()->showNormal();
    TTestClient::Flush();
    EXPECT_EQ(probe->SizeTypes.back(), uint{SIZE_RESTORED});
}

struct TFrameFixture {
    TModule Module{ProgramResources()};
    TMDIClient* Client;
    TDecoratedMDIFrame* Frame;

    TFrameFixture() {
        TModule::SetDefault(&Module);
        Client = new TMDIClient;
        Frame = new TDecoratedMDIFrame("", "MENU_GRAPH", *Client, true);
        Frame->Create();
        Frame->GetMainWindow()->show();
    }
    ~TFrameFixture() {
        delete Frame;
        TModule::SetDefault(nullptr);
    }
};

TEST(Commands, GoToTheActiveChildThenTheClientAndShowDisabledWhenNobodyHandlesThem) {
    TFrameFixture f;
    QAction* scales = f.Frame->GetCommandAction(CM_SCALES);
    QAction* cascade = f.Frame->GetCommandAction(CM_CASCADECHILDREN);
    QAction* open = f.Frame->GetCommandAction(CM_FILEOPEN);
    ASSERT_TRUE(scales && cascade && open);
    EXPECT_FALSE(scales->isEnabled());
    EXPECT_TRUE(cascade->isEnabled());
    EXPECT_FALSE(open->isEnabled());

    auto* probe = new TProbe(*f.Client, "p");
    probe->Create();
    f.Frame->UpdateCommandEnabling();
    EXPECT_TRUE(scales->isEnabled());
    scales->trigger();
    EXPECT_EQ(probe->Seen, std::vector<std::string>{"108"});
    EXPECT_FALSE(open->isEnabled());

    probe->GetFrame()->close();
    TTestClient::Flush();
    f.Frame->UpdateCommandEnabling();
    EXPECT_FALSE(scales->isEnabled());
}

// Échap and the middle button reach the window's table as WM_KEYDOWN and WM_MBUTTONDOWN/UP;
// other keys, which no window knows, go on to the widgets around it.
TEST(Messages, EscapeAndTheMiddleButtonReachTheWindow) {
    TTestClient client;
    auto* probe = new TProbe(*client, "p");
    probe->Create();
    QWidget* widget = probe->GetHandle();
    QTest::keyClick(widget, Qt::Key_Escape);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(widget, &repeated);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(widget, &other);
    EXPECT_FALSE(other.isAccepted());
    QTest::mouseClick(widget, Qt::MiddleButton, Qt::ShiftModifier, QPoint(7, 9));
    EXPECT_EQ(probe->Seen, (std::vector<std::string>{"key 27 1 0", "key 27 1 16384",
                                                     "middle down 20 7 9", "middle up"}));
}

// An activated child takes the keyboard, as an MDI child has the focus: Échap pressed in the
// frame reaches the active graph.
TEST(Messages, TheActiveChildHasTheKeyboard) {
    TFrameFixture f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Frame->GetMainWindow()));
    f.Frame->GetMainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Frame->GetMainWindow()));
    std::vector<TProbe*> probes;
    for (int i = 0; i < 2; ++i) {
        probes.push_back(new TProbe(*f.Client, "p"));
        probes.back()->Create();
    }
    f.Client->ActivateChild(probes[0]);
    EXPECT_EQ(QApplication::focusWidget(), probes[0]->GetHandle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(probes[0]->Seen, std::vector<std::string>{"key 27 1 0"});
    EXPECT_TRUE(probes[1]->Seen.empty());
}

// A check item shows what the active window's table says of it; unchecked when no window
// says, and once the window has gone.
TEST(Commands, CheckMarksFollowTheActiveWindow) {
    TFrameFixture f;
    QAction* legend = f.Frame->GetCommandAction(CM_LEGEND);
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isCheckable());
    EXPECT_FALSE(f.Frame->GetCommandAction(CM_SCALES)->isCheckable());
    std::vector<TProbe*> probes;
    for (int i = 0; i < 2; ++i) {
        probes.push_back(new TProbe(*f.Client, "p"));
        probes.back()->Create();
    }
    probes[0]->Checked = true;
    const auto shown = [&] {
        f.Frame->UpdateCommandEnabling();
        return legend->isChecked();
    };
    f.Client->ActivateChild(probes[0]);
    EXPECT_TRUE(shown());
    f.Client->ActivateChild(probes[1]);
    EXPECT_FALSE(shown());
    f.Client->ActivateChild(probes[0]);
    EXPECT_TRUE(shown());
    probes[0]->GetFrame()->close();
    probes[1]->GetFrame()->close();
    TTestClient::Flush();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(f.Frame->IsCommandChecked(CM_LEGEND));
}

TEST(Commands, PopupTitlesAndItemsCarryTheirHints) {
    TFrameFixture f;
    EXPECT_EQ(f.Frame->GetCommandAction(CM_SCALES)->statusTip(),
              "Change les echelles des graphes de la fenêtre active");
    EXPECT_EQ(f.Frame->GetCommandAction(CM_FILEOPEN)->statusTip(),
              "Ouvre un fichier de données et affiche ses courbes");
}

TEST(Mdi, TileSetsWindowsSideBySideAndCloseAllNeedsEveryonesConsent) {
    TFrameFixture f;
    std::vector<TProbe*> probes;
    for (int i = 0; i < 2; ++i) {
        probes.push_back(new TProbe(*f.Client, "p"));
        probes.back()->Create();
    }
    f.Client->TileChildren();
    const QRect a = probes[0]->GetFrame()->geometry();
    const QRect b = probes[1]->GetFrame()->geometry();
    EXPECT_EQ(a.top(), b.top());
    EXPECT_EQ(a.height(), b.height());
    EXPECT_EQ(a.right() + 1, b.left());
    EXPECT_EQ(a.height(), f.Client->GetArea()->viewport()->height());

    probes[1]->MayClose = false;
    EXPECT_FALSE(f.Client->CloseChildren());
    TTestClient::Flush();
    EXPECT_EQ(f.Client->GetMDIChildren().size(), 2u);
    probes[1]->MayClose = true;
    EXPECT_TRUE(f.Client->CloseChildren());
    TTestClient::Flush();
    EXPECT_TRUE(f.Client->GetMDIChildren().empty());
}

// Qt activates a child when it becomes visible, and each activation passes over every child:
// a batch activates once, whether the client is shown already or only afterwards.
TEST(Mdi, ABatchOfChildrenIsCreatedInOrderAndActivatesOnlyItsLast) {
    for (bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "client shown first" : "client shown afterwards");
        TModule module{ProgramResources()};
        TModule::SetDefault(&module);
        auto* client = new TMDIClient;
        TDecoratedMDIFrame frame("", "MENU_GRAPH", *client, true);
        frame.Create();
        if (shownFirst) {
            frame.GetMainWindow()->show();
        }
        int activations = 0;
        QObject::connect(client->GetArea(), &QMdiArea::subWindowActivated,
                         [&](QMdiSubWindow* sub) { activations += sub != nullptr; });
        std::vector<TMDIChild*> batch;
        for (int i = 0; i < 40; ++i) {
            batch.push_back(new TProbe(*client, std::to_string(i).c_str()));
        }
        EXPECT_EQ(client->CreateChildren(batch), batch.size());
        frame.GetMainWindow()->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(client->GetMDIChildren(), batch);
        EXPECT_EQ(client->GetActiveMDIChild(), batch.back());
        EXPECT_EQ(activations, 1);
        for (TMDIChild* child : batch) {
            EXPECT_TRUE(child->GetFrame()->isVisible());
        }
        // A window opened afterwards is activated as usual, and so is one shown again.
        auto* single = new TProbe(*client, "single");
        single->Create();
        EXPECT_EQ(client->GetActiveMDIChild(), single);
        batch.front()->GetFrame()->hide();
        batch.front()->GetFrame()->show();
        EXPECT_EQ(client->GetActiveMDIChild(), batch.front());
        TModule::SetDefault(nullptr);
    }
}

TEST(Mdi, ABatchStopsWhenAskedLeavingTheRestUncreated) {
    TTestClient client;
    std::vector<TMDIChild*> batch;
    for (int i = 0; i < 6; ++i) {
        batch.push_back(new TProbe(*client, "p"));
    }
    std::vector<std::size_t> asked;
    const std::size_t created = client->CreateChildren(batch, [&](std::size_t done) {
        asked.push_back(done);
        return done < 3;
    });
    EXPECT_EQ(created, 3u);
    EXPECT_EQ(asked, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(client->GetMDIChildren(),
              (std::vector<TMDIChild*>(batch.begin(), batch.begin() + 3)));
    EXPECT_EQ(client->GetActiveMDIChild(), batch[2]);
    for (std::size_t i = 3; i < batch.size(); ++i) {
        EXPECT_FALSE(batch[i]->IsCreated()) << i;
    }
}

TEST(Painting, InvalidAreasArePaintedOnceWithTheirBoundingClipBox) {
    TTestClient client;
    auto* probe = new TProbe(*client, "p");
    probe->Create();
    TTestClient::SetClientSize(*probe, 200, 100);
    probe->UpdateWindow();
    const int before = probe->Paints;
    probe->InvalidateRect({10, 20, 30, 40});
    probe->InvalidateRect({50, 5, 60, 25});
    probe->UpdateWindow();
    EXPECT_EQ(probe->Paints, before + 1);
    EXPECT_EQ(probe->LastClip, (TRect{10, 5, 60, 40}));
    EXPECT_TRUE(probe->GetInvalidRegion().isEmpty());
    probe->UpdateWindow();
    EXPECT_EQ(probe->Paints, before + 1);
}

TEST(Timers, DeliverTheirIdToTheWindow) {
    TTestClient client;
    auto* probe = new TProbe(*client, "p");
    probe->Create();
    ASSERT_TRUE(probe->SetTimer(1, 10));
    RunEventsUntil([probe] { return !probe->Seen.empty(); });
    EXPECT_TRUE(probe->KillTimer(1));
    EXPECT_FALSE(probe->KillTimer(1));
    ASSERT_FALSE(probe->Seen.empty());
    EXPECT_EQ(probe->Seen.front(), "timer 1");
}

// A dialog whose controls report what the user did.
class TListDialog : public TDialog {
  public:
    TListDialog(TWindow* parent) : TDialog(parent, "dialog_multi") {
        List = new TListBox(this, 103);
        Combo = new TComboBox(this, 102);
    }
    TListBox* List;
    TComboBox* Combo;
    std::vector<std::string> Seen;

    void SetupWindow() override {
        TDialog::SetupWindow();
        for (const char* s : {"a", "b", "c"}) {
            Combo->AddString(s);
            List->AddString(s);
        }
        Combo->SetSelIndex(1);
        List->SetSelIndex(2);
        List->DeleteString(2);
    }
    void ListChanged() { Seen.push_back("list " + std::to_string(List->GetSelIndex())); }
    void ComboChanged() { Seen.push_back("combo " + std::to_string(Combo->GetSelIndex())); }
    const TResponseEntry* Find(const TEventKey& key) const override {
        static const TResponseTable table{
            EvNotify(103, LBN_SELCHANGE, &TListDialog::ListChanged),
            EvNotify(102, CBN_SELCHANGE, &TListDialog::ComboChanged),
        };
        if (const TResponseEntry* e = table.Find(key)) {
            return e;
        }
        return TDialog::Find(key);
    }
};

TEST(Dialogs, OnlyTheUsersSelectionsNotify) {
    TTestClient client;
    TListDialog dialog(&*client);
    const TScopedModalHook hook([&](QDialog& d) {
        EXPECT_TRUE(dialog.Seen.empty());
        EXPECT_EQ(dialog.List->GetSelIndex(), -1);
        auto* list = qobject_cast<QListWidget*>(dialog.GetTemplateControl(103));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        auto* combo = qobject_cast<QComboBox*>(dialog.GetTemplateControl(102));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(dialog.Seen, (std::vector<std::string>{"list 0", "combo 2"}));
}

TEST(Dialogs, TemplatesAreLaidOutInDialogUnitsAndTransferTheirData) {
    TTestClient client;
    auto* dialog = new TDialog(&*client, "DIALOG_ECHELLES");
    auto* edit = new TEdit(dialog, 101, 10);
    std::string text = "12345678901234";
    TTransferBuffer buffer{&text};
    dialog->SetTransferBuffer(&buffer);
    const TScopedModalHook hook([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Echelles manuelles");
        QWidget* ok = dialog->GetTemplateControl(IDOK);
        EXPECT_EQ(ok->geometry(), dialog->MapDialogRect(43, 103, 39, 21));
        EXPECT_EQ(d.size(), dialog->MapDialogRect(0, 0, 232, 133).size());
        // The limit counts the terminating zero of the original API.
        EXPECT_EQ(qobject_cast<QLineEdit*>(edit->GetHandle())->text(), "123456789");
        qobject_cast<QLineEdit*>(edit->GetHandle())->setText("-4.5");
        qobject_cast<QPushButton*>(ok)->click();
    });
    EXPECT_EQ(client->GetModule()->ExecDialog(dialog), IDOK);
    EXPECT_EQ(text, "-4.5");
}

// A control that needs more width takes the free room beside it first, moving nothing; past it,
// the controls to its right move right together and the dialog grows; a box around it widens
// with it. Nothing ever covers another control.
TEST(Dialogs, AWiderControlTakesFreeRoomThenMakesRoom) {
    struct TCase {
        const char* Dialog;
        int Control;    // the control that widens
        int Neighbour;  // a control to its right, or around it
        int Width;      // pixels asked for, beyond the template's, in dialog units
        bool NeighbourMoves;
    };
    const TCase cases[] = {
        {"DIALOG_CARTESIEN", 102, IDOK, 20, false},
        {"DIALOG_CARTESIEN", 102, IDOK, 200, true},
        {"DIALOG_PHASE", 101, 102, 40, true},
        {"DIALOG_MONOPROPRIETES", 101, 103, 60, true},
    };
    TTestClient client;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dialog << " by " << c.Width);
        auto* dialog = new TDialog(&*client, c.Dialog);
        const TScopedModalHook hook([&](QDialog& d) {
            QWidget* control = dialog->GetTemplateControl(c.Control);
            QWidget* neighbour = dialog->GetTemplateControl(c.Neighbour);
            const QRect before = neighbour->geometry();
            const int dialogWidth = d.width();
            const QList<QWidget*> all = d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            std::vector<QRect> others;
            for (const QWidget* w : all) {
                others.push_back(w->geometry());
            }
            const int width = control->width() + dialog->MapDialogRect(0, 0, c.Width, 0).width();
            TDialog::WidenControl(*control, width);
            EXPECT_EQ(control->width(), width);
            const bool box = before.contains(control->geometry().topLeft());
            if (box) {
                EXPECT_TRUE(neighbour->geometry().contains(control->geometry()));
            } else {
                EXPECT_LT(control->geometry().right(), neighbour->geometry().left());
            }
            EXPECT_EQ(neighbour->geometry() != before, c.NeighbourMoves);
            EXPECT_EQ(d.width() > dialogWidth, c.NeighbourMoves);
            // Whatever moved, moved by the same step: the layout to the right keeps its shape.
            std::set<int> steps;
            for (qsizetype i = 0; i < all.size(); ++i) {
                const QRect now = all[i]->geometry();
                EXPECT_EQ(now.top(), others[std::size_t(i)].top());
                if (all[i] != control && now.left() != others[std::size_t(i)].left()) {
                    steps.insert(now.left() - others[std::size_t(i)].left());
                }
                for (qsizetype j = 0; j < i; ++j) {
                    const bool nested =
                        all[j]->geometry().contains(now) || now.contains(all[j]->geometry());
                    EXPECT_TRUE(nested || !now.intersects(all[j]->geometry()))
                        << all[i]->metaObject()->className() << " over "
                        << all[j]->metaObject()->className();
                }
            }
            EXPECT_LE(steps.size(), 1u);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        client->GetModule()->ExecDialog(dialog);
    }
}

TEST(Dialogs, MissingTemplateFailsWithoutShowingAnything) {
    TTestClient client;
    bool shown = false;
    const TScopedModalHook hook([&](QDialog&) { shown = true; });
    EXPECT_EQ(client->GetModule()->ExecDialog(new TDialog(&*client, "NO_SUCH_DIALOG")), -1);
    EXPECT_FALSE(shown);
}

TEST(MessageBoxes, WrapANameWithNoBlanksInsideTheScreenAndShowTheirTextUnchanged) {
    const QChar breakMark(0x200B);
    struct TCase {
        QString Text;
        bool Breakable;
    };
    const TCase cases[] = {
        {QStringLiteral("Mauvais format du fichier data.txt"), false},
        {QStringLiteral("Fichier /données/") + QString(300, QChar('x')) +
             QStringLiteral(" introuvable"),
         true},
    };
    for (const TCase& c : cases) {
        QString shown;
        int width = 0;
        const TScopedModalHook hook([&](QDialog& d) {
            auto& box = dynamic_cast<QMessageBox&>(d);
            shown = box.text();
            width = box.frameGeometry().width();
        });
        ShowMessageBox(nullptr, c.Text, QStringLiteral("Erreur de lecture"), MB_OK | MB_ICONHAND);
        EXPECT_EQ(shown.contains(breakMark), c.Breakable);
        EXPECT_EQ(QString(shown).remove(breakMark), c.Text);
        EXPECT_LE(width, QGuiApplication::primaryScreen()->availableGeometry().width());
    }
}

}  // namespace

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

}  // namespace

// A content handed over in pieces lands whole under the name; a producer that throws, or a
// place that cannot be written, leaves the file as it was and nothing beside it.
TEST(Files, AContentInPiecesReplacesTheFileWholeOrNotAtAll) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("out.csv");
    const std::string name = QFile::encodeName(path).toStdString();
    ASSERT_EQ(ReplaceFile(name, Bytes("before")), 0);

    bool refused = false;
    EXPECT_EQ(ReplaceFileWith(name,
                              [&](const TByteSink& sink) {
                                  refused =
                                      !sink(Bytes("a,b\n")) || !sink({}) || !sink(Bytes("1,2\n"));
                              }),
              0);
    EXPECT_FALSE(refused);
    EXPECT_EQ(Content(path), QByteArray("a,b\n1,2\n"));

    EXPECT_THROW(ReplaceFileWith(name,
                                 [](const TByteSink& sink) {
                                     sink(Bytes("half"));
                                     throw std::bad_alloc();
                                 }),
                 std::bad_alloc);
    EXPECT_EQ(Content(path), QByteArray("a,b\n1,2\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});

    int pieces = 0;
    EXPECT_EQ(ReplaceFileWith(QFile::encodeName(dir.filePath("gone/out.csv")).toStdString(),
                              [&](const TByteSink&) { ++pieces; }),
              ENOENT);
    EXPECT_EQ(pieces, 0) << "nothing is made for a file that cannot be opened";
}
