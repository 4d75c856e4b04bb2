// TChildGraphWindow: the MDI child that plots one column against another, and the base of every
// graph window: its graph (names and curves), view range, automatic scaling, scale factors,
// scroll bars, manual scales, line options, legend and grid, mouse read-out, zoom and unzoom,
// measurement cursors. The picture itself is the graph layer's (GraphPicture.h). A curve of a
// table takes its samples from a feed, asked for each view the window shows (CurveFeed.h).
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "data/ColumnStore.h"
#include "data/DataFile.h"
#include "framework/Mdi.h"
#include "framework/PrintDialog.h"
#include "framework/Printer.h"
#include "graph/CurveFeed.h"
#include "graph/Curves.h"
#include "graph/FileViews.h"
#include "graph/GraphPicture.h"
#include "graph/Measures.h"
#include "graph/PlotMapping.h"

class TClientDC;
class TScrollBar;

// Each window is subscribed to the files its curves show, and learns through that of their
// changes.
class TChildGraphWindow : public TMDIChild, public TFileView {
  public:
    enum : int { HScrollBarId = 124, VScrollBarId = 125 };

    // One curve: column `y` of `file` against its column `x`.
    TChildGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file, std::size_t x,
                      std::size_t y, bool scrollBars);
    ~TChildGraphWindow() override;

    // Takes the curves' full view as the view, and records it as the full and the previous view.
    void AutoScale();
    // The file shown has grown: a window on its full view takes the new full view, one zoomed or
    // scaled by hand keeps its view; the picture is drawn again.
    virtual void FileGrew();
    // Shows `file`, the file shown read again whole, with the same columns: every curve takes its
    // columns from it. Then as FileGrew.
    virtual void SwitchFile(std::shared_ptr<const TDataFile> file);
    // What the window's subscriptions tell of the files it shows: FileGrew, and SwitchFile to a
    // file read again.
    void OnFileGrew(const TDataFile& file) override;
    void OnFileReloaded(const TDataFile& previous,
                        const std::shared_ptr<const TDataFile>& reloaded) override;
    // Scale factors for a client area of `width` x `height` pixels and the current view.
    void UpdateScales(int width, int height);
    void SyncScrollBars();
    // The current view and scales on the client area as it is now.
    TPlotMapping Mapping() const;

    void SetupWindow() override;
    // The graph's picture in the current mapping (DrawGraph).
    void Paint(TDC& dc, bool erase, const TRect& rect) override;

    const TResponseEntry* Find(const TEventKey& key) const override;

    // Handlers.
    void EvSize(uint sizeType, const TSize& size);
    void CmCopy();
    void CmExport();
    void CmPrint();
    void CmPrinterSetup();
    void CmExportData();
    void CmScales();
    void CmLineOptions();
    void CmMeasures();
    void CmLegend();
    void CmGrid();
    void CeLegend(TCommandEnabler& enabler);
    void CeGrid(TCommandEnabler& enabler);
    void HScrollNotify(uint code);
    void VScrollNotify(uint code);
    void EvMouseMove(uint modKeys, const TPoint& point);
    void EvLButtonDown(uint modKeys, const TPoint& point);
    void EvLButtonUp(uint modKeys, const TPoint& point);
    void EvRButtonDown(uint modKeys, const TPoint& point);
    // The middle button places the measurement cursors: the first press A, the second B, a later
    // one moves the nearer; a press on a cursor takes it. The cursor pressed follows the mouse
    // until the button is released.
    void EvMButtonDown(uint modKeys, const TPoint& point);
    void EvMButtonUp(uint modKeys, const TPoint& point);
    // Échap takes the cursors away.
    void EvKeyDown(uint key, uint repeatCount, uint flags);

    // The measurement cursors, in data coordinates: they stay on their abscissas through zooms.
    const TCursors& Cursors() const { return Options.Cursors; }
    // Each curve's values at the cursors: those of its file's samples, or those its feed knows.
    std::vector<TCurveMeasure> Measures() const;
    // What the status bar says of the window's feeds; empty for a window of files.
    QString FeedStatus() const;

    // Whether a curve of the window draws from `file`.
    bool Shows(const TDataFile& file) const;
    // The first curve's columns: the one-curve window's curve.
    const TDdoubleColl& XData() const { return Graph.Curves.front().XData(); }
    const TDdoubleColl& YData() const { return Graph.Curves.front().YData(); }

  protected:
    // The MDI child titled `title` showing `graph` on its full view, with the scroll bars when
    // asked.
    TChildGraphWindow(TMDIClient& parent, const char* title, TGraph graph, bool scrollBars);

    // How the picture is drawn now.
    virtual TGraphOptions PictureOptions() const { return Options; }

    // What the window shows: its names, and its curves, whose pens the derived windows edit.
    TGraph Graph;

  private:
    template <class>
    friend struct TGraphWindowProbe;

    TView View;  // the view shown

    // The cursor that follows the mouse while the middle button is down.
    enum class TCursorDrag { None, A, B };

    // One per file that a curve shows, however many curves show it.
    std::vector<TFileSubscription> Subscriptions;
    // One per curve: null for a curve of a loaded file.
    std::vector<std::unique_ptr<TCurveFeed>> Feeds;
    bool HasScrollBars;
    bool Dragging = false;
    TCursorDrag CursorDrag = TCursorDrag::None;
    bool ZoomUndone = true;
    TGraphOptions Options;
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
    // Caption as shown, decoded once: the read-out adds to it on every mouse move.
    QString ShownCaption;
    TDrawnNames DrawnNames;

    // The outline of the zoom rectangle, drawn in R2_NOT on DragDC.
    void DrawDragOutline();
    // Puts the dragged cursor at the abscissa of `point`; false when the view gives the pixel
    // none.
    bool MoveDraggedCursor(const TPoint& point);
    // The picture and the read-outs of the cursors follow a change of them or of the data.
    void CursorsChanged();
    // Subscribes the window to the files of its curves, and to those only.
    void SubscribeToFiles();
    // Gives each curve of a file with a source its feed, and its first samples.
    void AttachFeeds();
    bool HasFeeds() const;
    // Each feed's curve draws the feed's samples as they are now.
    void TakeFeedSamples();
    // The feeds are told the view shown, before it is drawn.
    void ShowFeeds();
    // The feeds are told the cursors.
    void MeasureFeedsAt();
    // A feed's samples, state or measures changed.
    void FeedChanged();
    // The status bar says what FeedStatus says, when this is the active window.
    void ShowFeedStatus() const;
};
