// The phase-pair dialog: two halves that work like the multi-column list, each on its own
// controls and array.
#include "DialogTestSupport.h"
#include "dialogs/MultiPhaseDialog.h"

namespace {

struct TPhaseRun {
    TColumnNames Names{5};
    TIntArray Abscissae{5, 0};
    TIntArray Ordinates{5, 0};
    TMultiPhaseDialog Dialog{&*Names.Client, "DIALOG_MULTIPHASE", Names.Names, 5,
                             &Abscissae,     &Ordinates};
};

// What a user sees of one half.
struct TSideState {
    QStringList Entries;
    int Row;
    int Combo;
    std::vector<int> Array;
    friend bool operator==(const TSideState&, const TSideState&) = default;
};

TSideState StateOf(QDialog& d, int list, int combo, const TIntArray& array) {
    return {EntriesOf(ListOf(d, list)), SelectedRow(ListOf(d, list)),
            ComboOf(d, combo).currentIndex(), Values(array)};
}

TEST(MultiPhaseDialog, OkAtOnceGivesThePairOfColumnOne) {
    TPhaseRun run;
    QString caption;
    const int result = RunWith(run.Dialog, [&](QDialog& d) {
        caption = d.windowTitle();
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, QStringLiteral("Nouveau Multi Graphes ( plan de phase )"));
    EXPECT_EQ(Values(run.Abscissae), std::vector<int>{1});
    EXPECT_EQ(Values(run.Ordinates), std::vector<int>{1});
}

TEST(MultiPhaseDialog, CaptionSetBeforeRunningReplacesTheResourceOne) {
    TPhaseRun run;
    run.Dialog.SetCaption(QStringLiteral("Nouveau Multi Graphes pas à pas"));
    QString caption;
    RunWith(run.Dialog, [&](QDialog& d) { caption = d.windowTitle(); });
    EXPECT_EQ(caption, QStringLiteral("Nouveau Multi Graphes pas à pas"));
}

struct TSideCase {
    const char* Name;
    int List, Combo, Add, Remove;
    int OtherList, OtherCombo;
    bool Abscissa;

    friend void PrintTo(const TSideCase& c, std::ostream* os) { *os << c.Name; }
};

class MultiPhaseDialogHalves : public testing::TestWithParam<TSideCase> {};

// Every operation of one half, the other half looking on unchanged.
TEST_P(MultiPhaseDialogHalves, WorkAloneAndNeverTouchEachOther) {
    const TSideCase& c = GetParam();
    TPhaseRun run;
    TIntArray& mine = c.Abscissa ? run.Abscissae : run.Ordinates;
    TIntArray& other = c.Abscissa ? run.Ordinates : run.Abscissae;
    const int result = RunWith(run.Dialog, [&](QDialog& d) {
        const TSideState before = StateOf(d, c.OtherList, c.OtherCombo, other);
        EXPECT_EQ(before, (TSideState{{"c1"}, 0, 1, {1}}));
        Click(d, c.Add);
        EXPECT_EQ(StateOf(d, c.List, c.Combo, mine), (TSideState{{"c1", "c2"}, 1, 2, {1, 2}}));
        ListOf(d, c.List).setCurrentRow(0);
        EXPECT_EQ(ComboOf(d, c.Combo).currentIndex(), 1);
        Pick(ComboOf(d, c.Combo), 4);
        EXPECT_EQ(StateOf(d, c.List, c.Combo, mine), (TSideState{{"c2", "c4"}, 1, 4, {2, 4}}));
        ListOf(d, c.List).setCurrentRow(0);
        Click(d, c.Remove);
        EXPECT_EQ(StateOf(d, c.List, c.Combo, mine), (TSideState{{"c4"}, 0, 4, {4}}));
        EXPECT_EQ(StateOf(d, c.OtherList, c.OtherCombo, other), before);
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Values(mine), std::vector<int>{4});
}

INSTANTIATE_TEST_SUITE_P(MultiPhaseDialog, MultiPhaseDialogHalves,
                         testing::Values(TSideCase{"Abscissae", 103, 102, 104, 105, 106, 109, true},
                                         TSideCase{"Ordinates", 106, 109, 107, 108, 103, 102,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Lists of unequal length are the command's business: the dialog closes all the same.
TEST(MultiPhaseDialog, AddingOnOneSideOnlyStillCloses) {
    TPhaseRun run;
    const int result = RunWith(run.Dialog, [&](QDialog& d) {
        Click(d, 107);
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Values(run.Abscissae), std::vector<int>{1});
    EXPECT_EQ(Values(run.Ordinates), (std::vector<int>{1, 2}));
}

}  // namespace
