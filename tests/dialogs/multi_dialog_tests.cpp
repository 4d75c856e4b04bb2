// The multi-column selection dialog: the list mirrored into the caller's array through every
// edit, with its add, remove and replace rules.
#include <QLineEdit>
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

// Over two files: the chooser picks whose columns the combo box offers, an entry selected shows
// its file and that file's offset, and each file keeps the offset typed for it.
TEST(MultiDialog, OverSeveralFilesEachEntryKeepsItsFileAndEachFileItsOffset) {
    TTestClient client;
    const TColumnChoice choice{{"a0", "a1", "a2", "b0", "b1"},
                               {"a0 (f)", "a1 (f)", "a2 (f)", "b0 (g)", "b1 (g)"},
                               {{"f", 0, 3}, {"g", 3, 2}},
                               1};
    TIntArray selection(5, 0);
    std::vector<std::string> offsets{"0", "-2"};
    TMultiDialog dialog(&*client, "DIALOG_MULTIFICHIERS", choice, &selection, &offsets);
    const auto offsetText = [](QDialog& d) {
        return qobject_cast<QLineEdit*>(Control(d, 111))->text();
    };
    const auto comboEntries = [](QDialog& d) {
        QStringList entries;
        for (int i = 0; i < ComboOf(d, 102).count(); ++i) {
            entries << ComboOf(d, 102).itemText(i);
        }
        return entries;
    };
    const int result = RunWith(dialog, [&](QDialog& d) {
        // It starts on g, with its first column after time.
        EXPECT_EQ(ComboOf(d, 110).currentIndex(), 1);
        EXPECT_EQ(comboEntries(d), (QStringList{"b0", "b1"}));
        EXPECT_EQ(ComboOf(d, 102).currentIndex(), 1);
        EXPECT_EQ(EntriesOf(ListOf(d, 103)), QStringList{"b1 (g)"});
        EXPECT_EQ(offsetText(d), QStringLiteral("-2"));

        Pick(ComboOf(d, 110), 0);
        EXPECT_EQ(comboEntries(d), (QStringList{"a0", "a1", "a2"}));
        EXPECT_EQ(ComboOf(d, 102).currentIndex(), -1) << "no column of f chosen yet";
        EXPECT_EQ(offsetText(d), QStringLiteral("0"));
        qobject_cast<QLineEdit*>(Control(d, 111))->setText(QStringLiteral("5"));
        Click(d, 104);
        EXPECT_EQ(Values(selection), (std::vector<int>{4, 1}));
        EXPECT_EQ(EntriesOf(ListOf(d, 103)), (QStringList{"b1 (g)", "a1 (f)"}));

        ListOf(d, 103).setCurrentRow(0);
        EXPECT_EQ(ComboOf(d, 110).currentIndex(), 1);
        EXPECT_EQ(ComboOf(d, 102).currentIndex(), 1);
        EXPECT_EQ(offsetText(d), QStringLiteral("-2"));

        // Removing it selects the last entry, of f.
        Click(d, 105);
        EXPECT_EQ(ComboOf(d, 110).currentIndex(), 0);
        EXPECT_EQ(ComboOf(d, 102).currentIndex(), 1);
        EXPECT_EQ(offsetText(d), QStringLiteral("5"));
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Values(selection), std::vector<int>{1});
    EXPECT_EQ(offsets, (std::vector<std::string>{"5", "-2"}));
}

}  // namespace
