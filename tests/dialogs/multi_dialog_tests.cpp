// The multi-column selection dialog: the list mirrored into the caller's array through every
// edit, with its add, remove and replace rules.
#include <QScreen>

#include "DialogTestSupport.h"
#include "dialogs/MultiDialog.h"

namespace {

enum class TUser { Add, Remove, SelectRow, PickColumn };

struct TStep {
    TUser Action;
    int Index = 0;
};

struct TMultiCase {
    const char* Name;
    int Columns;
    std::vector<TStep> Steps;
    std::vector<int> Selection;
    int ComboIndex;
    int SelectedRow;
    int Button = IDOK;

    friend void PrintTo(const TMultiCase& c, std::ostream* os) { *os << c.Name; }
};

// The list box shows exactly the array's columns, in order.
void ExpectListMirrorsArray(QDialog& d, const TIntArray& selection) {
    QStringList expected;
    for (int v : Values(selection)) {
        expected << QStringLiteral("c%1").arg(v);
    }
    EXPECT_EQ(EntriesOf(ListOf(d, 103)), expected);
}

class MultiDialogEdits : public testing::TestWithParam<TMultiCase> {};

TEST_P(MultiDialogEdits, KeepTheListAndTheArrayAlike) {
    const TMultiCase& c = GetParam();
    TColumnNames names(c.Columns);
    TIntArray selection(c.Columns, 0);
    TMultiDialog dialog(&*names.Client, "DIALOG_MULTI", names.Names, c.Columns, &selection);
    int comboIndex = -2;
    int selectedRow = -2;
    const int result = RunWith(dialog, [&](QDialog& d) {
        ExpectListMirrorsArray(d, selection);
        for (const TStep& step : c.Steps) {
            switch (step.Action) {
                case TUser::Add:
                    Click(d, 104);
                    break;
                case TUser::Remove:
                    Click(d, 105);
                    break;
                case TUser::SelectRow:
                    ListOf(d, 103).setCurrentRow(step.Index);
                    break;
                case TUser::PickColumn:
                    Pick(ComboOf(d, 102), step.Index);
                    break;
            }
            ExpectListMirrorsArray(d, selection);
        }
        comboIndex = ComboOf(d, 102).currentIndex();
        selectedRow = SelectedRow(ListOf(d, 103));
        Click(d, c.Button);
    });
    EXPECT_EQ(result, c.Button);
    EXPECT_EQ(Values(selection), c.Selection);
    EXPECT_EQ(comboIndex, c.ComboIndex);
    EXPECT_EQ(selectedRow, c.SelectedRow);
}

using enum TUser;

INSTANTIATE_TEST_SUITE_P(
    MultiDialog, MultiDialogEdits,
    testing::Values(
        TMultiCase{"OkAtOnceGivesColumnOne", 3, {}, {1}, 1, 0},
        TMultiCase{"AddProposesTheNextColumn", 3, {{Add}}, {1, 2}, 2, 1},
        TMultiCase{"AddWithTwoColumnsRepeatsTheLast", 2, {{Add}}, {1, 1}, 1, 1},
        TMultiCase{"AddOnTheLastColumnAddsItAgain", 4, {{PickColumn, 3}, {Add}}, {3, 3}, 3, 1},
        TMultiCase{
            "SelectingAnEntryMovesTheCombo", 4, {{Add}, {Add}, {SelectRow, 0}}, {1, 2, 3}, 1, 0},
        TMultiCase{"PickReplacesTheEntryAtTheEnd",
                   6,
                   {{Add}, {Add}, {SelectRow, 0}, {PickColumn, 5}},
                   {2, 3, 5},
                   5,
                   2},
        TMultiCase{"RemovingAMiddleEntrySelectsTheLast",
                   5,
                   {{Add}, {Add}, {SelectRow, 1}, {Remove}},
                   {1, 3},
                   3,
                   1},
        TMultiCase{"RemovingTheLastEntryKeepsTheCombo", 5, {{PickColumn, 3}, {Remove}}, {}, 3, -1},
        TMultiCase{"EmptyListIgnoresPicksAndAddTakesTheCombosColumn",
                   5,
                   {{Remove}, {Remove}, {PickColumn, 2}, {Add}},
                   {2},
                   2,
                   0},
        TMultiCase{"FullArrayTakesNoMore", 2, {{Add}, {Add}, {Add}, {Add}}, {1, 1, 1}, 1, 2},
        TMultiCase{"OneColumnStoreOffersColumnZero", 1, {{Add}}, {0, 0}, 0, 1},
        TMultiCase{"AnnulerLeavesTheEditsInTheArray", 3, {{Add}}, {1, 2}, 2, 1, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MultiDialog, ShowsEveryColumnUnderItsCaption) {
    TColumnNames names(4);
    TIntArray selection(4, 0);
    TMultiDialog dialog(&*names.Client, "DIALOG_MULTI", names.Names, 4, &selection);
    QString caption;
    QStringList columns;
    RunWith(dialog, [&](QDialog& d) {
        caption = d.windowTitle();
        QComboBox& combo = ComboOf(d, 102);
        for (int i = 0; i < combo.count(); ++i) {
            columns << combo.itemText(i);
        }
    });
    EXPECT_EQ(caption, QStringLiteral("Nouveau Multi Graphes ( en fonction du temps )"));
    EXPECT_EQ(columns, (QStringList{"c0", "c1", "c2", "c3"}));
}

TEST(MultiDialog, AColumnNameWiderThanTheScreenKeepsTheDialogOnIt) {
    TColumnNames names(3);
    names.Names[2] = std::string(300, 'n');
    TIntArray selection(3, 0);
    TMultiDialog dialog(&*names.Client, "DIALOG_MULTI", names.Names, 3, &selection);
    RunWith(dialog, [&](QDialog& d) {
        QComboBox& combo = ComboOf(d, 102);
        // As wide as the screen lets it be, and no wider.
        const int screenWidth = d.screen()->availableGeometry().width();
        EXPECT_GT(combo.width(), screenWidth / 2);
        EXPECT_LE(d.width(), screenWidth);
        EXPECT_TRUE(d.rect().contains(combo.geometry()));
    });
}

}  // namespace
