// A window over columns read through the column cache paints what it paints over the same file
// read into memory: pixels and recording, full view and zoomed, written and mapped.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "data/Loader.h"
#include "framework/MetaFile.h"

namespace {

using Lines = std::vector<std::string>;

struct TPainted {
    QImage Full;
    Lines FullRecording;
    QImage Zoomed;
    Lines ZoomedRecording;
};

TPainted Paint(TTestClient& client, std::shared_ptr<const TDataFile> file) {
    auto* w = new TChildGraphWindow(*client, std::move(file), 0, 1, false);
    w->Create();
    TTestClient::SetClientSize(*w, 640, 400);
    const auto screen = [&] {
        w->Invalidate(true);
        w->UpdateWindow();
        return w->GetWindowImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto record = [&] {
        TMetaFileDC dc(w->GetClientRect());
        TRect rect;
        w->Paint(dc, true, rect);
        return Script(dc.Records());
    };
    TPainted painted;
    painted.Full = screen();
    painted.FullRecording = record();
    // A zoom whose edges cut the noise.
    w->EvLButtonDown(0, {200, 120});
    w->EvMouseMove(0, {260, 300});
    w->EvLButtonUp(0, {260, 300});
    painted.Zoomed = screen();
    painted.ZoomedRecording = record();
    w->CloseWindow();
    return painted;
}

std::string Noise(std::size_t rows) {
    std::string text = "t signal\n";
    std::uint64_t state = 3;
    for (std::size_t i = 0; i < rows; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        text += std::to_string(i) + " " + std::to_string(int(state >> 52) - 2048) + "\n";
    }
    return text;
}

TEST(CachedPaint, ColumnsFromTheCachePaintAsThoseReadIntoMemory) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("noise.txt").toStdString();
    std::ofstream(path, std::ios::binary) << Noise(300'000);
    TLoadOptions options;
    options.Cache = TCacheSettings{folder.filePath("cache").toStdString(), 0, std::nullopt};

    TGraphFixture f;
    TLoadResult read = LoadColumnFileSequential(path);
    ASSERT_EQ(read.Status, TLoadStatus::Ok);
    const TPainted expected =
        Paint(f.Client, std::make_shared<const TDataFile>(path, std::move(read.Store)));
    for (const TCacheUse use : {TCacheUse::Written, TCacheUse::Mapped}) {
        SCOPED_TRACE(use == TCacheUse::Written ? "written" : "mapped");
        TLoadResult cached = LoadColumnFile(path, options);
        ASSERT_EQ(cached.Cache, use);
        ASSERT_TRUE(cached.Store.Columns[1].IsMapped());
        const TPainted painted =
            Paint(f.Client, std::make_shared<const TDataFile>(path, std::move(cached.Store)));
        EXPECT_EQ(painted.Full, expected.Full);
        EXPECT_EQ(painted.FullRecording, expected.FullRecording);
        EXPECT_EQ(painted.Zoomed, expected.Zoomed);
        EXPECT_EQ(painted.ZoomedRecording, expected.ZoomedRecording);
        EXPECT_NE(painted.Zoomed, painted.Full) << "the zoom changed the view";
    }
}

}  // namespace
