// The dialog templates: headers, a sample of controls from every dialog, and the rules that hold
// for all of them.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "resources/Resources.h"

namespace {

using enum TControlClass;

const TDialogTemplate* FindDialog(std::string_view name) {
    const QString wanted = QString::fromUtf8(name);
    for (const auto& d : ProgramResources().Dialogs) {
        if (QString::fromUtf8(d.Name).compare(wanted, Qt::CaseInsensitive) == 0) {
            return &d;
        }
    }
    return nullptr;
}

constexpr uint32_t DialogStyle = DS_Popup | DS_Visible | DS_Caption | DS_SysMenu | DS_ModalFrame;

TEST(resources, DialogHeaders) {
    struct Case {
        const char* Name;
        const char* Caption;
        int X, Y, Cx, Cy;
        size_t ControlCount;
    };
    const Case cases[] = {
        {"DIALOG_CARTESIEN", "Nouveau Graphe ( en fonction du temps )", 85, 72, 257, 113, 4},
        {"DIALOG_PHASE", "Nouveau Graphe ( plan de phase )", 85, 72, 257, 113, 6},
        {"DIALOG_ABOUT", "A propos du traceur de courbes", 119, 102, 194, 121, 6},
        {"DIALOG_ECHELLES", "Echelles manuelles", 117, 99, 232, 133, 12},
        {"DIALOG_MonoProprietes", "Options Traits", 81, 83, 154, 113, 5},
        {"DIALOG_MULTI", "Nouveau Multi Graphes ( en fonction du temps )", 85, 72, 243, 145, 8},
        {"DIALOG_MULTIPHASE", "Nouveau Multi Graphes ( plan de phase )", 22, 75, 305, 167, 16},
        {"DIALOG_PROPRIETES", "Options Traits", 81, 83, 244, 113, 7},
        {"DIALOG_CLICKHOUSE", "Ouvrir une table ClickHouse", 60, 50, 262, 214, 19},
        {"DIALOG_MULTIFICHIERS", "Nouveau Multi Graphes ( en fonction du temps )", 85, 72, 243, 165,
         12},
        {"DIALOG_MULTIPHASEFICHIERS", "Nouveau Multi Graphes ( plan de phase )", 22, 75, 305, 185,
         20},
        {"DIALOG_INFORMATIONS", "Informations sur le fichier", 40, 40, 330, 186, 3},
        {"DIALOG_RELIRE", "Relire le fichier", 80, 80, 167, 92, 9},
    };
    ASSERT_EQ(ProgramResources().Dialogs.size(), std::size(cases));
    for (const Case& c : cases) {
        const TDialogTemplate* d = FindDialog(c.Name);
        ASSERT_NE(d, nullptr) << c.Name;
        EXPECT_STREQ(d->Caption, c.Caption) << c.Name;
        EXPECT_EQ(d->X, c.X) << c.Name;
        EXPECT_EQ(d->Y, c.Y) << c.Name;
        EXPECT_EQ(d->Cx, c.Cx) << c.Name;
        EXPECT_EQ(d->Cy, c.Cy) << c.Name;
        EXPECT_EQ(d->Controls.size(), c.ControlCount) << c.Name;
        EXPECT_STREQ(d->FontName, "MS Sans Serif") << c.Name;
        EXPECT_EQ(d->FontPoints, 8) << c.Name;
        EXPECT_EQ(d->Style, DialogStyle) << c.Name;
    }
}

TEST(resources, MonoProprietesIsStoredUpperCase) {
    const TDialogTemplate* d = FindDialog("dialog_monoproprietes");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->Name, "DIALOG_MONOPROPRIETES");
}

struct ControlCase {
    const char* Dialog;
    size_t TabIndex;
    TControlTemplate Expected;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.Dialog << "[" << c.TabIndex << "]";
}

constexpr uint32_t Default = CS_DefaultButton | CS_TabStop;
constexpr uint32_t Label = CS_AlignLeft | CS_Group;
constexpr uint32_t Centred = CS_AlignCenter | CS_Group;
constexpr uint32_t DropDown = CS_DropDownList | CS_VScroll | CS_TabStop;
constexpr uint32_t List = CS_Notify | CS_Border | CS_VScroll | CS_SingleSelection;

const ControlCase ControlCases[] = {
    {"DIALOG_CARTESIEN", 0, {1, PushButton, "OK", 184, 21, 50, 23, Default}},
    {"DIALOG_CARTESIEN", 2, {102, ComboBox, "", 75, 17, 67, 85, DropDown}},
    {"DIALOG_CARTESIEN", 3, {NoControlId, Static, "&Ordonnée :", 31, 19, 41, 8, Label}},
    {"DIALOG_PHASE", 1, {2, PushButton, "Annuler", 143, 84, 50, 23, CS_TabStop}},
    {"DIALOG_PHASE", 3, {102, ComboBox, "", 182, 23, 67, 85, DropDown}},
    {"DIALOG_PHASE", 4, {NoControlId, Static, "&Abscisse :", 13, 25, 36, 8, Label}},
    {"DIALOG_ABOUT", 2, {NoControlId, Static, "rev : Avril 1998", 52, 63, 89, 8, Centred}},
    {"DIALOG_ABOUT", 3, {1, PushButton, "OK", 77, 89, 39, 21, Default}},
    {"DIALOG_ABOUT", 4, {NoControlId, StaticIcon, "ICON_MDIGRAPH", 17, 36, 18, 20, CS_Group}},
    {"DIALOG_ABOUT", 5, {NoControlId, StaticIcon, "ICON_GRAPH", 159, 36, 18, 20, CS_Group}},
    {"DIALOG_ECHELLES", 1, {101, Edit, "", 81, 15, 64, 12, CS_Border | CS_TabStop}},
    {"DIALOG_ECHELLES", 4, {105, CheckBox, "Logarithmique", 155, 25, 66, 12, CS_TabStop}},
    {"DIALOG_ECHELLES", 5, {NoControlId, Static, "Y min :", 47, 58, 25, 8, Label}},
    {"DIALOG_ECHELLES", 8, {104, Edit, "", 81, 75, 64, 12, CS_Border | CS_TabStop}},
    {"DIALOG_ECHELLES", 9, {106, CheckBox, "Logarithmique", 155, 65, 66, 12, CS_TabStop}},
    {"DIALOG_ECHELLES", 11, {2, PushButton, "Annuler", 112, 103, 39, 21, CS_TabStop}},
    {"DIALOG_MonoProprietes", 0, {103, GroupBox, "Trait", 26, 14, 42, 45, 0}},
    {"DIALOG_MonoProprietes", 2, {102, RadioButton, "Poin&ts", 30, 41, 35, 12, CS_AutoRadio}},
    {"DIALOG_MonoProprietes", 3, {1, PushButton, "OK", 27, 78, 36, 18, Default}},
    {"DIALOG_MULTI", 0, {NoControlId, Static, "&Courbes sélectionées :", 5, 18, 52, 17, Label}},
    {"DIALOG_MULTI", 1, {103, ListBox, "", 59, 13, 79, 73, List | CS_TabStop}},
    {"DIALOG_MULTI", 3, {105, PushButton, "&Enlever", 193, 17, 33, 14, CS_TabStop}},
    {"DIALOG_MULTI", 5, {102, ComboBox, "", 59, 91, 79, 86, DropDown}},
    {"DIALOG_MULTIPHASE", 2, {103, ListBox, "", 59, 14, 79, 73, List}},
    {"DIALOG_MULTIPHASE", 7, {NoControlId, Static, "&Ordonnées :", 168, 4, 41, 8, Label}},
    {"DIALOG_MULTIPHASE", 9, {106, ListBox, "", 222, 14, 79, 73, List}},
    {"DIALOG_MULTIPHASE", 12, {NoControlId, Static, "&Colonnes :", 169, 94, 41, 8, Label}},
    {"DIALOG_MULTIPHASE", 14, {1, PushButton, "OK", 87, 130, 50, 23, Default}},
    {"DIALOG_PROPRIETES", 2, {109, PushButton, "&Couleur", 171, 48, 50, 14, CS_TabStop}},
    {"DIALOG_PROPRIETES", 5, {NoControlId, Static, "&Trait :", 138, 18, 22, 8, Label}},
    {"DIALOG_PROPRIETES", 6, {101, ComboBox, "", 168, 16, 67, 85, DropDown}},
};

class DialogControl : public testing::TestWithParam<ControlCase> {};

TEST_P(DialogControl, MatchesItsTemplateRow) {
    const ControlCase& c = GetParam();
    const TDialogTemplate* d = FindDialog(c.Dialog);
    ASSERT_NE(d, nullptr);
    ASSERT_LT(c.TabIndex, d->Controls.size());
    const TControlTemplate& got = d->Controls[c.TabIndex];
    const TControlTemplate& want = c.Expected;
    EXPECT_EQ(got.Id, want.Id);
    EXPECT_EQ(got.Class, want.Class);
    EXPECT_STREQ(got.Text, want.Text);
    EXPECT_EQ((std::array{got.X, got.Y, got.Cx, got.Cy}),
              (std::array{want.X, want.Y, want.Cx, want.Cy}));
    EXPECT_EQ(got.Style, want.Style);
}

INSTANTIATE_TEST_SUITE_P(resources, DialogControl, testing::ValuesIn(ControlCases),
                         [](const testing::TestParamInfo<ControlCase>& info) {
                             std::string name = info.param.Dialog;
                             name += '_';
                             name += std::to_string(info.param.TabIndex);
                             return name;
                         });

// Style bits that only make sense on one class of control.
uint32_t BitsAllowedFor(TControlClass cls) {
    constexpr uint32_t common = CS_TabStop | CS_Group | CS_Border | CS_VScroll;
    switch (cls) {
        case PushButton:
            return common | CS_DefaultButton;
        case RadioButton:
            return common | CS_AutoRadio;
        case CheckBox:
            return common;
        case Static:
            return common | CS_AlignLeft | CS_AlignCenter;
        case ListBox:
            return common | CS_Notify | CS_SingleSelection;
        case ComboBox:
            return common | CS_DropDownList;
        case GroupBox:
        case Edit:
        case StaticIcon:
            return common;
    }
    return 0;
}

TEST(resources, RulesEveryDialogFollows) {
    std::set<QString> names;
    std::set<std::string_view> icons;
    for (const auto& icon : ProgramResources().Icons) {
        icons.insert(icon.Name);
    }
    for (const auto& d : ProgramResources().Dialogs) {
        SCOPED_TRACE(d.Name);
        EXPECT_TRUE(names.insert(QString::fromUtf8(d.Name).toUpper()).second) << "duplicate name";
        std::set<int> ids;
        int defaultButtons = 0;
        for (size_t i = 0; i < d.Controls.size(); ++i) {
            const TControlTemplate& c = d.Controls[i];
            SCOPED_TRACE(testing::Message() << "control " << i << " id " << c.Id);
            if (c.Id == NoControlId) {
                EXPECT_TRUE(c.Class == Static || c.Class == StaticIcon);
            } else {
                EXPECT_TRUE(ids.insert(c.Id).second) << "duplicate id";
            }
            EXPECT_EQ(c.Style & ~BitsAllowedFor(c.Class), 0u);
            // Entries are column or curve indices: no list may sort them.
            EXPECT_EQ(c.Style & CS_Sorted, 0u);
            if (c.Style & CS_DefaultButton) {
                ++defaultButtons;
                EXPECT_EQ(c.Id, 1);
            }
            if (c.Class == StaticIcon) {
                EXPECT_TRUE(icons.contains(c.Text)) << c.Text;
            }
            EXPECT_GT(c.Cx, 0);
            EXPECT_GT(c.Cy, 0);
            EXPECT_GE(c.X, 0);
            EXPECT_GE(c.Y, 0);
            EXPECT_LE(c.X + c.Cx, d.Cx);
            // A combo box's height includes its drop-down list, which may reach past the dialog.
            EXPECT_LE(c.Class == ComboBox ? c.Y : c.Y + c.Cy, d.Cy);
        }
        EXPECT_EQ(defaultButtons, 1);
        EXPECT_TRUE(ids.contains(1)) << "no OK button";
    }
}

}  // namespace
