// The loaded file's lifetime: each window keeps the file it shows, and a file that replaces it
// as the current one leaves those windows drawing what they drew.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "data/Follow.h"
#include "framework/MetaFile.h"
#include "multigraph/MultiGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

TEST(DataFile, WindowsKeepTheirFileWhenTheClientLoadsAnother) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("first.txt", "t a\n0 1\n1 3\n2 -2\n3 5\n")});
    TMDIGraphWindow& client = plotix.Client();
    TModalScript script({
        [](QDialog& d) { ButtonOf(d, IDOK)->click(); },  // a multi-curve window of a
        [](QDialog& d) {
            // The time graph's choices are the columns of the active window's file, the first.
            EXPECT_EQ(EntriesOf(*ComboOf(d, 102)), (QStringList{"t", "a"}));
            Pick(*ComboOf(d, 102), 1);
            ButtonOf(d, IDOK)->click();
        },
    });
    plotix.Command(CM_MULTIGRAPH);
    const std::vector<TChildGraphWindow*> firstWindows = plotix.Graphs();
    ASSERT_EQ(firstWindows.size(), 2u);
    ASSERT_NE(dynamic_cast<TChildMultiGraphWindow*>(firstWindows[1]), nullptr);
    std::vector<std::vector<TGdiRecord>> pictures;
    for (TChildGraphWindow* w : firstWindows) {
        pictures.push_back(RecordPaint(*w));
    }
    const std::weak_ptr<const TDataFile> first = client.CurrentFile();

    const std::string path = dir.Write("second.txt", "u b c\n5 6 7\n8 9 10\n");
    TFollowedLoad second = LoadFollowedFile(path);
    ASSERT_EQ(second.Load.Status, TLoadStatus::Ok);
    plotix.Files().Install(path, std::move(second.Load.Store), std::move(second.State));
    ASSERT_EQ(client.ColumnCount(), 3);
    EXPECT_EQ(client.CurrentFile()->FileName(), path);
    EXPECT_NE(client.CurrentFile(), first.lock());
    ASSERT_FALSE(first.expired()) << "the windows keep the first file";
    for (std::size_t i = 0; i < firstWindows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Probe(*firstWindows[i]).File, first.lock());
        EXPECT_TRUE(RecordPaint(*firstWindows[i]) == pictures[i]);
    }

    // The Graphes commands open the columns of the active window's file; with two files open,
    // the window names its own.
    plotix.Command(CM_TIMEGRAPH);
    EXPECT_TRUE(script.Boxes.empty());
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_EQ(Probe(*graphs[2]).File, first.lock());
    EXPECT_EQ(graphs[2]->GetCaption(), QStringLiteral("a / t \u2014 first.txt"));

    // The first file goes with the last window showing it.
    for (TChildGraphWindow* w : graphs) {
        w->CloseWindow();
    }
    EXPECT_EQ(plotix.Graphs().size(), 0u);
    EXPECT_TRUE(first.expired());
}

}  // namespace
