#include "app/FollowMessages.h"

#include <algorithm>
#include <cstddef>

#include "framework/TextCodec.h"

namespace {

// A status line names this many columns at most, then counts the others.
constexpr std::size_t NamedColumns = 5;

}  // namespace

QString FollowTroubleText(TFileTrouble reason, const QString& fileName) {
    QString what;
    switch (reason) {
        case TFileTrouble::Refused:
            what = QStringLiteral(" est refusé (mauvais format)");
            break;
        case TFileTrouble::Missing:
            what = QStringLiteral(" a été supprimé");
            break;
        case TFileTrouble::Emptied:
            what = QStringLiteral(" a été vidé");
            break;
        case TFileTrouble::Unreadable:
            what = QStringLiteral(" ne peut plus être lu");
            break;
    }
    return QStringLiteral("Le fichier ") + fileName + what +
           QStringLiteral(" : dernières données conservées");
}

QString ColumnsChangedText(const QString& fileName, std::span<const std::string> lost) {
    const bool one = lost.size() == 1;
    QString names;
    const std::size_t named = std::min(lost.size(), NamedColumns);
    for (std::size_t i = 0; i < named; ++i) {
        names += (i > 0 ? QStringLiteral(", ") : QString()) + DecodeText(lost[i]);
    }
    if (named < lost.size()) {
        names += QStringLiteral(" et %1 autres").arg(lost.size() - named);
    }
    return QStringLiteral("Le fichier ") + fileName + QStringLiteral(" a changé de colonnes : ") +
           (one ? QStringLiteral("la colonne ") : QStringLiteral("les colonnes ")) + names +
           (one ? QStringLiteral(" n'y est plus, les graphes qui la montrent")
                : QStringLiteral(" n'y sont plus, les graphes qui les montrent")) +
           QStringLiteral(" gardent leurs dernières données");
}
