// The recording device context, its replay and its Windows Metafile and SVG forms.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WmfReader.h"
#include "framework/MetaFile.h"
#include "framework/PainterDc.h"
#include "framework/Segments.h"
#include "framework/TextCodec.h"
#include "framework/Wmf.h"

namespace {

using Records = std::vector<TGdiRecord>;

constexpr int Width = 300;
constexpr int Height = 200;
const TColor Blue(0, 0, 255);
const std::vector<std::string> XLabels = {"0", "1", "2", "3", "4"};
const std::vector<std::string> YLabels = {"-1", "-0.5", "0", "0.5", "1"};

// A picture drawn as a graph window draws one: L-shaped axes with ticks and labels, the column
// names, a dashed curve of joined pairs and a few points.
void PaintGraphLike(TDC& dc, bool withRubberBand) {
    dc.SetWindowOrg({-54, -170});
    dc.MoveTo(200, 0);
    dc.LineTo(0, 0);
    dc.LineTo(0, -133);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (int i = 0; i < 5; ++i) {
        dc.TextOut(50 * i, 8, XLabels[i]);
        dc.MoveTo(50 * i, 6);
        dc.LineTo(50 * i, 0);
    }
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    for (int i = 0; i < 5; ++i) {
        dc.TextOut(-6, -33 * i - 8, YLabels[i]);
        dc.MoveTo(-6, -33 * i);
        dc.LineTo(0, -33 * i);
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(201, -8, "Temps");
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.TextOut(0, -141, "Temp\xE9rature");  // Windows-1252 bytes, as a data file may hold
    dc.SelectObject(TPen(Blue, 1, PS_DASHDOT));
    TPoint previous{0, -66};
    for (int i = 1; i <= 40; ++i) {
        const TPoint next{i * 5, -66 - int(std::lround(50 * std::sin(i / 5.0)))};
        dc.MoveTo(previous);
        dc.LineTo(next);
        previous = next;
    }
    dc.RestorePen();
    const TPoint peak[] = {{150, -10}, {160, -40}, {170, -10}, {180, -40}};
    dc.Polyline(peak);
    for (int i = 0; i < 10; ++i) {
        dc.SetPixel(20 * i, -100, TColor(255, 0, 0));
        dc.SetPixel(20 * i, -100, TColor(255, 0, 0));  // once more: nothing new
    }
    if (withRubberBand) {
        dc.SetROP2(R2_NOT);
        dc.MoveTo(30, -120);
        dc.LineTo(30, -20);
        dc.LineTo(150, -20);
        dc.LineTo(150, -120);
        dc.LineTo(30, -120);
        dc.SetROP2(R2_COPYPEN);
    }
}

TMetaFileDC RecordGraphLike(bool withRubberBand) {
    TMetaFileDC dc(TRect{0, 0, Width, Height});
    PaintGraphLike(dc, withRubberBand);
    return dc;
}

QImage DrawnDirectly(const std::function<void(TDC&)>& paint) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterDC dc(painter, TRect{0, 0, Width, Height});
    paint(dc);
    return image;
}

QImage Played(std::span<const TGdiRecord> records) {
    return DrawnDirectly([&](TDC& dc) { PlayRecords(records, dc); });
}

// The records with their texts as the WMF holds them, read back as UTF-8.
Records WithTextsAsRead(Records records) {
    for (TGdiRecord& record : records) {
        if (auto* text = std::get_if<Gdi::TextOut>(&record)) {
            text->Text =
                DecodeWindows1252(EncodeWindows1252(DecodeText(text->Text))).toUtf8().toStdString();
        }
    }
    return records;
}

// The lines the records draw, counted as the points they go to.
std::size_t LinePoints(const Records& records) {
    std::size_t points = 0;
    for (const TGdiRecord& r : records) {
        if (const auto* line = std::get_if<Gdi::Polyline>(&r)) {
            points += line->Points.size() - 1;
        } else {
            points += std::holds_alternative<Gdi::LineTo>(r);
        }
    }
    return points;
}

TWmfFile Read(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    const std::optional<TWmfFile> file = ReadWmf(bytes, error);
    EXPECT_TRUE(file) << error;
    return file.value_or(TWmfFile{});
}

TEST(MetaFileDc, RecordsEachCallCompactly) {
    TMetaFileDC dc(TRect{0, 0, Width, Height});
    dc.RestorePen();  // already the default: nothing to record
    EXPECT_EQ(dc.GetClipBox(), (TRect{0, 0, Width, Height}));
    dc.SetWindowOrg({-54, -170});
    EXPECT_EQ(dc.GetWindowOrg(), (TPoint{-54, -170}));
    EXPECT_EQ(dc.GetClipBox(), (TRect{-54, -170, Width - 54, Height - 170}));
    EXPECT_EQ(dc.SetTextAlign(TA_RIGHT), uint(TA_LEFT | TA_TOP));
    EXPECT_EQ(dc.SetTextAlign(TA_CENTER | TA_BOTTOM), uint(TA_RIGHT));
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    dc.TextOut(5, 6, "ab");
    // Pixels of one colour in one record, each once, inside the client area or not.
    for (const TPoint p : {TPoint{7, 8}, {9, 8}, {7, 8}, {-60, 0}, {-60, 0}, {9, 8}}) {
        dc.SetPixel(p.x, p.y, TColor(255, 0, 0));
    }
    dc.SetPixel(7, 8, Blue);
    dc.SetPixel(7, 8, TColor(255, 0, 0));  // a new record: set again over the blue
    dc.SelectObject(TPen(Blue));
    // A connected line in one record, however it is drawn; a jump starts another.
    const TPoint first[] = {{10, 10}, {20, 10}, {20, 30}};
    const TPoint second[] = {{25, 30}, {25, 40}};
    const TPoint apart[] = {{0, 0}, {5, 5}};
    dc.Polyline(first);
    dc.LineTo(25, 30);
    dc.Polyline(second);
    dc.Polyline(apart);
    dc.LineTo(6, 5);
    dc.TextOut(0, 0, "c");
    dc.LineTo(7, 5);  // after a polyline, from a position recorded first
    dc.SelectObject(TPen(TColor(255, 0, 0), 1, PS_DASH));
    dc.SelectObject(TPen(TColor(0, 255, 0), 3, PS_DOT));
    dc.RestorePen();
    dc.RestorePen();
    EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
    EXPECT_EQ(dc.SetROP2(5), 0);
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_NOT);

    const Records expected = {
        Gdi::SetWindowOrg{{-54, -170}},
        Gdi::SetTextAlign{TA_RIGHT},
        Gdi::SetTextAlign{TA_CENTER | TA_BOTTOM},
        Gdi::MoveTo{{1, 2}},
        Gdi::LineTo{{3, 4}},
        Gdi::TextOut{{5, 6}, "ab"},
        Gdi::SetPixels{TColor(255, 0, 0), {{7, 8}, {9, 8}, {-60, 0}}},
        Gdi::SetPixels{Blue, {{7, 8}}},
        Gdi::SetPixels{TColor(255, 0, 0), {{7, 8}}},
        Gdi::SelectPen{TLogPen{PS_SOLID, 1, Blue}},
        Gdi::Polyline{{{10, 10}, {20, 10}, {20, 30}, {25, 30}, {25, 40}}},
        Gdi::Polyline{{{0, 0}, {5, 5}, {6, 5}}},
        Gdi::TextOut{{0, 0}, "c"},
        Gdi::MoveTo{{6, 5}},
        Gdi::LineTo{{7, 5}},
        Gdi::SelectPen{TLogPen{PS_DASH, 1, TColor(255, 0, 0)}},
        Gdi::SelectPen{TLogPen{PS_DOT, 3, TColor(0, 255, 0)}},
        Gdi::SelectPen{TLogPen{}},  // back to the default pen
        Gdi::SetROP2{R2_NOT},
        Gdi::SetROP2{R2_COPYPEN},
    };
    EXPECT_EQ(dc.Records(), expected);
}

TEST(MetaFileDc, ReplayedPictureEqualsTheDirectDrawing) {
    for (const bool rubberBand : {false, true}) {
        const TMetaFileDC recorded = RecordGraphLike(rubberBand);
        const QImage direct = DrawnDirectly([&](TDC& dc) { PaintGraphLike(dc, rubberBand); });
        EXPECT_EQ(RenderRecordsToImage(recorded, QSize(Width, Height)), direct) << rubberBand;
        EXPECT_TRUE(direct.pixelColor(54 + 100, 170) == Qt::black);  // the x axis
    }
    EXPECT_EQ(RenderRecordsToImage(RecordGraphLike(false), QSize()).size(), QSize(1, 1));
}

// A dense curve keeps a few lines per column in the recording, and the picture stays the same.
TEST(MetaFileDc, DenseCurvesAreJoinedWithoutChangingThePicture) {
    std::vector<TPoint> curve{{10, 100}};
    for (int i = 0; i < 3000; ++i) {
        curve.push_back({10 + i / 100, 20 + (i * 37) % 160});
    }
    for (int style : {PS_SOLID, PS_DASH}) {
        TMetaFileDC dc(TRect{0, 0, Width, Height});
        dc.SelectObject(TPen(TColor(255, 0, 0), 1, style));
        {
            TCurvePolyline line(dc, dc.CanJoinLines());
            for (const TPoint& p : curve) {
                line.Next(p);
            }
            line.End();
        }
        dc.LineTo(250, 180);
        QImage replayed(Width, Height, QImage::Format_RGB32), direct = replayed;
        for (QImage* image : {&replayed, &direct}) {
            image->fill(Qt::white);
            QPainter painter(image);
            TPainterDC target(painter, TRect{0, 0, Width, Height});
            if (image == &replayed) {
                dc.PlayOn(target);
            } else {
                target.SelectObject(TPen(TColor(255, 0, 0), 1, style));
                target.MoveTo(curve[0]);
                for (const TPoint& p : curve) {
                    target.LineTo(p);
                }
                target.LineTo(250, 180);
            }
        }
        EXPECT_EQ(replayed, direct) << "style " << style;
        EXPECT_EQ(LinePoints(dc.Records()) < 4 * 31 + 2, style == PS_SOLID) << "style " << style;
    }
}

// The writer gives each pen a slot of the object table, the lowest free one, while the pen it
// replaces is still selected; a file whose pens are read back by slot draws as the recording.
TEST(Wmf, PensTakeAlternateSlotsAndReadBackByValue) {
    const Records pens = {
        Gdi::SelectPen{TLogPen{PS_DOT, 1, TColor(255, 0, 0)}},
        Gdi::MoveTo{{10, 10}},
        Gdi::LineTo{{100, 10}},
        Gdi::SelectPen{TLogPen{PS_DASH, 1, TColor(0, 255, 0)}},
        Gdi::LineTo{{100, 60}},
        Gdi::SelectPen{TLogPen{PS_SOLID, 1, Blue}},
        Gdi::LineTo{{10, 60}},
    };
    const std::vector<std::uint8_t> bytes = WriteWmf(pens);
    const TWmfFile file = Read(bytes);
    EXPECT_EQ(file.NumberOfObjects, 2);
    EXPECT_EQ(file.Records, pens);
    EXPECT_EQ(Played(file.Records), DrawnDirectly([](TDC& dc) {
                  dc.SelectObject(TPen(TColor(255, 0, 0), 1, PS_DOT));
                  dc.MoveTo(10, 10);
                  dc.LineTo(100, 10);
                  dc.SelectObject(TPen(TColor(0, 255, 0), 1, PS_DASH));
                  dc.LineTo(100, 60);
                  dc.SelectObject(TPen(Blue));
                  dc.LineTo(10, 60);
              }));
    std::vector<std::uint16_t> selected, deleted;
    for (std::size_t at = 18; at + 6 <= bytes.size();) {
        const std::uint32_t words = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16;
        const std::uint16_t function = std::uint16_t(bytes[at + 4] | bytes[at + 5] << 8);
        const std::uint16_t parameter = std::uint16_t(bytes[at + 6] | bytes[at + 7] << 8);
        if (function == Wmf::META_SELECTOBJECT) {
            selected.push_back(parameter);
        } else if (function == Wmf::META_DELETEOBJECT) {
            deleted.push_back(parameter);
        }
        at += words * 2;
    }
    EXPECT_EQ(selected, (std::vector<std::uint16_t>{0, 1, 0}));
    EXPECT_EQ(deleted, (std::vector<std::uint16_t>{0, 1}));
    EXPECT_EQ(WriteWmf(Records{}).at(10), 0) << "no pen, no object";
}

TEST(Wmf, RoundTripGivesBackTheRecords) {
    const TMetaFileDC recorded = RecordGraphLike(true);
    const std::vector<std::uint8_t> bytes = WriteWmf(recorded.Records());
    const TWmfFile file = Read(bytes);
    EXPECT_EQ(file.Type, Wmf::MEMORYMETAFILE);
    EXPECT_EQ(file.NumberOfObjects, 2);  // the curve's pen and the default put back
    EXPECT_FALSE(file.MapMode);
    EXPECT_FALSE(file.WindowExtent);
    EXPECT_EQ(file.Records, WithTextsAsRead(recorded.Records()));
    // The longest record: the text "Température", 11 bytes padded to 12.
    EXPECT_EQ(file.MaxRecord, 3u + 1 + 6 + 2);

    const TWmfFile framed = Read(WriteWmf(recorded.Records(), TSize{Width, Height}));
    EXPECT_EQ(framed.MapMode, MM_ANISOTROPIC);
    ASSERT_TRUE(framed.WindowExtent);
    EXPECT_EQ(*framed.WindowExtent, (TSize{Width, Height}));
    EXPECT_EQ(framed.Records, file.Records);
    EXPECT_FALSE(framed.Placeable);

    // The file form: the same metafile behind a placeable header framing the client area from
    // the window origin on.
    const std::vector<std::uint8_t> placeable =
        WritePlaceableWmf(recorded.Records(), TSize{Width, Height});
    const TWmfFile placed = Read(placeable);
    ASSERT_TRUE(placed.Placeable);
    EXPECT_EQ(placed.Placeable->Bounds, (TRect{-54, -170, Width - 54, Height - 170}));
    EXPECT_EQ(placed.Placeable->Inch, 96);
    EXPECT_EQ(std::vector<std::uint8_t>(placeable.begin() + 22, placeable.end()),
              WriteWmf(recorded.Records(), TSize{Width, Height}));
}

TEST(Wmf, BytesFollowTheFormat) {
    const Records records = {
        Gdi::SetWindowOrg{{-2, 3}},
        Gdi::MoveTo{{1, 2}},
        Gdi::LineTo{{-3, 4}},
        Gdi::SetPixels{TColor(1, 2, 3), {{5, 6}}},
        Gdi::SelectPen{TLogPen{PS_DOT, 1, TColor(0x11, 0x22, 0x33)}},
        Gdi::TextOut{{7, 8}, "abc"},
        Gdi::SetTextAlign{TA_CENTER | TA_BOTTOM},
        Gdi::SetROP2{R2_NOT},
        Gdi::Polyline{{{1, 2}, {-3, 4}, {5, -6}}},
        Gdi::SelectPen{TLogPen{}},
    };
    const std::vector<std::uint8_t> expected = {
        0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x5A, 0x00, 0x00, 0x00,  // type, header, version, size
        0x02, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00,  // objects, largest record, members
        0x05, 0x00, 0x00, 0x00, 0x0B, 0x02, 0x03, 0x00, 0xFE, 0xFF,  // SETWINDOWORG y, x
        0x05, 0x00, 0x00, 0x00, 0x14, 0x02, 0x02, 0x00, 0x01, 0x00,  // MOVETO
        0x05, 0x00, 0x00, 0x00, 0x13, 0x02, 0x04, 0x00, 0xFD, 0xFF,  // LINETO
        0x07, 0x00, 0x00, 0x00, 0x1F, 0x04, 0x01, 0x02, 0x03, 0x00, 0x06, 0x00, 0x05, 0x00,
        0x08, 0x00, 0x00, 0x00, 0xFA, 0x02, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00,  // style, width
        0x11, 0x22, 0x33, 0x00,                                                  // colour
        0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x00, 0x00,                          // SELECTOBJECT
        0x08, 0x00, 0x00, 0x00, 0x21, 0x05, 0x03, 0x00, 'a',  'b',  'c',  0x00,  // TEXTOUT
        0x08, 0x00, 0x07, 0x00,                                                  // y, x
        0x05, 0x00, 0x00, 0x00, 0x2E, 0x01, 0x0E, 0x00, 0x00, 0x00,              // SETTEXTALIGN
        0x05, 0x00, 0x00, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00, 0x00,              // SETROP2
        0x0A, 0x00, 0x00, 0x00, 0x25, 0x03, 0x03, 0x00,                          // POLYLINE
        0x01, 0x00, 0x02, 0x00, 0xFD, 0xFF, 0x04, 0x00, 0x05, 0x00, 0xFA, 0xFF,  // x, y
        0x08, 0x00, 0x00, 0x00, 0xFA, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // default pen
        0x00, 0x00, 0x00, 0x00,                                                  //
        0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x01, 0x00,                          // SELECTOBJECT
        0x04, 0x00, 0x00, 0x00, 0xF0, 0x01, 0x00, 0x00,                          // DELETEOBJECT
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00,                                      // EOF
    };
    EXPECT_EQ(WriteWmf(records), expected);

    // The placeable header: key, HWmf, the bounding box from the origin, units per inch,
    // Reserved, and the XOR of the ten words before the checksum.
    const std::vector<std::uint8_t> header = {
        0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0xFE, 0xFF, 0x03, 0x00,  // key, HWmf, left, top
        0x2A, 0x01, 0xCB, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00,  // right, bottom, inch
        0x6D, 0xA9,                                                  // checksum
    };
    const std::vector<std::uint8_t> file = WritePlaceableWmf(records, TSize{300, 200});
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 22), header);
}

// A line longer than a record holds goes in several, each starting where the last ended, and
// reads back as one.
TEST(Wmf, LongLinesAreSplitAtTheFormatsCount) {
    std::vector<TPoint> points;
    for (int i = 0; i < 70000; ++i) {
        points.push_back({i % 300, i % 2});
    }
    const Records records = {Gdi::Polyline{points}};
    const TWmfFile file = Read(WriteWmf(records));
    EXPECT_EQ(file.Records, records);
    EXPECT_EQ(file.MaxRecord, 3u + 1 + 2 * Wmf::MaxPolylinePoints);
    // Three records: 32767 + 32767 + 4468 points, two of them shared.
    EXPECT_EQ(WriteWmf(records).size(), 18 + 3 * 8 + (70000 + 2) * 4 + 6);
}

TEST(Wmf, TextsAreWrittenInWindows1252) {
    struct TCase {
        std::string Text;
        std::vector<std::uint8_t> Written;  // StringLength then the padded string
    };
    const std::vector<TCase> cases = {
        {"\xC3\xA9\xE2\x82\xAC", {0x02, 0x00, 0xE9, 0x80}},  // UTF-8
        {"\xE9", {0x01, 0x00, 0xE9, 0x00}},                  // Windows-1252, padded
        {"\xE6\x97\xA5", {0x01, 0x00, '?', 0x00}},           // beyond the code page
        {"", {0x00, 0x00}},
    };
    for (const TCase& c : cases) {
        const std::vector<std::uint8_t> bytes = WriteWmf(Records{Gdi::TextOut{{0, 0}, c.Text}});
        const std::vector<std::uint8_t> string(bytes.begin() + 18 + 6,
                                               bytes.begin() + 18 + 6 + c.Written.size());
        EXPECT_EQ(string, c.Written) << c.Text;
        Read(bytes);
    }
    // A text longer than the format's signed 16-bit length is cut to 32767 bytes.
    const TWmfFile file = Read(WriteWmf(Records{Gdi::TextOut{{0, 0}, std::string(40000, 'x')}}));
    ASSERT_EQ(file.Records.size(), 1u);
    EXPECT_EQ(std::get<Gdi::TextOut>(file.Records[0]).Text, std::string(32767, 'x'));
}

TEST(Wmf, CoordinatesBeyond16BitsKeepThePicture) {
    // A zoomed view over large values: the window origin is far, the picture near it.
    const auto paint = [](TDC& dc) {
        dc.SetWindowOrg({100000, -70000});
        dc.MoveTo(100010, -69990);
        dc.LineTo(100250, -69830);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.TextOut(100020, -69900, "label");
        dc.SetPixel(100100, -69950, TColor(255, 0, 0));
        const TPoint line[] = {{100030, -69980}, {100200, -69900}, {100030, -69850}};
        dc.Polyline(line);
    };
    TMetaFileDC recorded(TRect{0, 0, Width, Height});
    paint(recorded);
    const TWmfFile file = Read(WriteWmf(recorded.Records()));
    EXPECT_EQ(file.Records[0], TGdiRecord(Gdi::SetWindowOrg{{0, 0}}));
    EXPECT_EQ(file.Records[1], TGdiRecord(Gdi::MoveTo{{10, 10}}));
    EXPECT_EQ(Played(file.Records), DrawnDirectly(paint));
    // The placeable header frames the picture where it is written.
    const TWmfFile placed = Read(WritePlaceableWmf(recorded.Records(), TSize{Width, Height}));
    ASSERT_TRUE(placed.Placeable);
    EXPECT_EQ(placed.Placeable->Bounds, (TRect{0, 0, Width, Height}));

    // Beyond even that, coordinates saturate.
    const TWmfFile far = Read(WriteWmf(Records{Gdi::MoveTo{{INT_MAX, INT_MIN}}}));
    EXPECT_EQ(far.Records[0], TGdiRecord(Gdi::MoveTo{{32767, -32768}}));
}

TEST(Wmf, ReaderRefusesMalformedFiles) {
    const std::vector<std::uint8_t> good = WriteWmf(RecordGraphLike(false).Records());
    std::string error;
    ASSERT_TRUE(ReadWmf(good, error)) << error;
    const auto setSize = [](std::vector<std::uint8_t>& b) {
        const std::size_t words = b.size() / 2;
        for (int i = 0; i < 4; ++i) {
            b[6 + i] = std::uint8_t(((i < 2 ? words : words >> 16) >> (8 * (i % 2))) & 0xFF);
        }
    };
    struct TCase {
        const char* What;
        std::function<void(std::vector<std::uint8_t>&)> Corrupt;
    };
    const std::vector<TCase> cases = {
        {"truncated", [](auto& b) { b.resize(b.size() - 2); }},
        {"header size", [](auto& b) { b[2] = 8; }},
        {"file size", [](auto& b) { b[6] += 1; }},
        {"record size too small", [](auto& b) { b[18] = 2; }},
        {"record size beyond the file", [](auto& b) { b[20] = 0x10; }},
        {"unknown record", [](auto& b) { b[22] = 0x99; }},
        {"largest record", [](auto& b) { b[12] += 1; }},
        {"object index", [](auto& b) { b[10] = 0; }},
        {"data after the end",
         [&](auto& b) {
             b.insert(b.end(), {0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
             setSize(b);
         }},
        {"no end",
         [&](auto& b) {
             b.resize(b.size() - 6);
             setSize(b);
         }},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.Corrupt(bytes);
        EXPECT_FALSE(ReadWmf(bytes, error)) << c.What;
    }
    const std::vector<std::uint8_t> placeable =
        WritePlaceableWmf(RecordGraphLike(false).Records(), TSize{Width, Height});
    ASSERT_TRUE(ReadWmf(placeable, error)) << error;
    for (const std::size_t at : {4u, 6u, 16u, 20u}) {  // HWmf, a bound, Reserved, the checksum
        std::vector<std::uint8_t> bytes = placeable;
        bytes[at] ^= 1;
        EXPECT_FALSE(ReadWmf(bytes, error)) << "placeable header byte " << at;
    }
}

struct TSvgLine {
    double X1, Y1, X2, Y2;
    QString Style;
};

struct TSvgContent {
    std::vector<TSvgLine> Lines;
    std::vector<QString> Texts;
    int Paths = 0;
    std::vector<int> PolylinePoints;  // the points of each polyline
};

TSvgContent ParseSvg(const QString& svg) {
    TSvgContent content;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto attribute = [&](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("line")) {
            content.Lines.push_back({attribute("x1"), attribute("y1"), attribute("x2"),
                                     attribute("y2"),
                                     xml.attributes().value(QLatin1String("style")).toString()});
        } else if (xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polyline")) {
            ++content.Paths;
            if (xml.name() == QLatin1String("polyline")) {
                const QString points = xml.attributes().value(QLatin1String("points")).toString();
                content.PolylinePoints.push_back(
                    int(points.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()));
            }
        } else if (xml.name() == QLatin1String("text")) {
            content.Texts.push_back(
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return content;
}

TEST(Wmf, LibwmfShowsTheLinesAndTexts) {
    const QString wmf2svg = QStandardPaths::findExecutable("wmf2svg");
    if (wmf2svg.isEmpty()) {
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    }
    const TMetaFileDC recorded = RecordGraphLike(false);
    const std::vector<std::uint8_t> bytes = WriteWmf(recorded.Records());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile wmf(dir.filePath("picture.wmf"));
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    wmf.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    wmf.close();
    QProcess process;
    process.start(wmf2svg, {"-o", dir.filePath("picture.svg"), wmf.fileName()});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile svgFile(dir.filePath("picture.svg"));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svg = svgFile.readAll();
    // libwmf copies the texts' bytes as they are, Windows-1252 here.
    const TSvgContent content = ParseSvg(DecodeText(std::string_view(svg.data(), svg.size())));

    std::size_t lineTos = 0;
    for (const TGdiRecord& r : recorded.Records()) {
        lineTos += std::holds_alternative<Gdi::LineTo>(r);
    }
    ASSERT_EQ(content.Lines.size(), lineTos);
    // The polyline in the default pen, whole.
    EXPECT_EQ(content.PolylinePoints, std::vector<int>{4});
    // Its scale is its own: check the shape, the axes 200 by 133 units from one corner.
    const TSvgLine& xAxis = content.Lines[0];
    const TSvgLine& yAxis = content.Lines[1];
    EXPECT_DOUBLE_EQ(xAxis.Y1, xAxis.Y2);
    EXPECT_DOUBLE_EQ(yAxis.X1, yAxis.X2);
    EXPECT_DOUBLE_EQ(xAxis.X2, yAxis.X1);
    EXPECT_DOUBLE_EQ(xAxis.Y2, yAxis.Y1);
    EXPECT_NEAR((xAxis.X1 - xAxis.X2) / (yAxis.Y1 - yAxis.Y2), 200.0 / 133.0, 0.01);
    const TSvgLine& curve = content.Lines[12];
    EXPECT_TRUE(curve.Style.contains("stroke:blue")) << curve.Style.toStdString();
    EXPECT_FALSE(curve.Style.contains("stroke-dasharray:none")) << curve.Style.toStdString();

    std::vector<QString> expectedTexts;
    for (const std::string& label : XLabels) {
        expectedTexts.push_back(QString::fromStdString(label));
    }
    for (const std::string& label : YLabels) {
        expectedTexts.push_back(QString::fromStdString(label));
    }
    expectedTexts.push_back("Temps");
    expectedTexts.push_back(QString::fromUtf8("Temp\xC3\xA9rature"));
    EXPECT_EQ(content.Texts, expectedTexts);
}

TEST(MetaFileDc, SvgRenderingHoldsThePicture) {
    const QByteArray svg = RenderRecordsToSvg(RecordGraphLike(false), QSize(Width, Height));
    QXmlStreamReader xml(svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("svg"));
    EXPECT_EQ(xml.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 300 200"));
    const TSvgContent content = ParseSvg(QString::fromUtf8(svg));
    EXPECT_GT(content.Paths + int(content.Lines.size()), 0);
    for (const char* text : {"0", "-0.5", "Temps"}) {
        EXPECT_TRUE(std::find(content.Texts.begin(), content.Texts.end(), text) !=
                    content.Texts.end())
            << text;
    }
    EXPECT_TRUE(std::find(content.Texts.begin(), content.Texts.end(),
                          QString::fromUtf8("Temp\xC3\xA9rature")) != content.Texts.end());

    // Rendered back, the axes are where the window draws them.
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    for (const QPoint p : {QPoint(54 + 100, 170), QPoint(54, 170 - 66)}) {
        EXPECT_LT(qGray(image.pixel(p)), 128) << p.x() << "," << p.y();
    }
    EXPECT_EQ(qGray(image.pixel(54 + 125, 174)), 255);
}

}  // namespace
