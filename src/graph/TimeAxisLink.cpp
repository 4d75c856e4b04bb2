#include "graph/TimeAxisLink.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "framework/Mdi.h"
#include "graph/GraphPicture.h"
#include "graph/GraphWindow.h"

namespace {

// Every client's link, by the client's address. Interface thread only.
std::unordered_map<const TWindow*, TTimeAxisLink*>& Registry() {
    static std::unordered_map<const TWindow*, TTimeAxisLink*> links;
    return links;
}

// `follower` takes the abscissa range of `leader` by `change`, on the same instants of their
// file: each shifts the file's time by its own offset. A range that would not be finite there is
// not taken.
void Follow(TChildGraphWindow& follower, const TChildGraphWindow& leader, TAbscissaChange change) {
    TView view = leader.ViewShown();
    const double shift = follower.TimeOffset() - leader.TimeOffset();
    view.XMin += shift;
    view.XMax += shift;
    if (std::isfinite(view.XMin) && std::isfinite(view.XMax)) {
        follower.FollowAbscissa(view, change);
    }
}

}  // namespace

TTimeAxisLink::TTimeAxisLink(TMDIClient& client) : Client(client) {
    Registry()[&Client] = this;
}

TTimeAxisLink::~TTimeAxisLink() {
    Registry().erase(&Client);
}

TTimeAxisLink* TTimeAxisLink::Of(const TWindow& client) {
    const auto found = Registry().find(&client);
    return found == Registry().end() ? nullptr : found->second;
}

bool TTimeAxisLink::Links(const TChildGraphWindow& window) const {
    return On && window.TimeFile() != nullptr;
}

std::vector<TChildGraphWindow*> TTimeAxisLink::Graphs() const {
    std::vector<TChildGraphWindow*> graphs;
    for (TMDIChild* child : Client.GetMDIChildrenByActivation()) {
        if (auto* graph = dynamic_cast<TChildGraphWindow*>(child)) {
            graphs.push_back(graph);
        }
    }
    return graphs;
}

std::vector<TChildGraphWindow*> TTimeAxisLink::GraphsOf(const TDataFile& file) const {
    std::vector<TChildGraphWindow*> graphs = Graphs();
    std::erase_if(graphs, [&file](const TChildGraphWindow* g) { return g->TimeFile() != &file; });
    return graphs;
}

void TTimeAxisLink::SetOn(bool on) {
    On = on;
    Rooms.clear();
    // The first graph of each file met is the one active last.
    std::unordered_map<const TDataFile*, const TChildGraphWindow*> leaders;
    for (TChildGraphWindow* graph : Graphs()) {
        const TDataFile* file = graph->TimeFile();
        if (!file) {
            continue;
        }
        const auto [leader, isLeader] = leaders.try_emplace(file, graph);
        if (On && !isLeader) {
            Follow(*graph, *leader->second, TAbscissaChange::Range);
        }
        graph->RepaintLinked();
    }
}

void TTimeAxisLink::Joined(TChildGraphWindow& window) {
    if (!Links(window)) {
        return;
    }
    Rooms.clear();
    for (const TChildGraphWindow* other : GraphsOf(*window.TimeFile())) {
        if (other != &window) {
            Follow(window, *other, TAbscissaChange::Range);
            return;
        }
    }
}

void TTimeAxisLink::Leaving(const TChildGraphWindow& window) {
    if (!Links(window)) {
        return;
    }
    Rooms.clear();
    // One of the others repaints, and so finds the file's room again, repainting the rest where
    // it changed.
    for (TChildGraphWindow* other : GraphsOf(*window.TimeFile())) {
        if (other != &window) {
            other->RepaintLinked();
            return;
        }
    }
}

void TTimeAxisLink::ViewChanged(const TChildGraphWindow& window, TAbscissaChange change) {
    if (!On) {
        return;
    }
    // Also when the window has just ceased to be a graph against time: its labels no longer
    // count in its file's room.
    Rooms.clear();
    if (!Links(window) || change == TAbscissaChange::None) {
        return;
    }
    for (TChildGraphWindow* other : GraphsOf(*window.TimeFile())) {
        if (other != &window) {
            Follow(*other, window, change);
        }
    }
}

int TTimeAxisLink::LeftRoom(const TChildGraphWindow& window) {
    if (!Links(window)) {
        return 0;
    }
    const TDataFile* file = window.TimeFile();
    if (const auto found = Rooms.find(file); found != Rooms.end()) {
        return found->second;
    }
    // The window itself counts while it is not yet listed, as when it first paints.
    const std::vector<TChildGraphWindow*> graphs = GraphsOf(*file);
    int room = YLabelRoom(window.Mapping());
    for (const TChildGraphWindow* graph : graphs) {
        room = std::max(room, YLabelRoom(graph->Mapping()));
    }
    Rooms[file] = room;
    for (TChildGraphWindow* graph : graphs) {
        if (graph != &window && graph->DrawnLeftRoom() != room) {
            graph->RepaintLinked();
        }
    }
    return room;
}
