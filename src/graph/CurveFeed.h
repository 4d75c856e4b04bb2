// Curves whose data no loaded file holds: a table on a server, which answers each view of a curve
// with the samples that draw it. Such a curve's file holds only the column names; whoever made
// the file gives it a source, and every graph window that draws columns of that file, whichever
// window it is, takes each curve's samples from a feed of the source.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "data/DataFile.h"
#include "framework/Geometry.h"
#include "graph/Curves.h"
#include "graph/GraphPicture.h"
#include "graph/Measures.h"
#include "graph/Statistics.h"

// What a feed says of itself in the status bar.
struct TFeedState {
    bool Waiting = false;  // an answer is on its way
    QString Error;         // why the last answer did not come; empty when it did
    // How the samples stand for the rows: all of them, the first, last, lowest and highest of
    // each pixel column, or the first of each of as many steps of time.
    enum class TReduction { None, PixelColumns, TimeSteps };
    TReduction Reduction = TReduction::None;
    std::uint64_t Rows = 0;    // the rows of the view
    std::uint64_t Points = 0;  // the samples drawn
    // Some pixels may differ from those of every row.
    bool Approximate = false;
    // ... on a logarithmic axis of values: the server picks each pixel column's samples on a
    // linear one, which keeps their extremes but not the rows that tell the other pixels.
    bool LogValues = false;
};

class TCurveFeed {
  public:
    virtual ~TCurveFeed() = default;
    // The window shows the picture `mapping` over its client area, `client` in logical
    // coordinates: the samples of that view are asked for unless they are here or on their way;
    // a newer view supersedes one still on its way.
    virtual void Show(const TPictureMapping& mapping, const TRect& client) = 0;
    // What to draw now: the samples of the last view answered (none before the first), with the
    // extremes of the curve's data. Never null.
    virtual std::shared_ptr<const TCurveSamples> Samples() const = 0;
    virtual TFeedState State() const = 0;
    // The cursors were placed or moved: the curve's values there are asked for.
    virtual void MeasureAt(const TCursors& cursors) = 0;
    // The values at the cursors last given, those known, as MeasureCurves finds them in a file.
    virtual void Measured(TCurveMeasure& measure) const = 0;
    // Asks for the statistics of the ordinates of the rows whose abscissa lies from `low` to
    // `high`, unless they are those last asked for and the data has not changed since.
    virtual void AskStatistics(double low, double high) = 0;
    // Those last asked for, once they came, without the name; none from a feed that cannot ask
    // (a phase curve, whose abscissa is not in order), whose samples' statistics stand when they
    // are every row.
    virtual std::optional<TCurveStatistics> Statistics() const = 0;
};

class TCurveSource {
  public:
    virtual ~TCurveSource() = default;
    // How the captions of its windows name it, where a file's give the file's name.
    virtual QString Title() const = 0;
    // The feed of `curve`, a curve of one of its files in a window. `changed` is called on the
    // interface thread, never from within the feed's own calls, when the feed's samples, state
    // or measures change.
    virtual std::unique_ptr<TCurveFeed> Feed(const TCurve& curve,
                                             std::function<void()> changed) = 0;
};

// Gives `file` its source, on the interface thread, for as long as the source lives: the source
// keeps the file alive meanwhile, so that the file's address names it alone.
void SetCurveSource(const TDataFile& file, const std::shared_ptr<TCurveSource>& source);
// The source of `file`; null for a loaded file.
std::shared_ptr<TCurveSource> CurveSourceOf(const TDataFile& file);

// What the status bar says of a window's feeds, drawn in lines or in points: "Requête en
// cours..." while an answer is on its way, else the first failure, else what the points drawn
// are, else that the view is approximate; empty when there is nothing to say.
QString FeedStatusText(std::span<const TFeedState> states, bool points);
