// A file read again whole: every kind of window takes all its columns from the new file, the
// step window its time column too, and nothing keeps the file read over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MultiTestSupport.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "framework/Controls.h"
#include "multigraph/MultiStepGraphWindow.h"

namespace {

std::shared_ptr<const TDataFile> Written(TDdoubleColl t, TDdoubleColl a, TDdoubleColl b) {
    std::vector<TDdoubleColl> columns;
    columns.push_back(std::move(t));
    columns.push_back(std::move(a));
    columns.push_back(std::move(b));
    return DataFileOf({"t", "a", "b"}, std::move(columns));
}

TEST(FileReadAgain, EveryWindowKindDrawsFromItAndLetsTheOldOneGo) {
    TTestClient client;
    std::shared_ptr<const TDataFile> file =
        Written(Column({0, 1, 2}), Column({1, 2, 3}), Column({3, 2, 1}));
    const std::weak_ptr<const TDataFile> before = file;
    auto* step = new TChildMultiStepGraphWindow(*client, file, 0, {1, 2}, {2, 0});
    struct TCase {
        TChildGraphWindow* Window;
        TView Full;  // on the file read again
    };
    const TCase cases[] = {
        {new TChildGraphWindow(*client, file, 0, 1, true), {0, 0, 4, 50}},
        {new TChildMultiGraphWindow(*client, file, 0, {1, 2}, false), {0, -4, 4, 50}},
        {new TChildMultiPhaseGraphWindow(*client, file, {1, 2}, {2, 0}), {-4, -4, 50, 4}},
        {step, {-4, -4, 50, 4}},
    };
    for (const TCase& c : cases) {
        c.Window->Create();
        TTestClient::SetClientSize(*c.Window, 300, 200);
    }

    const std::shared_ptr<const TDataFile> reloaded =
        Written(Column({0, 1, 2, 3.5}), Column({10, 20, 30, 40}), Column({-3, -2, -1, 0}));
    file.reset();
    for (const TCase& c : cases) {
        const std::shared_ptr<const TDataFile> previous = Probe(*c.Window).File;
        EXPECT_TRUE(c.Window->OnFileReloaded(*previous, reloaded).empty());
    }
    EXPECT_TRUE(before.expired()) << "no curve and no time column keeps the file read over";
    for (const TCase& c : cases) {
        EXPECT_TRUE(c.Window->Shows(*reloaded));
        EXPECT_EQ(Probe(*c.Window).View, c.Full) << "on its full view, the new full view";
    }

    int min = -1, max = -1;
    Probe(*step).StepScrollBar->GetRange(min, max);
    EXPECT_EQ(max, 3) << "the replay reaches the new samples";
    Probe(*step).Step = 3;
    const std::vector<std::string> texts = DrawnTexts(RecordPaint(*step));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "t(s) : 3.5");
}

}  // namespace
