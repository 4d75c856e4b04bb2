// The dialog templates, controls in tab order, positions and sizes in dialog units.
#include "resources/ResourceTables.h"

namespace {

using enum TControlClass;

constexpr uint32_t DialogStyle = DS_Popup | DS_Visible | DS_Caption | DS_SysMenu | DS_ModalFrame;

constexpr const char* DialogFont = "MS Sans Serif";
constexpr int DialogFontPoints = 8;

constexpr uint32_t DefaultButton = CS_DefaultButton | CS_TabStop;
constexpr uint32_t Button = CS_TabStop;
constexpr uint32_t Label = CS_AlignLeft | CS_Group;
constexpr uint32_t CentredLabel = CS_AlignCenter | CS_Group;
constexpr uint32_t DropDownCombo = CS_DropDownList | CS_VScroll | CS_TabStop;
constexpr uint32_t NumberEdit = CS_Border | CS_TabStop;
constexpr uint32_t CurveList = CS_Notify | CS_Border | CS_VScroll | CS_SingleSelection;

constexpr TControlTemplate CartesienControls[] = {
    {1, PushButton, "OK", 184, 21, 50, 23, DefaultButton},
    {2, PushButton, "Annuler", 184, 71, 50, 23, Button},
    {102, ComboBox, "", 75, 17, 67, 85, DropDownCombo},
    {NoControlId, Static, "&Ordonnée :", 31, 19, 41, 8, Label},
};

constexpr TControlTemplate PhaseControls[] = {
    {1, PushButton, "OK", 63, 84, 50, 23, DefaultButton},
    {2, PushButton, "Annuler", 143, 84, 50, 23, Button},
    {101, ComboBox, "", 50, 23, 67, 85, DropDownCombo},
    {102, ComboBox, "", 182, 23, 67, 85, DropDownCombo},
    {NoControlId, Static, "&Abscisse :", 13, 25, 36, 8, Label},
    {NoControlId, Static, "&Ordonnée :", 138, 25, 41, 8, Label},
};

constexpr TControlTemplate AboutControls[] = {
    {NoControlId, Static, "plotix", 46, 22, 102, 8, CentredLabel},
    {NoControlId, Static, "Traceur de courbes", 48, 42, 97, 8, CentredLabel},
    {NoControlId, Static, "rev : Avril 1998", 52, 63, 89, 8, CentredLabel},
    {1, PushButton, "OK", 77, 89, 39, 21, DefaultButton},
    {NoControlId, StaticIcon, "ICON_MDIGRAPH", 17, 36, 18, 20, CS_Group},
    {NoControlId, StaticIcon, "ICON_GRAPH", 159, 36, 18, 20, CS_Group},
};

// Each axis's "Logarithmique" box stands right of its two bounds, between them; the dialog is
// as much wider.
constexpr TControlTemplate EchellesControls[] = {
    {NoControlId, Static, "X min :", 47, 17, 25, 8, Label},
    {101, Edit, "", 81, 15, 64, 12, NumberEdit},
    {NoControlId, Static, "X max :", 47, 37, 25, 8, Label},
    {102, Edit, "", 81, 35, 64, 12, NumberEdit},
    {105, CheckBox, "Logarithmique", 155, 25, 66, 12, CS_TabStop},
    {NoControlId, Static, "Y min :", 47, 58, 25, 8, Label},
    {103, Edit, "", 81, 55, 64, 12, NumberEdit},
    {NoControlId, Static, "Y max :", 47, 77, 25, 8, Label},
    {104, Edit, "", 81, 75, 64, 12, NumberEdit},
    {106, CheckBox, "Logarithmique", 155, 65, 66, 12, CS_TabStop},
    {1, PushButton, "OK", 43, 103, 39, 21, DefaultButton},
    {2, PushButton, "Annuler", 112, 103, 39, 21, Button},
};

constexpr TControlTemplate MonoProprietesControls[] = {
    {103, GroupBox, "Trait", 26, 14, 42, 45, 0},
    {101, RadioButton, "&Plein", 30, 26, 35, 12, CS_AutoRadio},
    {102, RadioButton, "Poin&ts", 30, 41, 35, 12, CS_AutoRadio},
    {1, PushButton, "OK", 27, 78, 36, 18, DefaultButton},
    {2, PushButton, "Annuler", 91, 78, 36, 18, Button},
};

constexpr TControlTemplate MultiControls[] = {
    {NoControlId, Static, "&Courbes sélectionées :", 5, 18, 52, 17, Label},
    {103, ListBox, "", 59, 13, 79, 73, CurveList | CS_TabStop},
    {104, PushButton, "&Ajouter", 149, 17, 33, 14, Button},
    {105, PushButton, "&Enlever", 193, 17, 33, 14, Button},
    {NoControlId, Static, "&Colonnes :", 14, 94, 41, 8, Label},
    {102, ComboBox, "", 59, 91, 79, 86, DropDownCombo},
    {1, PushButton, "OK", 168, 55, 50, 23, DefaultButton},
    {2, PushButton, "Annuler", 168, 102, 50, 23, Button},
};

constexpr TControlTemplate MultiPhaseControls[] = {
    {NoControlId, Static, "&Abscisses :", 7, 4, 36, 8, Label},
    {NoControlId, Static, "&Courbes sélectionées :", 5, 19, 52, 17, Label},
    {103, ListBox, "", 59, 14, 79, 73, CurveList},
    {104, PushButton, "&Ajouter", 5, 41, 33, 14, Button},
    {105, PushButton, "&Enlever", 5, 62, 33, 14, Button},
    {NoControlId, Static, "&Colonnes :", 6, 94, 41, 8, Label},
    {102, ComboBox, "", 59, 92, 79, 86, DropDownCombo},
    {NoControlId, Static, "&Ordonnées :", 168, 4, 41, 8, Label},
    {NoControlId, Static, "&Courbes sélectionées :", 168, 19, 52, 17, Label},
    {106, ListBox, "", 222, 14, 79, 73, CurveList},
    {107, PushButton, "&Ajouter", 168, 41, 33, 14, Button},
    {108, PushButton, "&Enlever", 168, 62, 33, 14, Button},
    {NoControlId, Static, "&Colonnes :", 169, 94, 41, 8, Label},
    {109, ComboBox, "", 222, 92, 79, 86, DropDownCombo},
    {1, PushButton, "OK", 87, 130, 50, 23, DefaultButton},
    {2, PushButton, "Annuler", 167, 130, 50, 23, Button},
};

// DIALOG_MULTI with several files open: the file chooser above the list, each file's time
// offset under the columns.
constexpr TControlTemplate MultiFilesControls[] = {
    {NoControlId, Static, "&Fichier :", 14, 10, 41, 8, Label},
    {110, ComboBox, "", 59, 7, 79, 86, DropDownCombo},
    {NoControlId, Static, "&Courbes sélectionées :", 5, 38, 52, 17, Label},
    {103, ListBox, "", 59, 33, 79, 73, CurveList | CS_TabStop},
    {104, PushButton, "&Ajouter", 149, 37, 33, 14, Button},
    {105, PushButton, "&Enlever", 193, 37, 33, 14, Button},
    {NoControlId, Static, "&Colonnes :", 14, 114, 41, 8, Label},
    {102, ComboBox, "", 59, 111, 79, 86, DropDownCombo},
    {NoControlId, Static, "&Décalage en temps :", 5, 132, 52, 17, Label},
    {111, Edit, "", 59, 132, 79, 12, NumberEdit},
    {1, PushButton, "OK", 168, 75, 50, 23, DefaultButton},
    {2, PushButton, "Annuler", 168, 122, 50, 23, Button},
};

// DIALOG_MULTIPHASE with several files open: a file chooser above each list.
constexpr TControlTemplate MultiPhaseFilesControls[] = {
    {NoControlId, Static, "&Abscisses :", 7, 4, 36, 8, Label},
    {NoControlId, Static, "&Fichier :", 7, 20, 36, 8, Label},
    {110, ComboBox, "", 59, 17, 79, 86, DropDownCombo},
    {NoControlId, Static, "&Courbes sélectionées :", 5, 37, 52, 17, Label},
    {103, ListBox, "", 59, 32, 79, 73, CurveList},
    {104, PushButton, "&Ajouter", 5, 59, 33, 14, Button},
    {105, PushButton, "&Enlever", 5, 80, 33, 14, Button},
    {NoControlId, Static, "&Colonnes :", 6, 112, 41, 8, Label},
    {102, ComboBox, "", 59, 110, 79, 86, DropDownCombo},
    {NoControlId, Static, "&Ordonnées :", 168, 4, 41, 8, Label},
    {NoControlId, Static, "&Fichier :", 168, 20, 36, 8, Label},
    {111, ComboBox, "", 222, 17, 79, 86, DropDownCombo},
    {NoControlId, Static, "&Courbes sélectionées :", 168, 37, 52, 17, Label},
    {106, ListBox, "", 222, 32, 79, 73, CurveList},
    {107, PushButton, "&Ajouter", 168, 59, 33, 14, Button},
    {108, PushButton, "&Enlever", 168, 80, 33, 14, Button},
    {NoControlId, Static, "&Colonnes :", 169, 112, 41, 8, Label},
    {109, ComboBox, "", 222, 110, 79, 86, DropDownCombo},
    {1, PushButton, "OK", 87, 148, 50, 23, DefaultButton},
    {2, PushButton, "Annuler", 167, 148, 50, 23, Button},
};

constexpr TControlTemplate ProprietesControls[] = {
    {NoControlId, Static, "&Courbe :", 13, 18, 41, 8, Label},
    {102, ComboBox, "", 47, 16, 67, 85, DropDownCombo},
    {109, PushButton, "&Couleur", 171, 48, 50, 14, Button},
    {1, PushButton, "OK", 27, 76, 42, 23, DefaultButton},
    {2, PushButton, "Annuler", 85, 76, 42, 23, Button},
    {NoControlId, Static, "&Trait :", 138, 18, 22, 8, Label},
    {101, ComboBox, "", 168, 16, 67, 85, DropDownCombo},
};

// How the active graph's file was read: the format line, the table of its columns (made by the
// dialog between them) and the buttons.
constexpr TControlTemplate InformationsControls[] = {
    {101, Static, "", 7, 7, 316, 20, Label},
    {102, PushButton, "&Relire...", 201, 162, 60, 18, Button},
    {1, PushButton, "OK", 267, 162, 56, 18, DefaultButton},
};

constexpr TControlTemplate RelireControls[] = {
    {NoControlId, Static, "&Séparateur :", 7, 10, 58, 8, Label},
    {101, ComboBox, "", 70, 8, 90, 70, DropDownCombo},
    {NoControlId, Static, "&Décimale :", 7, 28, 58, 8, Label},
    {102, ComboBox, "", 70, 26, 90, 40, DropDownCombo},
    {NoControlId, Static, "&Ligne d'en-tête :", 7, 46, 58, 8, Label},
    {103, Edit, "", 70, 44, 30, 12, NumberEdit},
    {NoControlId, Static, "(0 : aucune)", 104, 46, 56, 8, Label},
    {1, PushButton, "Relire avec ces options", 7, 66, 96, 18, DefaultButton},
    {2, PushButton, "Annuler", 110, 66, 50, 18, Button},
};

constexpr uint32_t TextEdit = CS_Border | CS_TabStop;
constexpr uint32_t ColumnList = CS_Border | CS_VScroll | CS_TabStop;

constexpr TControlTemplate ClickHouseControls[] = {
    {NoControlId, Static, "&Serveur :", 8, 10, 52, 8, Label},
    {101, Edit, "", 62, 8, 132, 12, TextEdit},
    {NoControlId, Static, "&Base :", 8, 26, 52, 8, Label},
    {102, Edit, "", 62, 24, 132, 12, TextEdit},
    {NoControlId, Static, "T&able :", 8, 42, 52, 8, Label},
    {103, Edit, "", 62, 40, 132, 12, TextEdit},
    {NoControlId, Static, "&Utilisateur :", 8, 58, 52, 8, Label},
    {104, Edit, "", 62, 56, 132, 12, TextEdit},
    {NoControlId, Static, "&Mot de passe :", 8, 74, 52, 8, Label},
    {105, Edit, "", 62, 72, 132, 12, TextEdit},
    {NoControlId, Static, "Vides : PLOTIX_CLICKHOUSE_USER et PLOTIX_CLICKHOUSE_PASSWORD", 8, 88,
     246, 8, Label},
    {106, PushButton, "&Lire les colonnes", 62, 100, 80, 14, Button},
    {NoControlId, Static, "&Temps :", 8, 122, 52, 8, Label},
    {107, ComboBox, "", 62, 120, 132, 80, DropDownCombo},
    {NoControlId, Static, "&Colonnes :", 8, 138, 52, 8, Label},
    {108, ListBox, "", 62, 136, 132, 50, ColumnList},
    {109, Static, "", 8, 190, 246, 18, Label},
    {1, PushButton, "OK", 204, 8, 50, 14, DefaultButton},
    {2, PushButton, "Annuler", 204, 26, 50, 14, Button},
};

constexpr TDialogTemplate Dialogs[] = {
    {"DIALOG_CARTESIEN", "Nouveau Graphe ( en fonction du temps )", 85, 72, 257, 113, DialogFont,
     DialogFontPoints, DialogStyle, CartesienControls},
    {"DIALOG_PHASE", "Nouveau Graphe ( plan de phase )", 85, 72, 257, 113, DialogFont,
     DialogFontPoints, DialogStyle, PhaseControls},
    {"DIALOG_ABOUT", "A propos du traceur de courbes", 119, 102, 194, 121, DialogFont,
     DialogFontPoints, DialogStyle, AboutControls},
    {"DIALOG_ECHELLES", "Echelles manuelles", 117, 99, 232, 133, DialogFont, DialogFontPoints,
     DialogStyle, EchellesControls},
    {"DIALOG_MONOPROPRIETES", "Options Traits", 81, 83, 154, 113, DialogFont, DialogFontPoints,
     DialogStyle, MonoProprietesControls},
    {"DIALOG_MULTI", "Nouveau Multi Graphes ( en fonction du temps )", 85, 72, 243, 145, DialogFont,
     DialogFontPoints, DialogStyle, MultiControls},
    {"DIALOG_MULTIPHASE", "Nouveau Multi Graphes ( plan de phase )", 22, 75, 305, 167, DialogFont,
     DialogFontPoints, DialogStyle, MultiPhaseControls},
    {"DIALOG_PROPRIETES", "Options Traits", 81, 83, 244, 113, DialogFont, DialogFontPoints,
     DialogStyle, ProprietesControls},
    {"DIALOG_CLICKHOUSE", "Ouvrir une table ClickHouse", 60, 50, 262, 214, DialogFont,
     DialogFontPoints, DialogStyle, ClickHouseControls},
    {"DIALOG_MULTIFICHIERS", "Nouveau Multi Graphes ( en fonction du temps )", 85, 72, 243, 165,
     DialogFont, DialogFontPoints, DialogStyle, MultiFilesControls},
    {"DIALOG_MULTIPHASEFICHIERS", "Nouveau Multi Graphes ( plan de phase )", 22, 75, 305, 185,
     DialogFont, DialogFontPoints, DialogStyle, MultiPhaseFilesControls},
    {"DIALOG_INFORMATIONS", "Informations sur le fichier", 40, 40, 330, 186, DialogFont,
     DialogFontPoints, DialogStyle, InformationsControls},
    {"DIALOG_RELIRE", "Relire le fichier", 80, 80, 167, 92, DialogFont, DialogFontPoints,
     DialogStyle, RelireControls},
};

}  // namespace

std::span<const TDialogTemplate> DialogResources() {
    return Dialogs;
}
