#include "graph/CurveFeed.h"

#include <unordered_map>

#include "graph/NumberText.h"

namespace {

// The sources by their file's address. A source keeps its file alive, so a live entry's address
// names that file alone; an entry whose source is gone is never found again, whatever file comes
// to have its address. Interface thread only.
std::unordered_map<const TDataFile*, std::weak_ptr<TCurveSource>>& Sources() {
    static std::unordered_map<const TDataFile*, std::weak_ptr<TCurveSource>> sources;
    return sources;
}

QString Count(std::uint64_t n) {
    return QString::fromStdString(FormatCount(n));
}

}  // namespace

void SetCurveSource(const TDataFile& file, const std::shared_ptr<TCurveSource>& source) {
    std::erase_if(Sources(), [](const auto& entry) { return entry.second.expired(); });
    Sources()[&file] = source;
}

std::shared_ptr<TCurveSource> CurveSourceOf(const TDataFile& file) {
    const auto found = Sources().find(&file);
    return found == Sources().end() ? nullptr : found->second.lock();
}

QString FeedStatusText(std::span<const TFeedState> states, bool points) {
    using TReduction = TFeedState::TReduction;
    if (states.empty()) {
        return {};
    }
    std::uint64_t rows = 0;
    std::uint64_t drawn = 0;
    bool approximate = false;
    bool logValues = false;
    for (const TFeedState& state : states) {
        if (state.Waiting) {
            return QStringLiteral("Requête en cours...");
        }
        rows += state.Rows;
        drawn += state.Points;
        approximate = approximate || state.Approximate;
        logValues = logValues || state.LogValues;
    }
    for (const TFeedState& state : states) {
        if (!state.Error.isEmpty()) {
            return state.Error;
        }
    }
    const TReduction reduction = states.front().Reduction;
    if (points) {
        switch (reduction) {
            case TReduction::None:
                return QStringLiteral("Points : chacune des ") + Count(rows) +
                       QStringLiteral(" lignes");
            case TReduction::PixelColumns:
                return QStringLiteral("Points : ") + Count(drawn) +
                       QStringLiteral(" échantillons pour ") + Count(rows) +
                       QStringLiteral(
                           " lignes (premier, dernier, minimum et maximum de chaque "
                           "colonne de pixels)");
            case TReduction::TimeSteps:
                break;
        }
    }
    if (reduction == TReduction::TimeSteps) {
        return QStringLiteral("Tracé sur ") + Count(drawn) + QStringLiteral(" points pour ") +
               Count(rows) + QStringLiteral(" lignes (le premier de chaque intervalle de temps)");
    }
    if (approximate) {
        return QStringLiteral(
            "Tracé approché aux bords de la fenêtre : trop de lignes à y lire sur le serveur");
    }
    if (logValues) {
        return QStringLiteral(
            "Tracé approché : l'échelle logarithmique des valeurs n'est pas "
            "calculée par le serveur");
    }
    return {};
}
