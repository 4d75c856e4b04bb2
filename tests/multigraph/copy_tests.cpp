// Copy of the multi-curve windows: each copies its own picture, the one its Paint draws, with
// every curve in its own pen; the replay window copies the sample it shows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "MultiTestSupport.h"
#include "ScopedModalHook.h"
#include "TestFiles.h"
#include "WmfReader.h"
#include "framework/Clipboard.h"
#include "framework/CommandIds.h"
#include "framework/Modal.h"
#include "multigraph/MultiStepGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// Copies the window's picture; what the file holds, which the clipboard holds too, without the
// file's placeable header.
std::vector<TGdiRecord> Copy(TWindow& w) {
    EXPECT_TRUE(w.Dispatch(TEventKey::Command(CM_EDITCOPY)));
    QFile file("z$$$$$.WMF");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(clip && clip->data(TClipboard::WmfMime) == data.mid(22));
    const std::vector<std::uint8_t> bytes(data.begin(), data.end());
    std::string error;
    const std::optional<TWmfFile> wmf = ReadWmf(bytes, error);
    EXPECT_TRUE(wmf) << error;
    return wmf ? wmf->Records : std::vector<TGdiRecord>{};
}

struct MultiCopy : ::testing::Test {
    TScratchDir Dir;
    TMultiFixture F;
};

TEST_F(MultiCopy, TheCopyHoldsEveryCurveWithItsPen) {
    F.Add("t", Column({0, 1, 2, 3}));
    const int a = F.Add("a", Column({1, 3, 2, 4}));
    const int b = F.Add("b", Column({-1, 0, 1, 0}));
    const int c = F.Add("c", Column({2, 2, 3, 1}));

    TChildMultiGraphWindow& multi = F.OpenMulti({a, b, c});
    // A pen changed in the properties dialog is the one copied.
    const TPen edited(TColor(10, 20, 30), 2, PS_DASH);
    Probe(multi).Pens[1] = edited;

    const std::vector<TGdiRecord> copied = Copy(multi);
    EXPECT_TRUE(copied == RecordPaint(multi));
    const std::vector<TDrawnCurve> curves = DrawnCurves(copied);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].Pen, (TPen(CurvePalette[0]).GetObject()));
    EXPECT_EQ(curves[1].Pen, edited.GetObject());
    EXPECT_EQ(curves[2].Pen, (TPen(CurvePalette[2]).GetObject()));
    EXPECT_EQ(curves[0].Segments, Polyline(multi, F[0], F[a]));
    EXPECT_EQ(curves[1].Segments, Polyline(multi, F[0], F[b]));
    EXPECT_EQ(curves[2].Segments, Polyline(multi, F[0], F[c]));
    EXPECT_EQ(DrawnTexts(copied).back(), "a, b, c");

    TChildMultiPhaseGraphWindow& phase = F.OpenPhase({{a, b}, {c, a}});
    const std::vector<TGdiRecord> phaseCopy = Copy(phase);
    EXPECT_TRUE(phaseCopy == RecordPaint(phase));
    const std::vector<TDrawnCurve> pairs = DrawnCurves(phaseCopy);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].Pen, (TPen(CurvePalette[0]).GetObject()));
    EXPECT_EQ(pairs[1].Pen, (TPen(CurvePalette[1]).GetObject()));
    EXPECT_EQ(pairs[0].Segments, Polyline(phase, F[a], F[b]));
    EXPECT_EQ(pairs[1].Segments, Polyline(phase, F[c], F[a]));
}

// Exported, a multi-curve window writes its own picture: the metafile that its copy writes.
TEST_F(MultiCopy, TheExportIsTheWindowsOwnPicture) {
    F.Add("t", Column({0, 1, 2, 3}));
    const int a = F.Add("a", Column({1, 3, 2, 4}));
    const int b = F.Add("b", Column({-1, 0, 1, 0}));
    TChildMultiGraphWindow& multi = F.OpenMulti({a, b});
    Probe(multi).Pens[0] = TPen(TColor(10, 20, 30), 2, PS_DASH);
    {
        TScopedModalHook hook([&](QDialog& d) {
            if (auto* dialog = qobject_cast<QFileDialog*>(&d)) {
                dialog->selectFile(QDir::current().filePath("multi.wmf"));
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        EXPECT_TRUE(multi.Dispatch(TEventKey::Command(CM_FILEEXPORT)));
    }
    QFile exported("multi.wmf");
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const std::vector<TGdiRecord> copied = Copy(multi);
    QFile file("z$$$$$.WMF");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), file.readAll());
    EXPECT_EQ(DrawnCurves(copied).size(), 2u);
}

TEST_F(MultiCopy, TheReplayCopyHoldsTheVectorsAndTheTimeOfTheSampleShown) {
    const int t = F.Add("t", Column({0, 0.25, 0.5}));
    const int x1 = F.Add("x1", Column({1, 2, 3}));
    const int y1 = F.Add("y1", Column({1, -1, 2}));
    const int x2 = F.Add("x2", Column({-2, -1, 0}));
    const int y2 = F.Add("y2", Column({3, 2, 1}));
    auto& step = TMultiFixture::Created(
        *new TChildMultiStepGraphWindow(*F.Client, F.File(), static_cast<std::size_t>(t),
                                        TMultiFixture::Indices({x1, x2}),
                                        TMultiFixture::Indices({y1, y2})),
        300, 200);
    Probe(step).Step = 1;

    const std::vector<TGdiRecord> copied = Copy(step);
    EXPECT_TRUE(copied == RecordPaint(step));
    const std::vector<TDrawnCurve> vectors = DrawnCurves(copied);
    ASSERT_EQ(vectors.size(), 2u);
    EXPECT_EQ(vectors[0].Pen, (TPen(CurvePalette[0]).GetObject()));
    EXPECT_EQ(vectors[1].Pen, (TPen(CurvePalette[1]).GetObject()));
    using TSegments = std::vector<std::pair<TPoint, TPoint>>;
    EXPECT_EQ(vectors[0].Segments, (TSegments{{TPoint{0, 0}, At(step, 2, -1)}}));
    EXPECT_EQ(vectors[1].Segments, (TSegments{{TPoint{0, 0}, At(step, -1, 2)}}));
    EXPECT_EQ(DrawnTexts(copied).back(), "t(s) : 0.25");
}

}  // namespace
