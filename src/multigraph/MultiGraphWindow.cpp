#include "multigraph/MultiGraphWindow.h"

#include <utility>

#include "dialogs/ProprietesDialog.h"
#include "framework/Geometry.h"
#include "graph/CurveDrawing.h"
#include "multigraph/CurveExtents.h"
#include "resources/commands/GraphCommandIds.h"

const TColor CurvePalette[16] = {
    TColor(0, 0, 0),       TColor(255, 0, 0),   TColor(0, 255, 0),   TColor(48, 48, 48),
    TColor(0, 0, 255),     TColor(0, 255, 255), TColor(255, 255, 0), TColor(112, 112, 112),
    TColor(255, 0, 255),   TColor(0, 128, 128), TColor(255, 128, 0), TColor(176, 176, 176),
    TColor(192, 192, 192), TColor(0, 128, 255), TColor(128, 128, 0), TColor(240, 240, 240),
};

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent,
                                               std::shared_ptr<const TDataFile> file, std::size_t x,
                                               std::vector<std::size_t> curves, bool scrollBars)
    : TChildGraphWindow(parent, std::move(file), "Multi__", scrollBars),
      YColumns(std::move(curves)) {
    XColumn = x;
    XName = File->ColumnName(x);
    OwnYName = JoinNames(YColumns);
    YName = OwnYName;
    View = TChildMultiGraphWindow::DataExtents();
    AutoScale();
    MakePens();
}

TView TChildMultiGraphWindow::DataExtents() const {
    const TValueRange xRange = XData().Extremes();
    const TValueRange yRange = ListExtents(*File, YColumns);
    return {xRange.Min, yRange.Min, xRange.Max, yRange.Max};
}

void TChildMultiGraphWindow::BindNames() {
    XName = File->ColumnName(XColumn);
}

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent,
                                               std::shared_ptr<const TDataFile> file,
                                               bool scrollBars)
    : TChildGraphWindow(parent, std::move(file), "Multi__", scrollBars) {}

TChildMultiGraphWindow::~TChildMultiGraphWindow() = default;

std::string TChildMultiGraphWindow::JoinNames(std::span<const std::size_t> columns) const {
    std::string joined;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0) {
            joined += ", ";
        }
        joined += File->ColumnName(columns[k]);
    }
    return joined;
}

void TChildMultiGraphWindow::MakePens() {
    CurveCount = static_cast<int>(YColumns.size());
    Pens.reserve(YColumns.size());
    for (int i = 0; i < CurveCount; ++i) {
        Pens.emplace_back(CurvePalette[i < 16 ? i : 0], 1, PS_SOLID);
    }
}

void TChildMultiGraphWindow::Paint(TDC& dc, bool, const TRect&) {
    DrawAxes(dc);
    const TRect clip = dc.GetClipBox();
    const TLogicalMapping mapping = Mapping().Picture();
    for (std::size_t i = 0; i < YColumns.size(); ++i) {
        dc.SelectObject(Pens[i]);
        DrawClippedCurve(dc, clip, XData(), File->Column(YColumns[i]), mapping);
    }
    dc.RestorePen();
}

void TChildMultiGraphWindow::CmMultiLineOptions() {
    std::vector<std::string> names;
    names.reserve(YColumns.size());
    for (const std::size_t column : YColumns) {
        names.push_back(File->ColumnName(column));
    }
    TProprietesDialog dialog(this, "DIALOG_PROPRIETES", std::move(names), Pens);
    if (dialog.Execute() == IDOK) {
        Invalidate(true);
    }
}

const TResponseEntry* TChildMultiGraphWindow::Find(const TEventKey& key) const {
    // Only what differs from the one-curve window: its own line options on the same command.
    static const TResponseTable table{
        EvCommand(CM_LINEOPTIONS, &TChildMultiGraphWindow::CmMultiLineOptions),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TChildGraphWindow::Find(key);
}
