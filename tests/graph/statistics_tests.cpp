// The statistics of the view: each curve's figures over its samples in the view's abscissas or
// between the cursors, and the "Statistiques" window, which follows the active graph, its zooms,
// its cursors and its file while it is shown.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "data/DataFile.h"
#include "data/Follow.h"
#include "framework/MetaFile.h"
#include "graph/Statistics.h"
#include "graph/StatisticsWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

using TCells = std::vector<std::string>;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
const std::string kNone = "\u2014";

// A file of the given columns, named "t", then "a", "b", ... in order.
std::shared_ptr<TDataFile> FileOf(std::vector<TDdoubleColl> columns) {
    std::vector<std::string> names{"t"};
    for (std::size_t i = 1; i < columns.size(); ++i) {
        names.push_back(std::string(1, static_cast<char>('a' + i - 1)));
    }
    return std::make_shared<TDataFile>("s.txt", TColumnStore{names, std::move(columns)});
}

// Count, missing, minimum, maximum, mean, x of the minimum and of the maximum, per curve.
struct TFigures {
    std::size_t Count, Missing;
    double Min, Max, Mean, MinX, MaxX;
    friend bool operator==(const TFigures&, const TFigures&) = default;
};

void PrintTo(const TFigures& f, std::ostream* out) {
    *out << f.Count << " " << f.Missing << " [" << f.Min << ", " << f.Max << "] " << f.Mean
         << " at " << f.MinX << ", " << f.MaxX;
}

TEST(Statistics, EachCurveOverItsSamplesInTheRange) {
    // A curve against time with a missing value, a phase curve (its abscissa out of order),
    // a curve whose ordinate is a value short, and the last two again shifted in x: the range
    // is that of the abscissas as drawn.
    const auto file = FileOf({Column({0, 1, 2, 3, 4}), Column({5, kMissing, 7, 6, 9}),
                              Column({3, 1, 4, 0, 2}), Column({10, 30, 20, 40})});
    const std::shared_ptr<const TDataFile> shown = file;
    const TGraph graph{"t",
                       "a",
                       {TCurve{shown, 0, 1, TPen(TColor())}, TCurve{shown, 2, 0, TPen(TColor())},
                        TCurve{shown, 0, 3, TPen(TColor())}, TCurve{shown, 0, 3, TPen(TColor()), 1},
                        TCurve{shown, 2, 0, TPen(TColor()), -1}}};
    struct TCase {
        const char* Name;
        TAbscissaRange Range;
        std::vector<TFigures> Want;
    };
    const TCase cases[] = {
        {"every sample",
         StatisticsRange({-1, 0, 5, 1}, {}),
         {{4, 1, 5, 9, 6.75, 0, 4},
          {5, 0, 0, 4, 2, 3, 2},
          {4, 0, 10, 40, 25, 0, 3},
          {4, 0, 10, 40, 25, 1, 4},
          {5, 0, 0, 4, 2, 2, 1}}},
        {"the cursors, either way round, not the view",
         StatisticsRange({-1, 0, 5, 1}, {2.5, 0.5}),
         {{1, 1, 7, 7, 7, 2, 2},
          {2, 0, 1, 4, 2.5, 1, 2},
          {2, 0, 20, 30, 25, 2, 1},
          {2, 0, 10, 30, 20, 1, 2},
          {2, 0, 0, 4, 2, 2, 1}}},
        {"a sample whose value is missing counts as missing",
         StatisticsRange({0.5, 0, 1.5, 1}, {}),
         {{0, 1, 0, 0, 0, 0, 0},
          {1, 0, 1, 1, 1, 1, 1},
          {1, 0, 30, 30, 30, 1, 1},
          {1, 0, 10, 10, 10, 1, 1},
          {1, 0, 4, 4, 4, 1, 1}}},
        {"no sample", StatisticsRange({5.5, 0, 9, 1}, {}), {{}, {}, {}, {}, {}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TCurveStatistics> got = CurveStatistics(graph, c.Range);
        ASSERT_EQ(got.size(), c.Want.size());
        EXPECT_EQ(got[0].Name, "a / t");
        EXPECT_EQ(got[1].Name, "t / b");
        for (std::size_t i = 0; i < got.size(); ++i) {
            const TValueStatistics& s = got[i].Values;
            EXPECT_EQ(
                (TFigures{s.Count, s.Missing, s.Min, s.Max, s.Mean, got[i].MinX, got[i].MaxX}),
                c.Want[i])
                << "curve " << i;
        }
    }
}

// What the window shows of a curve's figures in its rows, after the name, the count and the
// missing samples: minimum, maximum, mean, deviation, RMS, peak to peak, the abscissas.
TCells Row(const std::string& name, const std::string& count, const std::string& missing,
           TCells figures) {
    TCells row{name, count, missing};
    row.insert(row.end(), figures.begin(), figures.end());
    return row;
}

TEST(StatisticsWindow, FollowsTheActiveGraphItsViewItsCursorsAndItsFile) {
    TGraphFixture f;
    const auto file = FileOf(
        {Column({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), Column({4, 1, kMissing, 3, 8, 5, 0, 6, 2, 7})});
    auto* grows = new TChildGraphWindow(*f.Client, file, 0, 1, false);
    grows->Create();
    TTestClient::SetClientSize(*grows, 300, 200);
    ASSERT_EQ(Probe(*grows).View, (TView{0, 0, 10, 9})) << "abscissa x at client column 54 + 20 x";
    auto& other = f.Open(Column({0, 1}), Column({2, 3}));
    grows->FileGrew();
    EXPECT_EQ(TStatisticsWindow::Of(*f.Client), nullptr) << "made when first asked for";

    f.Client->ActivateChild(grows);
    ASSERT_TRUE(grows->Dispatch(TEventKey::Command(CM_STATISTICS)));
    TStatisticsWindow* shown = TStatisticsWindow::Of(*f.Client);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetHandle()->isVisible());
    EXPECT_EQ(shown->GetCaption(), "Statistiques");
    EXPECT_EQ(shown->HeadLine(), "Partie visible : x de 0 à 10");
    const std::vector<TCells> whole{
        Row("a", "9", "1", {"0", "8", "4", "2.58199", "4.76095", "8", "6", "4"})};
    EXPECT_EQ(shown->Rows(), whole);

    // A zoom on 1.5 to 5.5.
    grows->EvLButtonDown(0, {84, 20});
    grows->EvMouseMove(0, {164, 180});
    grows->EvLButtonUp(0, {164, 180});
    EXPECT_EQ(shown->HeadLine(), "Partie visible : x de 1.5 à 5.5");
    EXPECT_EQ(shown->Rows(),
              (std::vector<TCells>{
                  Row("a", "3", "1", {"3", "8", "5.33333", "2.0548", "5.71548", "5", "3", "4"})}));
    grows->EvRButtonDown(0, {});
    EXPECT_EQ(shown->Rows(), whole) << "the unzoom";

    // Between the cursors once both are placed.
    grows->EvMButtonDown(0, {94, 100});
    grows->EvMButtonUp(0, {94, 100});
    EXPECT_EQ(shown->Rows(), whole) << "one cursor alone changes nothing";
    grows->EvMButtonDown(0, {194, 100});
    grows->EvMButtonUp(0, {194, 100});
    EXPECT_EQ(shown->HeadLine(), "Entre les curseurs : x de 2 à 7");
    const std::vector<TCells> between{
        Row("a", "5", "1", {"0", "8", "4.4", "2.72764", "5.17687", "8", "6", "4"})};
    EXPECT_EQ(shown->Rows(), between);
    grows->EvKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(shown->Rows(), whole);

    // The file grows: the full view takes the new samples in.
    TFollowChunk chunk;
    chunk.Values = {{10, 11}, {9, -1}};
    file->Append(chunk);
    grows->FileGrew();
    EXPECT_EQ(shown->HeadLine(), "Partie visible : x de 0 à 20");
    const std::vector<TCells> grown{
        Row("a", "11", "1", {"-1", "9", "4", "3.16228", "5.09902", "10", "11", "10"})};
    EXPECT_EQ(shown->Rows(), grown);

    f.Client->ActivateChild(&other);
    EXPECT_EQ(shown->Rows(),
              (std::vector<TCells>{
                  Row("v", "2", "0", {"2", "3", "2.5", "0.5", "2.54951", "1", "0", "1"})}));
    f.Client->ActivateChild(grows);
    EXPECT_EQ(shown->Rows(), grown);

    // Its picture: the line above the table, the column heads, the row.
    TMetaFileDC dc(shown->GetClientRect());
    shown->Paint(dc, true, TRect{});
    std::vector<std::string> texts;
    for (const std::string& line : Only(Script(dc.Records()), "text")) {
        texts.push_back(line.substr(line.find(' ', line.find(' ', 5) + 1) + 1));
    }
    TCells expected{shown->HeadLine(), "Courbe",      "Nombre",     "Manquantes", "Minimum",
                    "Maximum",         "Moyenne",     "Écart type", "RMS",        "Crête à crête",
                    "x du minimum",    "x du maximum"};
    expected.insert(expected.end(), grown[0].begin(), grown[0].end());
    EXPECT_EQ(texts, expected);

    // Closed, it works nothing out; opened again, it shows the graph as it is.
    shown->GetHandle()->hide();
    grows->EvLButtonDown(0, {84, 20});
    grows->EvMouseMove(0, {164, 180});
    grows->EvLButtonUp(0, {164, 180});
    EXPECT_EQ(shown->Rows(), grown);
    ASSERT_TRUE(grows->Dispatch(TEventKey::Command(CM_STATISTICS)));
    EXPECT_EQ(TStatisticsWindow::Of(*f.Client), shown) << "one window per client";
    EXPECT_TRUE(shown->GetHandle()->isVisible());
    EXPECT_NE(shown->Rows(), grown);

    grows->GetFrame()->close();
    other.GetFrame()->close();
    EXPECT_EQ(shown->HeadLine(), "Aucune fenêtre de graphe active");
    EXPECT_TRUE(shown->Rows().empty());
}

// No sample present: every figure is "—".
TEST(StatisticsWindow, ACurveWithNoSampleInTheRangeShowsDashes) {
    TGraphFixture f;
    auto& w = f.Open(Column({0, 1, 2}), Column({kMissing, kMissing, 1}));
    Probe(w).View = {0, 0, 1.5, 1};
    w.UpdateScales(300, 200);
    f.Client->ActivateChild(&w);
    ASSERT_TRUE(w.Dispatch(TEventKey::Command(CM_STATISTICS)));
    const TStatisticsWindow* shown = TStatisticsWindow::Of(*f.Client);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Rows(),
              (std::vector<TCells>{
                  Row("v", "0", "2", {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone})}));
    w.GetFrame()->close();
}

}  // namespace
