// The curve of a view drawn from pixel-column summaries lights the pixels of the curve through
// every row, and the checks refuse answers no server computing them could give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ViewPictures.h"

namespace {

struct TSeries {
    std::string Name;
    TDdoubleColl T;
    TDdoubleColl V;
};

TSeries Series(std::string name, std::size_t count, double step,
               const std::function<double(std::size_t, std::mt19937&)>& value) {
    TSeries s{std::move(name), {}, {}};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < count; ++i) {
        s.T.Add(double(i) * step);
        s.V.Add(value(i, random));
    }
    return s;
}

std::vector<TSeries> AllSeries() {
    std::vector<TSeries> all;
    all.push_back(Series("sine and noise", 200000, 0.01, [](std::size_t i, std::mt19937& r) {
        return std::sin(double(i) * 1e-4) + std::uniform_real_distribution<>(-0.2, 0.2)(r);
    }));
    all.push_back(Series("random walk", 100000, 1, [y = 0.0](std::size_t, std::mt19937& r) mutable {
        return y += std::normal_distribution<>(0, 1)(r);
    }));
    // Few levels, held for runs of rows: columns full of rows on their last row.
    all.push_back(Series("plateaus", 50000, 0.5, [level = 0](std::size_t, std::mt19937& r) mutable {
        if (std::uniform_int_distribution<>(0, 40)(r) == 0) {
            level = std::uniform_int_distribution<>(0, 6)(r);
        }
        return double(level);
    }));
    all.push_back(Series("rare spikes", 80000, 1e-3, [](std::size_t i, std::mt19937&) {
        return i % 9973 == 0 ? 1e6 : (i % 7919 == 0 ? -3e5 : 0.25);
    }));
    all.push_back(Series("sparse", 300, 3.7, [](std::size_t i, std::mt19937& r) {
        return std::uniform_real_distribution<>(-1, 1)(r) + double(i % 5);
    }));
    return all;
}

TEST(PixelColumns, CurvesFromSummariesLightWhatEveryRowLights) {
    for (const TSeries& s : AllSeries()) {
        for (const TPictureView& view : StandardViews(s.T, s.V)) {
            SCOPED_TRACE(s.Name + ", " + view.Name);
            const TReducedCurve reduced = ReferenceCurve(view.Columns(), s.T, s.V, 1 << 20);
            EXPECT_FALSE(reduced.Plan.Approximate);
            const auto whole = CurveOf(view, s.T, s.V);
            const auto fromSummaries = CurveOf(view, reduced.T, reduced.V);
            EXPECT_EQ(DrawnImage(view, fromSummaries), DrawnImage(view, whole));
            EXPECT_EQ(Figure(Recorded(view, fromSummaries)), Figure(Recorded(view, whole)))
                << "the same figure on the back ends that record lines";
            if (view.Name == "full") {
                EXPECT_LE(reduced.T.GetItemsInContainer(), std::size_t(6 * view.Width));
            }
        }
    }
}

// A pixel column whose highest row is reached first, left, and reached again by its last row, a
// little lower: its four samples leave out the row between, so on their own they end on the
// highest row without lighting it. The column ends the curve, or its next point lies far outside
// the clip box: either way no line leaves it.
TSeries LastRowLitEarly(bool thenOutside = false) {
    TSeries s{thenOutside ? "before a point outside" : "at the end", {}, {}};
    for (int i = 0; i < 100; ++i) {
        s.T.Add(i * 0.5);
        s.V.Add(i * 1.5);
    }
    for (const auto& [t, v] : {std::pair{50.0, 0.5}, {50.1, 190.5}, {50.2, 100.5}, {50.3, 190.2}}) {
        s.T.Add(t);
        s.V.Add(v);
    }
    if (thenOutside) {
        for (int i = 0; i < 40; ++i) {
            s.T.Add(51 + i * 0.5);
            s.V.Add(i == 0 ? 1e4 : 100 + i);
        }
    }
    return s;
}

const TPictureView kLastRowView{"last row", {0, 0, 100, 200}, 300, 300};

TEST(PixelColumns, TheLastRowOfAColumnNoLineLeavesIsAskedFor) {
    for (const bool thenOutside : {false, true}) {
        const TSeries s = LastRowLitEarly(thenOutside);
        SCOPED_TRACE(s.Name);
        const TViewColumns columns = kLastRowView.Columns();
        const TReducedCurve reduced = ReferenceCurve(columns, s.T, s.V, 1 << 20);
        ASSERT_EQ(reduced.Plan.LastRows.size(), 1u);
        EXPECT_EQ(reduced.Plan.LastRows[0].X, columns.Mapping.X(50.3));
        const QImage whole = DrawnImage(kLastRowView, CurveOf(kLastRowView, s.T, s.V));
        EXPECT_EQ(DrawnImage(kLastRowView, CurveOf(kLastRowView, reduced.T, reduced.V)), whole);

        std::vector<TColumnSummary> summaries = ReferenceSummaries(columns, s.T, s.V);
        TReducedCurve alone;
        AssembleCurve(summaries, {}, {}, {}, alone.T, alone.V);
        EXPECT_NE(DrawnImage(kLastRowView, CurveOf(kLastRowView, alone.T, alone.V)), whole)
            << "the summaries alone miss a pixel";
    }
}

TEST(PixelColumns, ColumnsCutByTheClipBoxBeyondTheBudgetAreSaidApproximate) {
    const TSeries s = AllSeries()[0];
    const TPictureView zoomed = StandardViews(s.T, s.V)[1];
    const TReducedCurve within = ReferenceCurve(zoomed.Columns(), s.T, s.V, 1 << 20);
    ASSERT_FALSE(within.Plan.RowColumns.empty()) << "the zoom cuts columns";
    const TReducedCurve over = ReferenceCurve(zoomed.Columns(), s.T, s.V, 0);
    EXPECT_TRUE(over.Plan.Approximate);
    EXPECT_TRUE(over.Plan.RowColumns.empty());
    EXPECT_EQ(over.Plan.Rows, 0u);
}

TEST(PixelColumns, AnswersNoServerCouldGiveAreRefused) {
    const TSeries s = AllSeries()[1];
    const TPictureView view = StandardViews(s.T, s.V)[0];
    const TViewColumns columns = view.Columns();
    const std::vector<TColumnSummary> valid = ReferenceSummaries(columns, s.T, s.V);
    ASSERT_GT(valid.size(), 10u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<const char*, std::function<void(std::vector<TColumnSummary>&)>> cases[] = {
        {"a sample in the next column", [&](auto& c) { c[3].Last = c[4].Last; }},
        {"the first after the last", [](auto& c) { std::swap(c[3].First, c[3].Last); }},
        {"the lowest above a value", [](auto& c) { c[3].Lowest.V = c[3].Highest.V + 1; }},
        {"fewer rows than samples", [](auto& c) { c[3].Count = 1; }},
        {"a column twice", [](auto& c) { c.push_back(c[3]); }},
        {"a column outside the view", [&](auto& c) { c.back().X = columns.Clip.right; }},
        {"a value not a number", [nan](auto& c) { c[3].Highest.V = nan; }},
    };
    std::vector<TColumnSummary> unchanged = valid;
    ASSERT_TRUE(CheckSummaries(unchanged, columns));
    for (const auto& [name, corrupt] : cases) {
        SCOPED_TRACE(name);
        std::vector<TColumnSummary> answer = valid;
        corrupt(answer);
        EXPECT_FALSE(CheckSummaries(answer, columns));
    }
}

TEST(PixelColumns, DetailsThatDoNotMatchTheSummariesAreRefused) {
    const TSeries s = AllSeries()[0];
    const TPictureView zoomed = StandardViews(s.T, s.V)[1];
    const TViewColumns columns = zoomed.Columns();
    std::vector<TColumnSummary> summaries = ReferenceSummaries(columns, s.T, s.V);
    ASSERT_TRUE(CheckSummaries(summaries, columns));
    const TDetailPlan plan = PlanDetails(summaries, columns, 1 << 20);
    const std::vector<TSample> rows = ReferenceRows(columns, plan, s.T, s.V);
    ASSERT_GE(rows.size(), 3u);
    ASSERT_TRUE(CheckRows(rows, summaries, plan, columns));
    const std::pair<const char*, std::function<void(std::vector<TSample>&)>> rowCases[] = {
        {"a row missing", [](auto& r) { r.pop_back(); }},
        {"rows out of order", [](auto& r) { std::swap(r[0], r[1]); }},
        {"a row of another column", [&](auto& r) { r[0].T = summaries.front().First.T - 1e6; }},
    };
    for (const auto& [name, corrupt] : rowCases) {
        SCOPED_TRACE(name);
        std::vector<TSample> answer = rows;
        corrupt(answer);
        EXPECT_FALSE(CheckRows(answer, summaries, plan, columns));
    }

    const TSeries early = LastRowLitEarly();
    const TViewColumns endColumns = kLastRowView.Columns();
    std::vector<TColumnSummary> endSummaries = ReferenceSummaries(endColumns, early.T, early.V);
    ASSERT_TRUE(CheckSummaries(endSummaries, endColumns));
    const TDetailPlan endPlan = PlanDetails(endSummaries, endColumns, 1 << 20);
    const std::vector<TLastRowDetail> details =
        ReferenceLastRows(endColumns, endPlan, early.T, early.V);
    const std::pair<const char*, std::function<void(std::vector<TLastRowDetail>&)>> detailCases[] =
        {
            {"counts that do not add up", [](auto& d) { ++d[0].OffRow; }},
            {"the earliest on another row",
             [](auto& d) { d[0].EarliestOnRow = d[0].LatestOffRow; }},
            {"the latest off on the row", [](auto& d) { d[0].LatestOffRow = d[0].EarliestOnRow; }},
            {"a column missing", [](auto& d) { d.clear(); }},
        };
    std::vector<TLastRowDetail> unchanged = details;
    ASSERT_TRUE(CheckLastRows(unchanged, endSummaries, endPlan, endColumns));
    for (const auto& [name, corrupt] : detailCases) {
        SCOPED_TRACE(name);
        std::vector<TLastRowDetail> answer = details;
        corrupt(answer);
        EXPECT_FALSE(CheckLastRows(answer, endSummaries, endPlan, endColumns));
    }
}

// Times a hair on either side of each column edge, and far beyond, against the range the
// queries read: every time in the columns is in it, and it is no wider than the columns' times.
TEST(PixelColumns, TheTimeRangeHoldsEveryTimeOfTheColumns) {
    struct TCase {
        const char* Name;
        TLogicalMapping Mapping;
        int Left, Right;
        bool Tight;  // whether doubles are fine enough there to tell neighbouring columns apart
    };
    const TCase cases[] = {
        {"plain", {1.92, -1, 0, 0}, -115, 525, true},
        {"view far from zero", {3e-3, -1, 2'000'000'000'000, 0}, -100, 500, true},
        {"tiny scale", {1e-300, -1, 0, 0}, 0, 1920, true},
        {"huge scale", {1e250, -1, 0, 0}, -10, 10, true},
        {"base at the truncation's limit", {1, -1, 2305843009213693000, 0}, -100, 2000, false},
        {"columns at the saturation", {1, -1, 0, 0}, -LogicalLimit, -LogicalLimit + 50, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTimeRange range = TimesOfColumns(c.Mapping, c.Left, c.Right);
        std::vector<double> times;
        for (const int edge : {c.Left - 1, c.Left, c.Left + 1, c.Right - 1, c.Right, c.Right + 1}) {
            const double t = (double(edge) + double(c.Mapping.BaseX)) / c.Mapping.XScale;
            double below = t;
            double above = t;
            for (int i = 0; i < 64; ++i) {
                times.push_back(below = std::nextafter(below, -INFINITY));
                times.push_back(above = std::nextafter(above, INFINITY));
            }
        }
        times.push_back(-std::numeric_limits<double>::max());
        times.push_back(std::numeric_limits<double>::max());
        int inside = 0;
        for (const double t : times) {
            const int x = c.Mapping.X(t);
            if (x >= c.Left && x < c.Right) {
                ++inside;
                EXPECT_TRUE(range.Low <= t && t <= range.High) << t << " in column " << x;
            }
        }
        EXPECT_GT(inside, 0);
        if (c.Tight && std::isfinite(range.Low)) {
            EXPECT_GE(c.Mapping.X(range.Low), c.Left - 3);
        }
        if (c.Tight && std::isfinite(range.High)) {
            EXPECT_LE(c.Mapping.X(range.High), c.Right + 2);
        }
    }
}

}  // namespace
