// A graph against a column of dates: its full view, its axis, the caption's read-out, the cursors
// and the tool windows, the scales dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <cstdio>
#include <optional>
#include <string>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "ScopedModalHook.h"
#include "framework/Dialog.h"
#include "framework/MetaFile.h"
#include "graph/Measures.h"
#include "graph/MeasuresWindow.h"
#include "graph/StatisticsWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// Dates written to the millisecond, a value each, from 14:03:17 to 16:47:52.
constexpr std::string_view kLogger =
    "t,v\n"
    "2026-12-25T14:03:17,1\n"
    "2026-12-25T15:10:00.250,2\n"
    "2026-12-25T16:47:52,3\n";

double At(int hour, int minute, double second) {
    return static_cast<double>(DaysFromCivil(2026, 12, 25) * 86'400 + hour * 3600 + minute * 60) +
           second;
}

TChildGraphWindow& OpenOn(TGraphFixture& f, std::string_view text) {
    auto* w = new TChildGraphWindow(*f.Client, DataFileOfText(text), 0, 1, false);
    w->Create();
    TTestClient::SetClientSize(*w, 300, 200);
    return *w;
}

TEST(TimeAxisWindow, FullViewIsOnWholeHoursAndTheReadOutShowsTheDate) {
    TGraphFixture f;
    auto& w = OpenOn(f, kLogger);
    // 2 h 44 min of data: rounded out to hours; the ordinates as before.
    EXPECT_EQ(Probe(w).FullView, (TView{At(14, 0, 0), 0, At(17, 0, 0), 4}));
    // The plot's 200 pixels from column 54 span three hours: a pixel is 54 seconds.
    w.EvMouseMove(0, {54, 170});
    EXPECT_EQ(w.GetCaption(), "v / t   x=25/12/2026 14:00:00,000 / y=0.000000");
    w.EvMouseMove(0, {154, 170});
    EXPECT_EQ(w.GetCaption(), "v / t   x=25/12/2026 15:30:00,000 / y=0.000000");
    w.EvMouseMove(0, {155, 170});
    EXPECT_EQ(w.GetCaption(), "v / t   x=25/12/2026 15:30:54,000 / y=0.000000");
}

// The labels and marks of the x axis as recorded, after the axis's own strokes: every text drawn
// under the axis ("text 0 8 14:00") and every mark down from it ("mark 0"), each placed from the
// first label's column.
std::vector<std::string> AbscissaLabels(TChildGraphWindow& w) {
    TMetaFileDC dc(w.GetClientRect());
    TRect rect;
    w.Paint(dc, true, rect);
    std::vector<std::string> labels;
    std::optional<int> first;
    for (const std::string& line : Script(dc.Records())) {
        // The y axis's graduations come next, right-aligned.
        if (line == "align 2") {
            break;
        }
        int x = 0, y = 0, read = 0;
        if (std::sscanf(line.c_str(), "text %d %d %n", &x, &y, &read) == 2) {
            first = first.value_or(x);
            labels.push_back("text " + std::to_string(x - *first) + " " + std::to_string(y) + " " +
                             line.substr(static_cast<std::size_t>(read)));
        } else if (first && std::sscanf(line.c_str(), "move %d %d", &x, &y) == 2) {
            labels.push_back("mark " + std::to_string(x - *first));
        }
    }
    return labels;
}

TEST(TimeAxisWindow, ADateAxisDrawsItsLabelsOnCalendarSteps) {
    TGraphFixture f;
    auto& w = OpenOn(f, kLogger);
    TTestClient::SetClientSize(w, 640, 480);
    const int line = static_cast<int>(std::ceil(QFontMetricsF(QGuiApplication::font()).height()));
    const std::string dateRow = std::to_string(8 + line);
    // Three hours over 426 pixels: half-hours 71 pixels apart (to the truncation of each place),
    // the date under the first.
    const std::vector<std::string> expected = {
        "text 0 8 14:00", "text 0 " + dateRow + " 25/12/2026",
        "mark 0",         "text 71 8 14:30",
        "mark 71",        "text 142 8 15:00",
        "mark 142",       "text 213 8 15:30",
        "mark 213",       "text 284 8 16:00",
        "mark 284",       "text 356 8 16:30",
        "mark 356",       "text 427 8 17:00",
        "mark 427",
    };
    EXPECT_EQ(AbscissaLabels(w), expected);
    // In the default window there is no room for a line of dates: the date goes before the time,
    // and the steps widen to fit it.
    TTestClient::SetClientSize(w, 300, 200);
    EXPECT_EQ(AbscissaLabels(w), (std::vector<std::string>{"text 0 8 25/12/2026 15:00", "mark 0"}));
}

TEST(TimeAxisWindow, AFileWithAnOffsetShowsItsOwnClock) {
    TGraphFixture f;
    auto& w = OpenOn(f,
                     "t,v\n2026-12-25T14:03:17+05:30,1\n"
                     "2026-12-25T16:47:52+05:30,2\n");
    // On the hours of the file's clock, five and a half hours east of UTC.
    EXPECT_EQ(Probe(w).FullView.XMin, At(14, 0, 0) - 5.5 * 3600);
    w.EvMouseMove(0, {54, 170});
    EXPECT_TRUE(w.GetCaption().startsWith("v / t   x=25/12/2026 14:00:00,000 / y="))
        << w.GetCaption().toStdString();
}

// The cursors, Mesures and Statistiques write the abscissas as dates, their differences in
// seconds; the ordinates stay numbers.
TEST(TimeAxisWindow, CursorsAndTheToolWindowsReadDates) {
    TGraphFixture f;
    auto& w = OpenOn(f, kLogger);
    f.Client->ActivateChild(&w);
    for (const int column : {54, 154}) {
        w.EvMButtonDown(0, {column, 100});
        w.EvMButtonUp(0, {column, 100});
    }
    const std::string status =
        "A=25/12/2026 14:00:00,000 B=25/12/2026 15:30:00,000 \u0394=5400 1/\u0394=0.000185185";
    EXPECT_EQ(CursorStatusText(w.Cursors(), w.TimeAxes().X), status);
    ASSERT_TRUE(w.Dispatch(TEventKey::Command(CM_MEASURES)));
    const TMeasuresWindow* measures = TMeasuresWindow::Of(*f.Client);
    ASSERT_NE(measures, nullptr);
    EXPECT_EQ(measures->StatusText(), status);
    ASSERT_EQ(measures->Rows().size(), 1u);
    EXPECT_EQ(measures->Rows()[0].B, "2");
    ASSERT_TRUE(w.Dispatch(TEventKey::Command(CM_STATISTICS)));
    const TStatisticsWindow* statistics = TStatisticsWindow::Of(*f.Client);
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->HeadLine(),
              "Entre les curseurs : x de 25/12/2026 14:00:00,000 à 25/12/2026 15:30:00,000");
    ASSERT_EQ(statistics->Rows().size(), 1u);
    const std::vector<std::string> row = statistics->Rows()[0];
    ASSERT_EQ(row.size(), 11u);
    EXPECT_EQ(row[3], "1");
    EXPECT_EQ(row[9], "25/12/2026 14:03:17,000");
    EXPECT_EQ(row[10], "25/12/2026 15:10:00,250");
}

// The scales dialog on an abscissa of dates: its fields show dates, take what the user types in
// French order or ISO 8601, and keep the dialog open, saying so, on a text that is no date; the
// ordinate's fields are numbers as ever.
TEST(TimeAxisWindow, TheScalesDialogShowsTakesAndRefusesDates) {
    TGraphFixture f;
    auto& w = OpenOn(f, kLogger);
    QString shown[4];
    bool logXEnabled = true, logYEnabled = false;
    int dateLimit = 0;
    std::vector<QString> refusals;
    TScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            refusals.push_back(box->windowTitle() + ": " + box->text());
            box->accept();
            return;
        }
        for (int i = 0; i < 4; ++i) {
            shown[i] = Edit(d, 101 + i)->text();
        }
        dateLimit = Edit(d, 101)->maxLength();
        logXEnabled = Box(d, 105)->isEnabled();
        logYEnabled = Box(d, 106)->isEnabled();
        Edit(d, 101)->setText("25/12/2026 14:15:30,5");
        Edit(d, 102)->setText("32/12/2026");
        Press(d, IDOK);
        // Refused: the dialog stays, and takes the text put right.
        EXPECT_TRUE(d.isVisible());
        Edit(d, 102)->setText("2026-12-25T16:00");
        Edit(d, 103)->setText("1.5");
        Press(d, IDOK);
    });
    w.CmScales();
    EXPECT_EQ(shown[0], "25/12/2026 14:00");
    EXPECT_EQ(shown[1], "25/12/2026 17:00");
    EXPECT_EQ(shown[2], "0");
    EXPECT_EQ(shown[3], "4");
    EXPECT_EQ(dateLimit, 39);
    // A logarithmic scale is no choice on the axis of dates.
    EXPECT_FALSE(logXEnabled);
    EXPECT_TRUE(logYEnabled);
    EXPECT_EQ(refusals, (std::vector<QString>{"Erreur de selection: La borne « 32/12/2026 » n'est "
                                              "pas une date (par exemple 25/12/2026 14:30:05)"}));
    EXPECT_EQ(Probe(w).View, (TView{At(14, 15, 30.5), 1.5, At(16, 0, 0), 4}));
}

}  // namespace
