// The string table: the status-bar hints. A menu item's or tool button's hint has the id of its
// command; a popup title's hint has the id of the popup's first command minus one, so "&Options"
// shares the hint of "&Traits" (107) and "&Fichier", whose first command is 24332, has none.
#include "ResourceTables.h"

namespace {

constexpr TStringResource Strings[] = {
    // "&Fichier"
    {24337, "Imprime le contenu de la fenêtre actuelle"},
    {24338, "Sélectionne et reconfigure une imprimante"},
    {24310, "Quitte le programme de tracé de courbes"},
    // "&Edition"
    {24322, "Commande d'édition"},
    {24323, "Copie le contenu de la fenêtre actuelle dans le presse papier"},
    // "&Graphes"
    {101, "Sélectionne les nouvelles courbes à afficher"},
    {102, "Sélectionne et affiche une courbe en fonction du temps"},
    {110, "Sélectionne et affiche une courbe en fonction du temps avec possibilité de défilement"},
    {104, "Sélectionne et affiche plusieurs courbes en fonction du temps"},
    {11842,
     "Sélectionne et affiche plusieurs courbes en fonction du temps  avec possibilité de "
     "défilement"},
    {103, "Sélectionne et affiche une courbe y=f(x) avec le temps comme paramètre"},
    {105, "Sélectionne et affiche plusieurs courbes yi=f(xi) avec le temps comme paramètre"},
    {106, "Sélectionne et affiche plusieurs courbes yi=f(xi) avec une animation pas à pas"},
    // "&Options"
    {108, "Change les echelles des graphes de la fenêtre active"},
    {107, "Change les attributs de dessin des graphes de la fenêtre active"},
    // "Fenê&tres"
    {24360, "Manipulation des fenêtres"},
    {24361, "Cascade les fenêtres ouvertes"},
    {24362, "Arrange les fenêtres ouvertes en mosaique"},
    {24364, "Réarrange les fenêtres reduites"},
    {24365, "Ferme les fenêtres ouvertes"},
    // "&Aide"
    {24340, "Les différentes aides disponibles"},
    {24341, "Appelle l'index de l'aide"},
    {24342, "Appelle l'aide des commandes du clavier"},
    {24343, "Appelle l'aide sur les commandes"},
    {24344, "Appelle l'aide sur les procédures utiles"},
    {24345, "Renseigne sur la manière d'utiliser l'aide"},
    {24346, "Affiche des informations à propos du traceur de courbes"},
};

}  // namespace

std::span<const TStringResource> StringResources() {
    return Strings;
}
