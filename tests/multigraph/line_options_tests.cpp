// CM_LINEOPTIONS of the multi-curve windows: the properties dialog edits the window's own pens and
// the window repaints at each change.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "MultiTestSupport.h"
#include "ScopedModalHook.h"
#include "framework/Dialog.h"
#include "framework/Modal.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

QWidget* Control(QDialog& d, int id) {
    return static_cast<TDialog*>(TWindow::FromHandle(&d))->GetTemplateControl(id);
}

void Pick(QDialog& d, int comboId, int index) {
    auto* combo = qobject_cast<QComboBox*>(Control(d, comboId));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QStringList Entries(QDialog& d, int comboId) {
    auto* combo = qobject_cast<QComboBox*>(Control(d, comboId));
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}

struct TLineOptionsCase {
    const char* Name;
    int Button;  // IDOK or IDCANCEL
    bool RepaintsAfterwards;

    friend void PrintTo(const TLineOptionsCase& c, std::ostream* os) { *os << c.Name; }
};

class MultiGraphLineOptions : public testing::TestWithParam<TLineOptionsCase> {};

TEST_P(MultiGraphLineOptions, ChangesApplyAtOnceAndStayWhateverTheButton) {
    const TLineOptionsCase& c = GetParam();
    TMultiFixture f;
    f.Add("t", Column({0, 1, 2}));
    f.Add("a", Column({0, 1, 2}));
    f.Add("b", Column({2, 1, 0}));
    auto& w = f.OpenMulti({1, 2});
    ASSERT_TRUE(w.GetInvalidRegion().isEmpty());
    bool repaintedBeforeClosing = false;
    const TScopedModalHook hook([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Options Traits"));
        EXPECT_EQ(Entries(d, 102), (QStringList{"a", "b"}));
        Pick(d, 102, 1);
        Pick(d, 101, 2);  // "Tirets"
        repaintedBeforeClosing = !w.GetInvalidRegion().isEmpty();
        w.UpdateWindow();
        qobject_cast<QPushButton*>(Control(d, c.Button))->click();
    });
    EXPECT_TRUE(w.Dispatch(TEventKey::Command(CM_LINEOPTIONS)));
    EXPECT_TRUE(repaintedBeforeClosing);
    EXPECT_EQ(!w.GetInvalidRegion().isEmpty(), c.RepaintsAfterwards);
    EXPECT_EQ(Probe(w).Pens[0].GetObject(), (TLogPen{PS_SOLID, 1, CurvePalette[0]}));
    EXPECT_EQ(Probe(w).Pens[1].GetObject(), (TLogPen{PS_DASH, 1, CurvePalette[1]}));
    // The next paint draws curve 1 with the new pen.
    const auto curves = DrawnCurves(RecordPaint(w));
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[1].Pen.Style, PS_DASH);
}

INSTANTIATE_TEST_SUITE_P(MultiGraph, MultiGraphLineOptions,
                         testing::Values(TLineOptionsCase{"Ok", IDOK, true},
                                         TLineOptionsCase{"Annuler", IDCANCEL, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MultiPhaseGraph, LineOptionsListTheCurvesByTheirOrdinateNames) {
    TMultiFixture f;
    f.Add("x", Column({0, 1}));
    f.Add("y", Column({1, 0}));
    f.Add("z", Column({1, 1}));
    auto& w = f.OpenPhase({{0, 1}, {1, 2}});
    QStringList shown;
    const TScopedModalHook hook([&](QDialog& d) { shown = Entries(d, 102); });
    EXPECT_TRUE(w.Dispatch(TEventKey::Command(CM_LINEOPTIONS)));
    EXPECT_EQ(shown, (QStringList{"y", "z"}));
}

}  // namespace
