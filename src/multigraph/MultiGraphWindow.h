// Several columns against time on one pair of axes, each curve in its own pen.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/Dc.h"
#include "graph/GraphWindow.h"

// The colours of the curves, in curve order; curves from 16 on take entry 0.
extern const TColor CurvePalette[16];

class TChildMultiGraphWindow : public TChildGraphWindow {
  public:
    // The columns `curves` of `file` against its column `x`, in curve order.
    TChildMultiGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file, std::size_t x,
                           std::vector<std::size_t> curves, bool scrollBars);
    ~TChildMultiGraphWindow() override;

    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    TView DataExtents() const override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // CM_LINEOPTIONS: the curve properties dialog on this window's names and pens.
    void CmMultiLineOptions();

  protected:
    // The base of the phase-plane windows: the graph window part only.
    TChildMultiGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file,
                           bool scrollBars);

    // The names of the columns `columns` of the window's file, joined with ", ".
    std::string JoinNames(std::span<const std::size_t> columns) const;
    // One pen per curve from the palette.
    void MakePens();
    // The abscissa's name only: the joined names are the window's own.
    void BindNames() override;

    // Entry i is the ordinate column of curve i.
    std::vector<std::size_t> YColumns;
    // Entry i is the pen of curve i; the properties dialog replaces entries in place.
    std::vector<TPen> Pens;
    std::string OwnYName;  // YName views it

  private:
    template <class>
    friend struct TMultiGraphProbe;

    int CurveCount = 0;
};
