// TChildGraphWindow: the MDI child that plots one column against another, and the base of every
// graph window: its graph (names and curves), view range, automatic scaling, scale factors,
// scroll bars, manual scales, line options, legend and grid, mouse read-out, zoom and unzoom,
// measurement cursors, the time axis linked to others (TimeAxisLink.h). The picture itself is the
// graph layer's (GraphPicture.h). A curve of a table takes its samples from a feed, asked for
// each view the window shows (CurveFeed.h).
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
#include "graph/Statistics.h"
#include "graph/TimeAxisLink.h"

class TClientDC;
class TScrollBar;
struct TExportChoice;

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
    // scaled by hand keeps its view (or, following the end, slides it to the newest samples);
    // unzooming reaches the new full view. The picture is drawn again.
    virtual void FileGrew();
    // Shows `file`, the file `shown` read again whole, in place of `shown`: every curve of
    // `shown` takes the columns of the same names from `file`, which has them all. Then as
    // FileGrew.
    virtual void SwitchFile(std::shared_ptr<const TDataFile> shown,
                            std::shared_ptr<const TDataFile> file);
    // The columns of `file` that the window draws from, each once.
    virtual std::vector<std::size_t> ColumnsOf(const TDataFile& file) const;
    // What the window's subscriptions tell of the files it shows: FileGrew, and SwitchFile to a
    // file read again that has the columns shown. A file read again without them stays shown as
    // it was, and the window waits for the file to be read again with them.
    void OnFileGrew(const TDataFile& file) override;
    std::vector<std::string> OnFileReloaded(
        const TDataFile& previous, const std::shared_ptr<const TDataFile>& reloaded) override;
    // Scale factors for a client area of `width` x `height` pixels and the current view.
    void UpdateScales(int width, int height);
    void SyncScrollBars();
    // The current view and scales on the client area as it is now.
    TPlotMapping Mapping() const;

    void SetupWindow() override;
    // The graph's picture in the current mapping (DrawGraph).
    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    // The picture on a client area of `size`: the current view laid out anew for it, or at the
    // client area's own size as Paint draws it.
    void PaintPicture(TDC& dc, TSize size);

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
    void CmStatistics();
    void CmLegend();
    void CmGrid();
    // "Suivre la fin", for graphs against time: the view keeps its width and slides to the
    // newest samples as the file grows.
    void CmFollowEnd();
    void CeLegend(TCommandEnabler& enabler);
    void CeGrid(TCommandEnabler& enabler);
    void CeFollowEnd(TCommandEnabler& enabler);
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
    // The axes of the graph that are of dates.
    TTimeAxes TimeAxes() const { return TimeAxesOf(Graph.Curves); }
    // Each curve's values at the cursors: those of its file's samples, or those its feed knows.
    std::vector<TCurveMeasure> Measures() const;
    // What the status bar says of the window's feeds; empty for a window of files.
    QString FeedStatus() const;
    // Each curve's statistics over its samples in `range`; a table's curve, those its server
    // gives of its rows there, asked for now when they were not the last asked, and none until
    // they come.
    std::vector<TCurveStatistics> Statistics(const TAbscissaRange& range) const;

    // Whether a curve of the window draws from `file`.
    bool Shows(const TDataFile& file) const;
    // The files the curves draw from, each once, in curve order.
    std::vector<std::shared_ptr<const TDataFile>> ShownFiles() const;
    // Whether every curve is drawn against its file's time column, the first.
    bool AgainstTime() const;
    // With several files open, the caption names the files shown after the graph's names.
    void ShowFileNames(bool shown);
    // The first curve's columns: the one-curve window's curve.
    const TDdoubleColl& XData() const { return Graph.Curves.front().XData(); }
    const TDdoubleColl& YData() const { return Graph.Curves.front().YData(); }

    // The file whose time, its column 0, is the abscissa of every curve, every curve shifted by
    // one offset, on a linear abscissa: the window is then a graph against time of that file.
    // Null for a phase plane, a window over several files, one whose curves of the file are
    // shifted unlike, or one with a logarithmic abscissa.
    const TDataFile* TimeFile() const;
    // The shift of the abscissas from the file's time in a graph against time (TimeFile).
    double TimeOffset() const;
    const TView& ViewShown() const { return View; }
    // Another graph against time of the file changed its abscissa range by `change`, to that of
    // `leader` once shifted to this window's offset: this one does the same on its own abscissa,
    // its ordinates staying, and repaints.
    void FollowAbscissa(const TView& leader, TAbscissaChange change);
    // The least left margin the picture was last drawn with (TTimeAxisLink::LeftRoom).
    int DrawnLeftRoom() const { return LeftRoom; }
    // The link changed the picture: it is drawn again, unless a zoom rectangle is being dragged,
    // whose end repaints.
    void RepaintLinked();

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

    // Offered by the next export, from any window (GraphExport.h).
    static TExportChoice LastExport;

    TView View;  // the view shown
    // The axes shown logarithmic: the view's bounds on them are positive.
    TLogAxes Logarithmic;

    // The cursor that follows the mouse while the middle button is down.
    enum class TCursorDrag { None, A, B };

    // A file still shown though it was read again without some of the columns shown: the
    // window is subscribed to the file read since, so as to take its columns from it once they
    // are back.
    struct TWaitingFile {
        const TDataFile* Shown;
        std::shared_ptr<const TDataFile> Since;
        TFileSubscription Subscription;
    };

    // One per file that a curve shows, however many curves show it.
    std::vector<TFileSubscription> Subscriptions;
    // One per curve: null for a curve of a loaded file.
    std::vector<std::unique_ptr<TCurveFeed>> Feeds;
    std::vector<TWaitingFile> Waiting;
    bool HasScrollBars;
    bool Dragging = false;
    TCursorDrag CursorDrag = TCursorDrag::None;
    bool ZoomUndone = true;
    bool FollowEnd = false;
    bool FileNamesShown = false;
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
    // Caption as shown, decoded once, with the files' names when they are shown: the read-out
    // adds to it on every mouse move.
    QString ShownCaption;
    TDrawnNames DrawnNames;
    // The least left margin the link asked for when the picture was last drawn: the mouse works
    // in the picture shown.
    int LeftRoom = 0;

    // The link of the client's windows, if it made one.
    TTimeAxisLink* Link() const;
    // Tells the link that the view changed by `change`.
    void TellLink(TAbscissaChange change);

    // The outline of the zoom rectangle, drawn in R2_NOT on DragDC.
    void DrawDragOutline();
    // Puts the dragged cursor at the abscissa of `point`; false when the view gives the pixel
    // none.
    bool MoveDraggedCursor(const TPoint& point);
    // The picture and the read-outs of the cursors follow a change of them or of the data.
    void CursorsChanged();
    // The view, the cursors or the data changed: the statistics follow.
    void ViewChanged();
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
    // Takes `file`, read again in place of `shown`, or waits for it to be read again with the
    // columns shown; returns the names of those it lacks.
    std::vector<std::string> TakeReloaded(std::shared_ptr<const TDataFile> shown,
                                          const std::shared_ptr<const TDataFile>& file);
    // The view slid to end at the newest abscissa, its width kept; its ordinates follow the full
    // view when they were those of `oldFull`, the full view before.
    void SlideToEnd(const TView& oldFull);
    void ShowCaption();
};
