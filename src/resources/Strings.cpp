// The string table: the status-bar hints. A menu item's or tool button's hint has the id of its
// command; a popup title's hint has the id of the popup's first command minus one, so "&Options"
// shares the hint of "&Traits" (CM_LINEOPTIONS) and "&Fichier", whose first command is CM_FILEOPEN,
// has none.
#include "framework/CommandIds.h"
#include "resources/ResourceTables.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

constexpr TStringResource Strings[] = {
    // "&Fichier"
    {CM_FILEOPEN, "Ouvre un fichier de données et affiche ses courbes"},
    {CM_FILEOPENTABLE, "Ouvre une table d'un serveur ClickHouse et affiche ses courbes"},
    {CM_FILEEXPORT, "Enregistre le graphe de la fenêtre actuelle dans un fichier image"},
    {CM_FILEEXPORTDATA,
     "Enregistre les données visibles de la fenêtre actuelle dans un fichier CSV"},
    {CM_FILEINFO,
     "Affiche comment a été lu le fichier de la fenêtre actuelle et ce que contiennent ses "
     "colonnes"},
    {CM_FILEPRINT, "Imprime le contenu de la fenêtre actuelle"},
    {CM_FILEPRINTERSETUP, "Sélectionne et reconfigure une imprimante"},
    {CM_EXIT, "Quitte le programme de tracé de courbes"},
    // "&Edition"
    {HINT_EDITPOPUP, "Commande d'édition"},
    {CM_EDITCOPY, "Copie le contenu de la fenêtre actuelle dans le presse papier"},
    // "&Graphes"
    {HINT_GRAPHPOPUP, "Sélectionne les nouvelles courbes à afficher"},
    {CM_TIMEGRAPH, "Sélectionne et affiche une courbe en fonction du temps"},
    {CM_TIMEGRAPHSCROLL,
     "Sélectionne et affiche une courbe en fonction du temps avec possibilité de défilement"},
    {CM_MULTIGRAPH, "Sélectionne et affiche plusieurs courbes en fonction du temps"},
    {CM_MULTIGRAPHSCROLL,
     "Sélectionne et affiche plusieurs courbes en fonction du temps  avec possibilité de "
     "défilement"},
    {CM_PHASEGRAPH, "Sélectionne et affiche une courbe y=f(x) avec le temps comme paramètre"},
    {CM_MULTIPHASEGRAPH,
     "Sélectionne et affiche plusieurs courbes yi=f(xi) avec le temps comme paramètre"},
    {CM_MULTISTEPGRAPH,
     "Sélectionne et affiche plusieurs courbes yi=f(xi) avec une animation pas à pas"},
    // "&Options"
    {CM_SCALES, "Change les echelles des graphes de la fenêtre active"},
    {CM_LINEOPTIONS, "Change les attributs de dessin des graphes de la fenêtre active"},
    {CM_MEASURES,
     "Affiche les valeurs des courbes de la fenêtre active aux curseurs de mesure (bouton du "
     "milieu)"},
    {CM_STATISTICS,
     "Affiche les statistiques des courbes de la fenêtre active sur leur partie visible ou "
     "entre les curseurs de mesure"},
    {CM_LEGEND, "Affiche ou masque la légende des courbes de la fenêtre active"},
    {CM_GRID, "Affiche ou masque la grille des graphes de la fenêtre active"},
    {CM_FOLLOWEND,
     "Fait défiler la vue de la fenêtre active avec les dernières données du fichier, en gardant "
     "sa largeur"},
    // "Fenê&tres"
    {HINT_WINDOWPOPUP, "Manipulation des fenêtres"},
    {CM_CASCADECHILDREN, "Cascade les fenêtres ouvertes"},
    {CM_TILECHILDREN, "Arrange les fenêtres ouvertes en mosaique"},
    {CM_ARRANGEICONS, "Réarrange les fenêtres reduites"},
    {CM_CLOSECHILDREN, "Ferme les fenêtres ouvertes"},
    {CM_LINKTIMEAXES, "Lie ou délie les axes du temps des graphes d'un même fichier"},
    // "&Aide"
    {HINT_HELPPOPUP, "Les différentes aides disponibles"},
    {CM_HELPINDEX, "Appelle l'index de l'aide"},
    {CM_HELPKEYBOARD, "Appelle l'aide des commandes du clavier"},
    {CM_HELPCOMMANDS, "Appelle l'aide sur les commandes"},
    {CM_HELPPROCEDURES, "Appelle l'aide sur les procédures utiles"},
    {CM_HELPUSING, "Renseigne sur la manière d'utiliser l'aide"},
    {CM_HELPABOUT, "Affiche des informations à propos du traceur de courbes"},
};

}  // namespace

std::span<const TStringResource> StringResources() {
    return Strings;
}
