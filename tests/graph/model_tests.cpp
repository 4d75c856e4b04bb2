// View range, automatic scaling, scale factors, mapping, scroll bars and manual scales.
#include <gtest/gtest.h>

#include <locale.h>
#include <QAbstractSlider>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "GraphTestSupport.h"
#include "ScopedModalHook.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "framework/Modal.h"
#include "graph/NumberText.h"

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

TEST(Graph, AutoScaleWidensToWholeDecimalSteps) {
    struct TCase {
        std::vector<double> Values;
        double Low, High;
    };
    const TCase cases[] = {
        {{1.5, 3.7}, 0, 4},
        {{3.7, 10}, 2, 20},
        {{37, 101}, 20, 200},
        {{-20, -5}, -30, -4},
        {{-0.5, 0.5}, -1, 1},
        {{2e-6, 9e-6}, 0, 0},
        {{5, 5}, 4, 6},
        {{0, 0}, 0, 0},
        {{}, 0, 0},
        // Beyond 32-bit integers the rule still holds.
        {{-3.5e12, 7.2e15}, -4e12, 8e15},
        {{-1.7e308, 1.7e308}, -DBL_MAX, DBL_MAX},
        // The step is an exact power of ten at every magnitude, with no rounding piled up.
        {{1e49}, 0, 2e49},
        {{1e100}, 0, 2e100},
        {{1e300}, 0, 2e300},
        {{-1e300}, -2e300, 0},
        {{9.5e22, 1.5e23}, 8e22, 2e23},
        // Missing values add nothing, and a column of them none.
        {{kMissing, 1.5, kMissing, 3.7, kMissing}, 0, 4},
        {{kMissing}, 0, 0},
        {{kMissing, kMissing, kMissing}, 0, 0},
    };
    TGraphFixture f;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "values " << testing::PrintToString(c.Values));
        TDdoubleColl y;
        for (double v : c.Values) {
            y.Add(v);
        }
        auto& w = f.Open(Column({0, 1}), std::move(y));
        EXPECT_EQ(Probe(w).View.YMin, c.Low);
        EXPECT_EQ(Probe(w).View.YMax, c.High);
        EXPECT_EQ(Probe(w).FullView, (TView{0, c.Low, 1, c.High}));
        EXPECT_EQ(Probe(w).PrevView, Probe(w).FullView);
    }
}

TEST(Graph, ScalesSpanTwoThirdsOfTheClientArea) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.X, 50.0);
    EXPECT_NEAR(Probe(w).Scales.Y, -200.0 * 2 / 3 / 4, 1e-12);
    TTestClient::SetClientSize(w, 600, 90);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.X, 100.0);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.Y, -15.0);
    // An empty or reversed range takes the scale of a one-unit range.
    Probe(w).View.XMin = Probe(w).View.XMax = 3;
    Probe(w).View.YMin = 2;
    Probe(w).View.YMax = 1;
    w.UpdateScales(300, 90);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.X, 200.0);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.Y, -60.0);
}

TEST(Graph, PixelsReadTheDataThePictureShowsThere) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    double x = 0, y = 0;
    w.Mapping().ToWorld({54, 170}, x, y);
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_NEAR(y, 0.0, 1e-12);
    w.Mapping().ToWorld({254, 0}, x, y);
    EXPECT_DOUBLE_EQ(x, 4.0);
}

TEST(Graph, ScrollBarsFollowTheViewAndPanIt) {
    TGraphFixture f;
    auto& w = f.Open(Column({10, 150}), Column({10, 150}), true);
    ASSERT_TRUE(Probe(w).HScrollBar && Probe(w).VScrollBar);
    int min = -1, max = -1;
    Probe(w).HScrollBar->GetRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(Probe(w).HScrollBar->GetPosition(), 0);

    // Full view 0..200, view 50..100: range 0..400, position 100.
    Probe(w).View.XMin = 50;
    Probe(w).View.XMax = 100;
    w.SyncScrollBars();
    Probe(w).HScrollBar->GetRange(min, max);
    EXPECT_EQ(max, 400);
    EXPECT_EQ(Probe(w).HScrollBar->GetPosition(), 100);

    // The thumb at 100 of a full view shows the view starting at the full upper bound.
    Probe(w).View.XMin = 0;
    Probe(w).View.XMax = 200;
    w.SyncScrollBars();
    Probe(w).HScrollBar->SetPosition(100);
    w.HScrollNotify(SB_THUMBPOSITION);
    EXPECT_DOUBLE_EQ(Probe(w).View.XMin, 200);
    EXPECT_DOUBLE_EQ(Probe(w).View.XMax, 400);
    const double scale = Probe(w).Scales.X;
    Probe(w).VScrollBar->SetPosition(50);
    w.VScrollNotify(SB_THUMBTRACK);
    EXPECT_DOUBLE_EQ(Probe(w).View.YMin, 100);
    EXPECT_DOUBLE_EQ(Probe(w).View.YMax, 300);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.X, scale);
    EXPECT_EQ(Probe(w).FullView, (TView{0, 0, 200, 200}));
}

TEST(Graph, ScrollingAViewAsWideAsTheDoublesKeepsItFinite) {
    TGraphFixture f;
    auto& w = f.Open(Column({-DBL_MAX, DBL_MAX}), Column({-DBL_MAX, DBL_MAX}), true);
    const TView full = Probe(w).FullView;
    for (const int position : {0, 1, 50, 100}) {
        Probe(w).HScrollBar->SetPosition(position);
        w.HScrollNotify(SB_THUMBPOSITION);
        Probe(w).VScrollBar->SetPosition(position);
        w.VScrollNotify(SB_THUMBPOSITION);
        EXPECT_EQ(Probe(w).View, full) << "position " << position;
    }
}

TEST(Graph, ScrollBarsNotifyTheWindowWhenTheUserMovesThem) {
    TGraphFixture f;
    auto& w = f.Open(Column({10, 150}), Column({10, 150}), true);
    auto* bar = qobject_cast<QAbstractSlider*>(Probe(w).HScrollBar->GetHandle());
    ASSERT_TRUE(bar);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Probe(w).HScrollBar->GetPosition(), 10);
    EXPECT_DOUBLE_EQ(Probe(w).View.XMin, 20);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Probe(w).HScrollBar->GetPosition(), 9);
    EXPECT_DOUBLE_EQ(Probe(w).View.XMin, 18);
}

TEST(Graph, ScalesDialogShowsTheBoundsAndTakesTheUsersNumbers) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({-1.23457e-05, 0.5}));
    Probe(w).View.YMin = -1.23457e-05;
    QString shown[4];
    TScopedModalHook hook([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Echelles manuelles");
        for (int i = 0; i < 4; ++i) {
            shown[i] = Edit(d, 101 + i)->text();
        }
        Edit(d, 101)->setText("  -2.5e1xyz");
        Edit(d, 102)->setText("+7");
        Edit(d, 103)->setText("abc");
        Edit(d, 104)->setText("1e999");
        Press(d, IDOK);
    });
    w.CmScales();
    EXPECT_EQ(shown[0], "0");
    EXPECT_EQ(shown[1], "4");
    // Nine characters at most: the six-digit text, twelve long, is rounded to three digits.
    EXPECT_EQ(shown[2], "-1.23e-05");
    EXPECT_EQ(shown[3], "1");
    EXPECT_DOUBLE_EQ(Probe(w).View.XMin, -25);
    EXPECT_DOUBLE_EQ(Probe(w).View.XMax, 7);
    EXPECT_DOUBLE_EQ(Probe(w).View.YMin, 0);
    EXPECT_EQ(Probe(w).View.YMax, HUGE_VAL);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.X, 200.0 / 32);
    // Manual scales leave the zoom memory and the full view alone.
    EXPECT_TRUE(Probe(w).ZoomUndone);
    EXPECT_EQ(Probe(w).FullView, (TView{0, -1, 4, 1}));
}

// The fields hold nine characters: a bound whose six-digit text is longer shows with as many
// fewer digits as make it fit, and typing stops at the ninth character.
TEST(Graph, ScaleFieldsHoldNineCharacters) {
    const std::pair<double, const char*> bounds[] = {
        {123456, "123456"},        {-0.000123457, "-0.000123"}, {0.00012345678, "0.0001235"},
        {-123456789, "-1.23e+08"}, {1.5e300, "1.5e+300"},       {-1.23456e-300, "-1.2e-300"},
        {-4.9e-324, "-4.9e-324"},  {-HUGE_VAL, "-inf"},
    };
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    for (const auto& [bound, text] : bounds) {
        SCOPED_TRACE(text);
        Probe(w).View.XMin = bound;
        QString shown;
        int limit = 0;
        TScopedModalHook hook([&](QDialog& d) {
            shown = Edit(d, 101)->text();
            limit = Edit(d, 104)->maxLength();
            Press(d, IDCANCEL);
        });
        w.CmScales();
        EXPECT_EQ(shown, text);
        EXPECT_EQ(limit, 9);
    }
    TScopedModalHook hook([&](QDialog& d) {
        Edit(d, 102)->clear();
        Edit(d, 102)->setFocus();
        QTest::keyClicks(Edit(d, 102), "1234567890123");
        Press(d, IDOK);
    });
    w.CmScales();
    EXPECT_EQ(Probe(w).View.XMax, 123456789);
}

// The scales' fields read as atof reads them in the C locale; strtod, the same reading, judges.
TEST(Graph, ScaleFieldsReadTheirNumberPrefixAsAtofDoes) {
    const char* const texts[] = {
        "  -2.5e1xyz",
        "+7",
        "abc",
        "",
        "-",
        ".",
        ".5",
        "5.",
        "5.e3",
        "1e",
        "1e+",
        "2E-3x",
        "\t\n 42",
        "-0",
        "1e999",
        "-1e999",
        "1.7976931348623159e308",
        "1e-310",
        "4.9e-324",
        "2e-324",
        "-1e-400",
        "123456789012345678901234567890",
        "0.000e-999999",
        "1,5",
    };
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    for (const char* text : texts) {
        const double expected = strtod_l(text, nullptr, cLocale);
        const double read = ReadDecimalPrefix(text);
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
        EXPECT_EQ(read, expected) << text;
    }
}

TEST(Graph, CancellingTheScalesDialogChangesNothing) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    TScopedModalHook hook([&](QDialog& d) {
        Edit(d, 101)->setText("99");
        Press(d, IDCANCEL);
    });
    w.CmScales();
    EXPECT_DOUBLE_EQ(Probe(w).View.XMin, 0);
}

TEST(Graph, LineOptionsSwitchBetweenSegmentsAndPoints) {
    TGraphFixture f;
    auto& w = f.Open(Column({1, 2}), Column({1, 2}));
    auto radio = [](QDialog& d, int id) {
        auto* dialog = static_cast<TDialog*>(TWindow::FromHandle(&d));
        return qobject_cast<QAbstractButton*>(dialog->GetTemplateControl(id));
    };
    {
        TScopedModalHook hook([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Options Traits");
            EXPECT_TRUE(radio(d, 101)->isChecked());
            radio(d, 102)->click();
            Press(d, IDCANCEL);
        });
        w.CmLineOptions();
        EXPECT_FALSE(Probe(w).PointsMode);
    }
    {
        TScopedModalHook hook([&](QDialog& d) {
            radio(d, 102)->click();
            Press(d, IDOK);
        });
        w.CmLineOptions();
        EXPECT_TRUE(Probe(w).PointsMode);
    }
    {
        TScopedModalHook hook([&](QDialog& d) {
            EXPECT_TRUE(radio(d, 102)->isChecked());
            radio(d, 101)->click();
            Press(d, IDOK);
        });
        w.CmLineOptions();
        EXPECT_FALSE(Probe(w).PointsMode);
    }
}

TEST(Graph, SetupGivesCaptionIconAndCrossCursor) {
    TGraphFixture f;
    auto& w = f.Open(Column({1, 2}), Column({1, 2}));
    EXPECT_EQ(w.GetCaption(), "v / t");
    EXPECT_EQ(w.GetFrame()->windowTitle(), "v / t");
    EXPECT_FALSE(w.GetFrame()->windowIcon().isNull());
    EXPECT_EQ(w.GetHandle()->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(Probe(w).HasScrollBars);
    EXPECT_EQ(Probe(w).HScrollBar, nullptr);
}

}  // namespace
