// The curve properties dialog: styles through its table both ways, colours through the colour
// dialog, each change replacing the window's pen at once and repainting the window.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "DialogTestSupport.h"
#include "dialogs/ProprietesDialog.h"
#include "framework/Dc.h"
#include "framework/Mdi.h"

namespace {

// A painting window with its own pens, as the multi-curve windows' curves hold theirs.
struct TPenWindow {
    TTestClient Client;
    TMDIChild* Window;
    std::vector<TPen> Pens;
    std::vector<std::string> Names;

    explicit TPenWindow(std::vector<TLogPen> pens) {
        Window = new TMDIChild(*Client, "w");
        Window->Create();
        TTestClient::SetClientSize(*Window, 200, 100);
        static const char* const names[] = {"a", "b", "c", "d"};
        for (std::size_t i = 0; i < pens.size(); ++i) {
            Pens.emplace_back(pens[i]);
            Names.emplace_back(names[i]);
        }
        Painted();
    }

    TLogPen Pen(int i) const { return Pens[static_cast<std::size_t>(i)].GetObject(); }
    // True when something was invalidated since the last call; paints it.
    bool Painted() {
        const bool invalid = !Window->GetInvalidRegion().isEmpty();
        Window->UpdateWindow();
        return invalid;
    }

    // Runs the dialog: `user` works it, `colorUser` the colour dialogs it opens.
    int Run(
        std::function<void(QDialog&)> user,
        std::function<void(QColorDialog&)> colorUser = [](QColorDialog&) {}) {
        std::vector<TPen*> pens;
        for (TPen& pen : Pens) {
            pens.push_back(&pen);
        }
        TProprietesDialog dialog(Window, "DIALOG_PROPRIETES", Names, std::move(pens));
        return RunWith(dialog, [&](QDialog& d) {
            if (auto* color = qobject_cast<QColorDialog*>(&d)) {
                colorUser(*color);
            } else {
                user(d);
            }
        });
    }
};

void ClickColorOk(QColorDialog& d) {
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

struct TStyleCase {
    const char* Name;
    int PenStyle;
    int ShownIndex;
    const char* ShownText;
    int PickIndex;
    int NewStyle;

    friend void PrintTo(const TStyleCase& c, std::ostream* os) { *os << c.Name; }
};

class ProprietesDialogStyles : public testing::TestWithParam<TStyleCase> {};

TEST_P(ProprietesDialogStyles, MapBothWaysAndResetTheWidth) {
    const TStyleCase& c = GetParam();
    const TColor colour(10, 20, 30);
    TPenWindow w({TLogPen{c.PenStyle, 3, colour}});
    bool repainted = false;
    w.Run([&](QDialog& d) {
        QComboBox& styles = ComboOf(d, 101);
        EXPECT_EQ(styles.currentIndex(), c.ShownIndex);
        EXPECT_EQ(styles.currentText(), QString::fromUtf8(c.ShownText));
        // Nothing is replaced before the user asks.
        EXPECT_EQ(w.Pen(0), (TLogPen{c.PenStyle, 3, colour}));
        Pick(styles, c.PickIndex);
        repainted = w.Painted();
    });
    EXPECT_TRUE(repainted);
    EXPECT_EQ(w.Pen(0), (TLogPen{c.NewStyle, 1, colour}));
}

INSTANTIATE_TEST_SUITE_P(
    ProprietesDialog, ProprietesDialogStyles,
    testing::Values(TStyleCase{"Solide", PS_SOLID, 0, "Solide", 4, PS_DASHDOTDOT},
                    TStyleCase{"Pointille", PS_DOT, 1, "Pointille", 2, PS_DASH},
                    TStyleCase{"Tirets", PS_DASH, 2, "Tirets", 1, PS_DOT},
                    TStyleCase{"TiretsPoint", PS_DASHDOT, 3, "Tirets-Point", 0, PS_SOLID},
                    TStyleCase{"TiretsPointPoint", PS_DASHDOTDOT, 4, "Tirets-Point-Point", 3,
                               PS_DASHDOT},
                    TStyleCase{"NullShowsNothing", PS_NULL, -1, "", 2, PS_DASH}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ProprietesDialog, CurveChoiceShowsThatCurvesStyleAndStylesApplyToItAlone) {
    TPenWindow w({TLogPen{PS_DOT, 1, TColor(1, 2, 3)}, TLogPen{PS_DASHDOT, 1, TColor(4, 5, 6)},
                  TLogPen{PS_NULL, 1, TColor(7, 8, 9)}});
    const int result = w.Run([&](QDialog& d) {
        QComboBox& curves = ComboOf(d, 102);
        QComboBox& styles = ComboOf(d, 101);
        EXPECT_EQ(curves.count(), 3);
        EXPECT_EQ(curves.itemText(2), QStringLiteral("c"));
        EXPECT_EQ(curves.currentIndex(), 0);
        EXPECT_EQ(styles.currentIndex(), 1);
        Pick(curves, 1);
        EXPECT_EQ(styles.currentIndex(), 3);
        // A style outside the table leaves the box as it was.
        Pick(curves, 2);
        EXPECT_EQ(styles.currentIndex(), 3);
        // Choosing a curve changes no pen and repaints nothing.
        EXPECT_FALSE(w.Painted());
        Pick(curves, 1);
        Pick(styles, 0);
        EXPECT_TRUE(w.Painted());
        Click(d, IDCANCEL);
    });
    // "Annuler" leaves the change in force.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(w.Pen(0), (TLogPen{PS_DOT, 1, TColor(1, 2, 3)}));
    EXPECT_EQ(w.Pen(1), (TLogPen{PS_SOLID, 1, TColor(4, 5, 6)}));
    EXPECT_EQ(w.Pen(2), (TLogPen{PS_NULL, 1, TColor(7, 8, 9)}));
}

// The room a closed combo box gives its text.
int TextRoom(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    return combo.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
        .width();
}

TEST(ProprietesDialog, BoxesShowTheirLongestEntryWholeInsideTheDialog) {
    TPenWindow w({TLogPen{PS_DASHDOTDOT, 1, TColor(1, 2, 3)}});
    w.Run([&](QDialog& d) {
        QComboBox& styles = ComboOf(d, 101);
        EXPECT_EQ(styles.currentText(), QStringLiteral("Tirets-Point-Point"));
        EXPECT_GE(TextRoom(styles), styles.fontMetrics().horizontalAdvance(styles.currentText()));
        for (const QWidget* control : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(d.rect().contains(control->geometry()))
                << control->metaObject()->className();
        }
    });
}

std::vector<TColor> CustomColors() {
    std::vector<TColor> colours;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        const QColor c = QColorDialog::customColor(i);
        colours.emplace_back(c.red(), c.green(), c.blue());
    }
    return colours;
}

TEST(ProprietesDialog, ColourDialogOpensOnTheCurveAmongGreysAndKeepsTheStyle) {
    std::vector<TColor> greys{TColor(1, 1, 1)};
    for (int k = 1; k < 16; ++k) {
        greys.emplace_back(16 * k, 16 * k, 16 * k);
    }
    TPenWindow w(
        {TLogPen{PS_SOLID, 1, TColor(0, 0, 0)}, TLogPen{PS_DASHDOT, 2, TColor(10, 20, 30)}});
    int colourRuns = 0;
    bool repainted = false;
    const auto opened = [&](QColorDialog& d) {
        ++colourRuns;
        EXPECT_TRUE(d.testOption(QColorDialog::DontUseNativeDialog));
        EXPECT_EQ(CustomColors(), greys);
    };
    w.Run(
        [&](QDialog& d) {
            Pick(ComboOf(d, 102), 1);
            Click(d, 109);
            repainted = w.Painted();
            EXPECT_EQ(ComboOf(d, 101).currentIndex(), 3);
            Click(d, IDOK);
        },
        [&](QColorDialog& d) {
            opened(d);
            EXPECT_EQ(d.currentColor(), QColor(10, 20, 30));
            // The user also redefines a custom colour; it is not kept for the next time.
            QColorDialog::setCustomColor(3, Qt::red);
            d.setCurrentColor(QColor(200, 100, 50));
            ClickColorOk(d);
        });
    EXPECT_TRUE(repainted);
    EXPECT_EQ(w.Pen(1), (TLogPen{PS_DASHDOT, 1, TColor(200, 100, 50)}));
    EXPECT_EQ(w.Pen(0), (TLogPen{PS_SOLID, 1, TColor(0, 0, 0)}));

    // Cancelling the colour dialog changes nothing.
    w.Run(
        [&](QDialog& d) {
            Pick(ComboOf(d, 102), 1);
            Click(d, 109);
            repainted = w.Painted();
        },
        [&](QColorDialog& d) {
            opened(d);
            EXPECT_EQ(d.currentColor(), QColor(200, 100, 50));
            d.setCurrentColor(Qt::green);
        });
    EXPECT_EQ(colourRuns, 2);
    EXPECT_FALSE(repainted);
    EXPECT_EQ(w.Pen(1), (TLogPen{PS_DASHDOT, 1, TColor(200, 100, 50)}));
}

}  // namespace
