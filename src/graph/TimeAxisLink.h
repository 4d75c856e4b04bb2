// "Lier les axes du temps": while the link of an MDI client is on, zooming, unzooming, scrolling
// or setting the scales of one of its graphs against time gives every other graph against time
// of the same file the same abscissa range; their ordinates keep their own. Their plots share one
// left margin, the widest room their ordinate labels need (never less than the layout's share of
// the width), so that windows of one width stacked one above the other show a time at one screen
// column. A graph against time is a window whose every curve has column 0 of one file, its time,
// as abscissa; phase planes and windows over several files are left alone.
#pragma once

#include <unordered_map>
#include <vector>

class TChildGraphWindow;
class TDataFile;
class TMDIClient;
class TWindow;

// How a graph's abscissa range changed, for the other graphs against time of its file to do the
// same on theirs.
enum class TAbscissaChange {
    None,    // only the ordinates changed, or the data: the margin may change
    Zoom,    // a zoom: each follower remembers its view, for the right button to step back to
    Unzoom,  // the right button: each follower steps back through its own memory too
    Scroll,  // a scroll: the followers keep their scales, as the scrolled window does
    Range,   // the range set otherwise (the scales dialog, a window joining): nothing else
};

class TTimeAxisLink {
  public:
    // The link of `client`'s windows, off. It must end before the client does.
    explicit TTimeAxisLink(TMDIClient& client);
    ~TTimeAxisLink();
    TTimeAxisLink(const TTimeAxisLink&) = delete;
    TTimeAxisLink& operator=(const TTimeAxisLink&) = delete;

    // The link of `client`'s windows; null where none was made, or once it has ended. Asked by
    // address alone, so that a window may ask while its client is being destroyed.
    static TTimeAxisLink* Of(const TWindow& client);

    bool IsOn() const { return On; }
    // Whether `window` follows the others of its file: the link is on and it is a graph against
    // time.
    bool Links(const TChildGraphWindow& window) const;
    // On: each file's graphs against time take the abscissa range of the one of them that was
    // active last. Off: each keeps its view and takes the layout's margin again. They repaint.
    void SetOn(bool on);

    // `window` has just been set up: while on, a graph against time takes the abscissa range of
    // the others of its file, the one active last.
    void Joined(TChildGraphWindow& window);
    // `window` is going: the others of its file may take a narrower margin.
    void Leaving(const TChildGraphWindow& window);
    // `window`'s view changed by `change`: while on, the others of its file do the same.
    void ViewChanged(const TChildGraphWindow& window, TAbscissaChange change);

    // The least left margin of `window`'s plot as it is drawn now: while on, for a graph against
    // time, the widest room the ordinate labels of its file's graphs need; else 0. The other
    // graphs of the file drawn with another are repainted.
    int LeftRoom(const TChildGraphWindow& window);

  private:
    // The client's graph windows, the active one first, then from the one active most recently.
    std::vector<TChildGraphWindow*> Graphs() const;
    // Those of them against the time of `file`.
    std::vector<TChildGraphWindow*> GraphsOf(const TDataFile& file) const;

    TMDIClient& Client;
    bool On = false;
    // Each file's room since the last change of a view or of the windows; computed when asked.
    std::unordered_map<const TDataFile*, int> Rooms;
};
