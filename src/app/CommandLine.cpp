#include "app/CommandLine.h"

#include <algorithm>
#include <utility>

TStartMode StartModeOf(const std::vector<std::string>& commandLine) {
    static const std::pair<const char*, TStartMode> options[] = {
        {"--help", TStartMode::Help},
        {"--version", TStartMode::Version},
    };
    bool exporting = false;
    bool informing = false;
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        for (const auto& [name, mode] : options) {
            if (commandLine[i] == name) {
                return mode;
            }
        }
        exporting = exporting || commandLine[i] == "--export";
        informing = informing || commandLine[i] == "--info";
    }
    return informing ? TStartMode::Info : exporting ? TStartMode::Export : TStartMode::Plot;
}

std::optional<std::vector<std::string>> FilesToOpen(const std::vector<std::string>& commandLine) {
    if (commandLine.size() < 2 || commandLine[1] != "--open") {
        return std::nullopt;
    }
    return std::vector<std::string>(commandLine.begin() + 2, commandLine.end());
}

std::string UsageText() {
    return "Usage : plotix FICHIER\n"
           "        plotix --open [FICHIER...]\n"
           "        plotix LECTURE FICHIER\n"
           "        plotix --info [LECTURE] FICHIER\n"
           "        plotix --export IMAGE [--size LxH] [--columns A,B,...] [--column NOM]...\n"
           "               [--scale F] [--legend] [--grid] [LECTURE] FICHIER\n"
           "        plotix --help | --version\n"
           "FICHIER : une première ligne de noms de colonnes séparés par des blancs ou des "
           "tabulations,\n"
           "puis des nombres séparés par des blancs, distribués aux colonnes à tour de rôle "
           "(la première est le temps).\n"
           "--open [FICHIER...] : ouvre la fenêtre principale, vide s'il n'y a aucun fichier, "
           "puis chaque\n"
           "FICHIER dans l'ordre, comme le fait le menu Fichier, Ouvrir ; un fichier illisible "
           "est signalé\n"
           "sans arrêter le programme.\n"
           "Un autre fichier texte est lu ligne par ligne comme un tableau : séparateur (virgule, "
           "point-virgule,\n"
           "tabulation, barre ou blancs), virgule décimale, lignes avant les noms, unités, "
           "commentaires,\n"
           "valeurs manquantes, dates et heures sont reconnus ; les colonnes de mots sont "
           "laissées de côté.\n"
           "--open, --info et --export prennent aussi l'adresse d'une table ClickHouse à la "
           "place d'un\n"
           "fichier : clickhouse://HÔTE:PORT/BASE.TABLE?time=COLONNE&columns=A,B (https:// "
           "derrière TLS) ;\n"
           "l'utilisateur et le mot de passe viennent de PLOTIX_CLICKHOUSE_USER et "
           "PLOTIX_CLICKHOUSE_PASSWORD.\n"
           "--info : dit comment le fichier est lu, puis une ligne par colonne, sans fenêtre ni "
           "écran :\n"
           "nom, type, valeurs, manquantes, minimum et maximum, séparés par des tabulations.\n"
           "LECTURE, quand la lecture devine mal :\n"
           "  --separator C : le séparateur des champs (« , », « ; », « | », « tab » ou "
           "« blanc »).\n"
           "  --decimal C : la marque décimale (« . » ou « , »).\n"
           "  --header-line N : la ligne des noms de colonnes (1 pour la première, 0 pour "
           "aucune).\n"
           "--export IMAGE : trace les graphes sans fenêtre ni écran et les enregistre ; le "
           "type suit\n"
           "l'extension d'IMAGE (png, svg, pdf ou wmf). Une image par colonne après le temps, "
           "nommée IMAGE\n"
           "avec -N-COLONNE avant l'extension, N étant le rang de la colonne dans le fichier "
           "(le temps est\n"
           "la colonne 0) : courbe.png donne courbe-1-Vitesse.png, courbe-2-Position.png... "
           "(IMAGE seul\n"
           "pour une seule courbe). Les noms des images écrites s'affichent un par ligne sur la "
           "sortie\n"
           "standard. Les images ne prennent la place des fichiers existants qu'une fois toutes "
           "écrites :\n"
           "si l'une ne peut l'être, aucun fichier n'est changé. Aucune image ne remplace le "
           "fichier de\n"
           "données. Un fichier remplacé garde ses droits ; ses autres liens physiques gardent "
           "l'ancien\n"
           "contenu.\n"
           "--size LxH : taille des images en pixels (640x480 par défaut, au plus 10000x10000).\n"
           "--scale F : trace chaque image F fois plus grande (F de 1 à 20, comme 2 ou 2.5) : "
           "celle d'une\n"
           "fenêtre de L/F x H/F pixels, textes et traits compris. Par défaut 1 jusqu'à 640x480 ; "
           "au-delà,\n"
           "le plus petit des rapports L/640 et H/480, qui garde aux textes et aux traits leur "
           "taille dans\n"
           "l'image.\n"
           "--columns A,B,... : une seule image, ces colonnes en fonction du temps sur les mêmes "
           "axes.\n"
           "--column NOM : ajoute à cette image la colonne NOM, telle quelle (pour un nom qui "
           "contient une\n"
           "virgule) ; se répète.\n"
           "--legend : les noms des courbes dans un cadre en haut à droite du tracé.\n"
           "--grid : une grille gris clair aux graduations, sous les courbes.\n"
           "Code de sortie : 0 après une fermeture normale, 1 après une erreur au démarrage.\n"
           "Avec --export : 0 quand toutes les images sont écrites, 1 après une erreur.\n"
           "Avec --info : 0 quand le fichier est lu, 1 sinon, le message sur la sortie "
           "d'erreur.\n";
}

std::string VersionText() {
    return std::string("plotix ") + PLOTIX_VERSION + "\n";
}
