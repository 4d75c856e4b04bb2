#include "CommandLine.h"

#include <algorithm>
#include <utility>

TStartMode StartModeOf(const std::vector<std::string>& commandLine) {
    static const std::pair<const char*, TStartMode> options[] = {
        {"--help", TStartMode::Help},
        {"--version", TStartMode::Version},
    };
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        for (const auto& [name, mode] : options) {
            if (commandLine[i] == name) {
                return mode;
            }
        }
    }
    return TStartMode::Plot;
}

std::string UsageText() {
    return "Usage : plotix FICHIER\n"
           "        plotix --help | --version\n"
           "FICHIER : une première ligne de noms de colonnes séparés par des blancs ou des "
           "tabulations,\n"
           "puis des nombres séparés par des blancs, distribués aux colonnes à tour de rôle "
           "(la première est le temps).\n"
           "Code de sortie : 0 après une fermeture normale, 1 après une erreur au démarrage.\n";
}

std::string VersionText() {
    return std::string("plotix ") + PLOTIX_VERSION + "\n";
}
