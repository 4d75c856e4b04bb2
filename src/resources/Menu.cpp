// The main menu MENU_GRAPH and the application-wide accelerator tables: HELPACCEL, and
// FILEACCEL for the file commands.
#include <Qt>

#include "framework/CommandIds.h"
#include "resources/ResourceTables.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

constexpr TMenuItemResource FileItems[] = {
    {CM_FILEOPEN, "&Ouvrir...\tCtrl+O"},
    {CM_FILEOPENTABLE, "Ouvrir une &table ClickHouse..."},
    {CM_FILEEXPORT, "&Exporter...\tCtrl+E"},
    {CM_FILEEXPORTDATA, "Exporter les &données visibles..."},
    {CM_FILEINFO, "&Informations sur le fichier..."},
    {0, ""},
    {CM_FILEPRINT, "&Print..."},
    {CM_FILEPRINTERSETUP, "P&rinter setup..."},
    {0, ""},
    {CM_EXIT, "&Quitter"},
};

constexpr TMenuItemResource EditItems[] = {
    {CM_EDITCOPY, "&Copy"},
};

constexpr TMenuItemResource GraphItems[] = {
    {CM_TIMEGRAPH, "En fonction du &temps"},
    {CM_TIMEGRAPHSCROLL, "En fonction du temps avec &ascenseurs"},
    {CM_MULTIGRAPH, "&Multi Graphes en fonction du temps"},
    {CM_MULTIGRAPHSCROLL, "&Multi Graphes en fonction du temps avec &ascenseurs"},
    {0, ""},
    {CM_PHASEGRAPH, "Plan de p&hase"},
    {CM_MULTIPHASEGRAPH, "Multi &Graphes plan de phase"},
    {0, ""},
    {CM_MULTISTEPGRAPH, "&Multi Graphes &Pas à pas"},
};

constexpr TMenuItemResource OptionItems[] = {
    {CM_SCALES, "&Echelles"},
    {CM_LINEOPTIONS, "&Traits"},
    {0, ""},
    {CM_MEASURES, "&Mesures"},
    {CM_STATISTICS, "St&atistiques..."},
    {CM_LEGEND, "&Légende", true},
    {CM_GRID, "&Grille", true},
    {CM_FOLLOWEND, "&Suivre la fin", true},
};

constexpr TMenuItemResource WindowItems[] = {
    {CM_CASCADECHILDREN, "&Cascade"},
    {CM_TILECHILDREN, "&Mosaïque"},
    {CM_ARRANGEICONS, "&Réorganisation des icônes"},
    {CM_CLOSECHILDREN, "&Fermer tout"},
    {0, ""},
    {CM_LINKTIMEAXES, "&Lier les axes du temps", true},
};

constexpr TMenuItemResource HelpItems[] = {
    {CM_HELPINDEX, "&Index\tF1"},
    {CM_HELPKEYBOARD, "&Clavier"},
    {CM_HELPCOMMANDS, "&Commandes"},
    {CM_HELPPROCEDURES, "&Procédures"},
    {CM_HELPUSING, "&Utilisation de l'aide"},
    {0, ""},
    {CM_HELPABOUT, "&A propos de ..."},
};

constexpr TMenuPopupResource GraphMenuPopups[] = {
    {"&Fichier", FileItems, false},   {"&Edition", EditItems, false},
    {"&Graphes", GraphItems, false},  {"&Options", OptionItems, false},
    {"Fenê&tres", WindowItems, true}, {"&Aide", HelpItems, false},
};

constexpr TMenuResource Menus[] = {
    {"MENU_GRAPH", GraphMenuPopups},
};

constexpr TAcceleratorResource HelpAccelEntries[] = {
    {Qt::Key_F1, CM_HELPINDEX},
};

// The file commands' shortcuts, beside the help's table.
constexpr TAcceleratorResource FileAccelEntries[] = {
    {(Qt::CTRL | Qt::Key_O).toCombined(), CM_FILEOPEN},
    {(Qt::CTRL | Qt::Key_E).toCombined(), CM_FILEEXPORT},
};

constexpr TAcceleratorTableResource Accelerators[] = {
    {"HELPACCEL", HelpAccelEntries},
    {"FILEACCEL", FileAccelEntries},
};

}  // namespace

std::span<const TMenuResource> MenuResources() {
    return Menus;
}

std::span<const TAcceleratorTableResource> AcceleratorResources() {
    return Accelerators;
}
