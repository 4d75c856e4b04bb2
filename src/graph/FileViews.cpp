#include "graph/FileViews.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The views subscribed to one file, in the order they subscribed. While they are told, a view
// that leaves only clears its place, so that the places of the others stay where the telling
// goes on; the places are compacted once it is over.
struct TViewList {
    std::vector<TFileView*> Views;
    int Telling = 0;
    bool Cleared = false;
};

// Every subscribed file's views, by the file's address: a subscription keeps its file alive, so
// the address names one file for as long as it is here. Interface thread only.
std::unordered_map<const TDataFile*, TViewList>& Subscribers() {
    static std::unordered_map<const TDataFile*, TViewList> subscribers;
    return subscribers;
}

void Compact(const TDataFile* file, TViewList& list) {
    if (list.Cleared) {
        std::erase(list.Views, nullptr);
        list.Cleared = false;
    }
    if (list.Views.empty()) {
        Subscribers().erase(file);
    }
}

template <class Tell>
void TellViews(const TDataFile& file, Tell tell) {
    const auto found = Subscribers().find(&file);
    if (found == Subscribers().end()) {
        return;
    }
    // A node of the map stays where it is whatever is added to the map meanwhile.
    TViewList& list = found->second;
    ++list.Telling;
    const std::size_t count = list.Views.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (TFileView* view = list.Views[i]) {
            tell(*view);
        }
    }
    if (--list.Telling == 0) {
        Compact(&file, list);
    }
}

}  // namespace

void TFileView::OnFileUnreadable(const TDataFile&, TFileTrouble) {}

TFileSubscription::TFileSubscription(std::shared_ptr<const TDataFile> file, TFileView& view)
    : File(std::move(file)), View(&view) {
    Subscribers()[File.get()].Views.push_back(View);
}

TFileSubscription::~TFileSubscription() {
    End();
}

TFileSubscription::TFileSubscription(TFileSubscription&& other) noexcept
    : File(std::move(other.File)), View(std::exchange(other.View, nullptr)) {}

TFileSubscription& TFileSubscription::operator=(TFileSubscription&& other) noexcept {
    if (this != &other) {
        End();
        File = std::move(other.File);
        View = std::exchange(other.View, nullptr);
    }
    return *this;
}

void TFileSubscription::End() noexcept {
    if (!View) {
        return;
    }
    const auto found = Subscribers().find(File.get());
    if (found != Subscribers().end()) {
        TViewList& list = found->second;
        const auto place = std::find(list.Views.begin(), list.Views.end(), View);
        if (place != list.Views.end()) {
            *place = nullptr;
            list.Cleared = true;
        }
        if (list.Telling == 0) {
            Compact(File.get(), list);
        }
    }
    View = nullptr;
    File.reset();
}

void NotifyFileGrew(TDataFile& file) {
    TellViews(file, [&file](TFileView& view) { view.OnFileGrew(file); });
}

std::vector<std::string> NotifyFileReloaded(TDataFile& previous,
                                            const std::shared_ptr<const TDataFile>& reloaded) {
    std::vector<std::string> lost;
    TellViews(previous, [&](TFileView& view) {
        for (std::string& name : view.OnFileReloaded(previous, reloaded)) {
            if (std::ranges::find(lost, name) == lost.end()) {
                lost.push_back(std::move(name));
            }
        }
    });
    return lost;
}

void NotifyFileUnreadable(TDataFile& file, TFileTrouble reason) {
    TellViews(file, [&file, reason](TFileView& view) { view.OnFileUnreadable(file, reason); });
}
