// The main menu MENU_GRAPH and the application-wide accelerator table HELPACCEL.
#include <Qt>

#include "ResourceTables.h"

namespace {

constexpr TMenuItemResource FileItems[] = {
    {24332, "&Ouvrir..."},        {0, ""}, {24337, "&Print..."},
    {24338, "P&rinter setup..."}, {0, ""}, {24310, "&Quitter"},
};

constexpr TMenuItemResource EditItems[] = {
    {24323, "&Copy"},
};

constexpr TMenuItemResource GraphItems[] = {
    {102, "En fonction du &temps"},
    {110, "En fonction du temps avec &ascenseurs"},
    {104, "&Multi Graphes en fonction du temps"},
    {11842, "&Multi Graphes en fonction du temps avec &ascenseurs"},
    {0, ""},
    {103, "Plan de p&hase"},
    {105, "Multi &Graphes plan de phase"},
    {0, ""},
    {106, "&Multi Graphes &Pas à pas"},
};

constexpr TMenuItemResource OptionItems[] = {
    {108, "&Echelles"},
    {107, "&Traits"},
};

constexpr TMenuItemResource WindowItems[] = {
    {24361, "&Cascade"},
    {24362, "&Mosaïque"},
    {24364, "&Réorganisation des icônes"},
    {24365, "&Fermer tout"},
};

constexpr TMenuItemResource HelpItems[] = {
    {24341, "&Index\tF1"},
    {24342, "&Clavier"},
    {24343, "&Commandes"},
    {24344, "&Procédures"},
    {24345, "&Utilisation de l'aide"},
    {0, ""},
    {24346, "&A propos de ..."},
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
    {Qt::Key_F1, 24341},
};

constexpr TAcceleratorTableResource Accelerators[] = {
    {"HELPACCEL", HelpAccelEntries},
};

}  // namespace

std::span<const TMenuResource> MenuResources() {
    return Menus;
}

std::span<const TAcceleratorTableResource> AcceleratorResources() {
    return Accelerators;
}
