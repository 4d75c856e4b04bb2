#include "app/TableSet.h"

#include <QTimer>
#include <algorithm>

namespace {

// Whether anything but the source holds its file of names: a window, or the set of open files
// as the newest source.
bool InUse(const TTableSource& source) {
    return source.Shown() || source.Names().use_count() > 1;
}

// Lets `source` go once the event loop runs again: it is telling its own answer now.
void DropLater(std::shared_ptr<TTableSource> source) {
    QTimer::singleShot(0, [source = std::move(source)] {});
}

}  // namespace

TOpenTables::TOpenTables() = default;

TOpenTables::~TOpenTables() = default;

void TOpenTables::Open(TTableAddress address, TCredentials credentials, TTableSettings settings,
                       TOnOpened onOpened) {
    std::erase_if(Opened, [](const std::shared_ptr<TTableSource>& open) { return !InUse(*open); });
    auto source =
        std::make_shared<TTableSource>(std::move(address), std::move(credentials), settings);
    Opening.push_back(source);
    // Told only while the set holds it: a source dropped says nothing more.
    source->Describe([this, described = source.get(), onOpened](const QString& error) {
        const auto found = std::ranges::find_if(
            Opening, [described](const auto& opening) { return opening.get() == described; });
        if (found != Opening.end()) {
            Described(*found, error, onOpened);
        }
    });
}

void TOpenTables::Described(std::shared_ptr<TTableSource> source, const QString& error,
                            const TOnOpened& onOpened) {
    std::erase(Opening, source);
    if (error.isEmpty()) {
        Opened.push_back(source);
        onOpened({source, {}});
        return;
    }
    DropLater(source);
    onOpened({nullptr, error});
}

void TOpenTables::StopOpening() {
    // Never from within a source's own answer: they go at once, their queries stopped.
    Opening.clear();
}
