// TChildGraphWindow: the MDI child that plots one column against another, and the base of every
// graph window: view range, automatic scaling, scale factors, scroll bars, manual scales, axes,
// curve, line options, mouse read-out, zoom and unzoom.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "data/ColumnStore.h"
#include "data/DataFile.h"
#include "framework/Mdi.h"
#include "framework/PrintDialog.h"
#include "framework/Printer.h"
#include "graph/PlotMapping.h"

class TClientDC;
class TScrollBar;

class TChildGraphWindow : public TMDIChild {
  public:
    enum : int { HScrollBarId = 124, VScrollBarId = 125 };

    // One curve: column `y` of `file` against its column `x`.
    TChildGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file, std::size_t x,
                      std::size_t y, bool scrollBars);
    ~TChildGraphWindow() override;

    // Widens the view outward to whole decimal steps and records it as the full and the
    // previous view.
    void AutoScale();
    // The extremes of the data shown, the view before AutoScale widens it.
    virtual TView DataExtents() const;
    // The file shown has grown: a window on its full view takes the new full view, one zoomed or
    // scaled by hand keeps its view; the picture is drawn again.
    virtual void FileGrew();
    // Shows `file`, the file shown read again whole, with the same columns; then as FileGrew.
    void SwitchFile(std::shared_ptr<const TDataFile> file);
    // Scale factors for a client area of `width` x `height` pixels and the current view.
    void UpdateScales(int width, int height);
    void SyncScrollBars();
    // The current view and scales on the client area as it is now.
    TPlotMapping Mapping() const;

    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    // Sets the window origin and draws the axes, graduations and the two names.
    void DrawAxes(TDC& dc);
    void DrawCurve(TDC& dc);

    const TResponseEntry* Find(const TEventKey& key) const override;

    // Handlers.
    void EvSize(uint sizeType, const TSize& size);
    void CmCopy();
    void CmExport();
    void CmPrint();
    void CmPrinterSetup();
    void CmScales();
    void CmLineOptions();
    void HScrollNotify(uint code);
    void VScrollNotify(uint code);
    void EvMouseMove(uint modKeys, const TPoint& point);
    void EvLButtonDown(uint modKeys, const TPoint& point);
    void EvLButtonUp(uint modKeys, const TPoint& point);
    void EvRButtonDown(uint modKeys, const TPoint& point);

    // Whether the window draws from `file`.
    bool Shows(const TDataFile& file) const { return File.get() == &file; }
    // The curve's columns.
    const TDdoubleColl& XData() const { return File->Column(XColumn); }
    const TDdoubleColl& YData() const { return File->Column(YColumn); }

  protected:
    // The base of the multi-curve windows: the MDI child titled `title` over `file`, the flags
    // and, when asked, the scroll bars. The derived window sets the names, columns and extents,
    // then calls AutoScale.
    TChildGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file, const char* title,
                      bool scrollBars);

    // The state the derived windows draw from.
    TView View;  // the view shown
    // The file shown, kept alive by the window; the curve's columns are reached through it.
    std::shared_ptr<const TDataFile> File;
    std::size_t XColumn = 0;
    // The axis labels: the column names in the file, or for several curves the window's own
    // joined names.
    std::string_view XName;
    std::string_view YName;

    // Points the names the window views in its file at those of File.
    virtual void BindNames();

  private:
    template <class>
    friend struct TGraphWindowProbe;

    bool HasScrollBars;
    bool Dragging = false;
    bool PointsMode = false;
    bool ZoomUndone = true;
    std::unique_ptr<TClientDC> DragDC;
    TPoint DragStart, DragEnd;
    std::string Caption;               // the base caption, in the system's 8-bit text
    TScrollBar* HScrollBar = nullptr;  // child controls, owned as children
    TScrollBar* VScrollBar = nullptr;
    TPlotScales Scales;  // of the view and client size at the last UpdateScales; scrolls keep them
    TView PrevView;
    TView FullView;
    std::unique_ptr<TPrinter> Printer;  // made when the window first prints
    TPrintDialog::TData PrintData;      // this window's printer settings
    std::size_t YColumn = 0;
    // Caption as shown, decoded once: the read-out adds to it on every mouse move.
    QString ShownCaption;

    // The outline of the zoom rectangle, drawn in R2_NOT on DragDC.
    void DrawDragOutline();
    // A column name as DrawAxes writes it, at most `Width` pixels wide in the application's
    // font: decoded once, elided again only when the width changes.
    struct TDrawnName {
        std::string_view Source;  // the name decoded; the names never change in place
        QString Start;            // the decoded name's first characters
        bool Cut = false;         // the name goes on beyond Start
        int Width = -1;
        std::string Text;  // what is drawn: the name's own bytes when it fits
    };
    const std::string& DrawnName(TDrawnName& drawn, std::string_view name, int width);
    TDrawnName DrawnXName, DrawnYName;
};
