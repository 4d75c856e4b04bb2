// The QPainter device context, pixel by pixel on QImages, and the text codec.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "framework/PainterDc.h"
#include "framework/Segments.h"
#include "framework/TextBytes.h"
#include "framework/TextCodec.h"

namespace {

using i64 = std::int64_t;

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

struct TPixel {
    int x;
    int y;
    friend auto operator<=>(const TPixel&, const TPixel&) = default;
};
using TPixels = std::set<TPixel>;

QImage WhiteImage(int width = 64, int height = 64) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Draws through a device context over the image, clipped to the whole image unless told.
void Draw(QImage& image, const std::function<void(TDC&)>& draw,
          std::optional<TRect> clip = std::nullopt) {
    QPainter painter(&image);
    TPainterDC dc(painter, clip.value_or(TRect{0, 0, image.width(), image.height()}));
    draw(dc);
}

TPixels PixelsOf(const QImage& image, QRgb colour) {
    TPixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

TPixels NonWhite(const QImage& image) {
    TPixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != White) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

i64 FloorDiv(__int128 a, __int128 b) {
    __int128 q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) {
        --q;
    }
    return i64(q);
}

// GDI's rule for the line from a to b in device pixels, as seen on a width x height image:
// exactly one pixel per step of the major axis from a (included) to b (left out), the one
// nearest to the ideal line (either at a tie), and nothing else.
void ExpectGdiLine(const TPixels& drawn, i64 ax, i64 ay, i64 bx, i64 by, int width, int height) {
    SCOPED_TRACE(testing::Message()
                 << "line (" << ax << "," << ay << ")-(" << bx << "," << by << ")");
    const i64 dx = bx - ax;
    const i64 dy = by - ay;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const i64 n = std::max(std::abs(dx), std::abs(dy));
    const int majorCount = xMajor ? width : height;
    std::size_t expectedCount = 0;
    for (int major = 0; major < majorCount; ++major) {
        std::vector<int> minors;
        for (const TPixel& p : drawn) {
            if ((xMajor ? p.x : p.y) == major) {
                minors.push_back(xMajor ? p.y : p.x);
            }
        }
        const i64 k =
            xMajor ? (dx > 0 ? major - ax : ax - major) : (dy > 0 ? major - ay : ay - major);
        if (k < 0 || k >= n) {
            EXPECT_TRUE(minors.empty()) << "pixel beyond the line at " << major;
            continue;
        }
        // Nearest minor offset: round(k * dMinor / n), both candidates at a tie.
        const i64 dMinor = xMajor ? dy : dx;
        const __int128 num = __int128(2) * k * dMinor + n;
        const i64 nearest = FloorDiv(num, __int128(2) * n);
        const bool tie = num % (__int128(2) * n) == 0;
        const i64 minor0 = xMajor ? ay : ax;
        const int minorCount = xMajor ? height : width;
        std::vector<i64> candidates = {minor0 + nearest};
        if (tie) {
            candidates.push_back(minor0 + nearest - 1);
        }
        int inside = 0;
        for (const i64 c : candidates) {
            inside += c >= 0 && c < minorCount;
        }
        // At a tie between a pixel inside the image and one outside, either may be lit.
        if (inside < int(candidates.size()) && minors.empty()) {
            continue;
        }
        ++expectedCount;
        ASSERT_EQ(minors.size(), 1u) << "at major " << major;
        EXPECT_TRUE(std::find(candidates.begin(), candidates.end(), minors[0]) != candidates.end())
            << "at major " << major << ": " << minors[0] << " instead of " << candidates[0];
    }
    EXPECT_EQ(drawn.size(), expectedCount);
}

TPixels LinePixels(int width, int height, TPoint origin, TPoint a, TPoint b) {
    QImage image = WhiteImage(width, height);
    Draw(image, [&](TDC& dc) {
        dc.SetWindowOrg(origin);
        dc.MoveTo(a);
        dc.LineTo(b);
    });
    return PixelsOf(image, Black);
}

TEST(PainterDcLine, FollowsTheGdiRuleInEveryDirection) {
    const std::vector<std::pair<TPoint, TPoint>> lines = {
        {{3, 10}, {40, 10}},  {{40, 12}, {3, 12}},  {{7, 2}, {7, 50}},   {{9, 50}, {9, 2}},
        {{2, 2}, {30, 30}},   {{30, 40}, {2, 12}},  {{5, 40}, {35, 10}}, {{35, 60}, {5, 30}},
        {{1, 20}, {60, 27}},  {{60, 30}, {1, 23}},  {{20, 1}, {26, 60}}, {{26, 62}, {20, 3}},
        {{10, 10}, {11, 10}}, {{10, 10}, {11, 11}}, {{10, 10}, {9, 12}},
    };
    for (const auto& [a, b] : lines) {
        ExpectGdiLine(LinePixels(64, 64, {}, a, b), a.x, a.y, b.x, b.y, 64, 64);
    }
}

TEST(PainterDcLine, RandomLinesFollowTheGdiRule) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-20, 84);
    for (int i = 0; i < 300; ++i) {
        const TPoint a{coordinate(random), coordinate(random)};
        const TPoint b{coordinate(random), coordinate(random)};
        if (a == b) {
            continue;
        }
        ExpectGdiLine(LinePixels(64, 64, {}, a, b), a.x, a.y, b.x, b.y, 64, 64);
    }
    // Long lines through the image, from far away on either side.
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::uniform_int_distribution<int> inside(0, 63);
    std::uniform_int_distribution<int> length(1, 1 << 30);
    for (int i = 0; i < 200; ++i) {
        const double t = angle(random);
        const TPoint p{inside(random), inside(random)};
        const int before = length(random);
        const int after = length(random);
        const TPoint a{p.x - int(std::lround(before * std::cos(t))),
                       p.y - int(std::lround(before * std::sin(t)))};
        const TPoint b{p.x + int(std::lround(after * std::cos(t))),
                       p.y + int(std::lround(after * std::sin(t)))};
        ExpectGdiLine(LinePixels(64, 64, {}, a, b), a.x, a.y, b.x, b.y, 64, 64);
    }
}

TEST(PainterDcLine, WindowOriginShiftsTheLine) {
    const TPixels pixels = LinePixels(64, 64, {100, -50}, {103, -40}, {140, -20});
    ExpectGdiLine(pixels, 3, 10, 40, 30, 64, 64);
}

TEST(PainterDcLine, PolylineCoversEachPixelOnce) {
    // Inverting shows a pixel drawn twice as white again.
    QImage image = WhiteImage();
    const std::vector<TPoint> vertices = {{5, 5}, {40, 5}, {40, 30}, {20, 50}, {5, 30}, {5, 5}};
    Draw(image, [&](TDC& dc) {
        dc.SetROP2(R2_NOT);
        dc.MoveTo(vertices[0]);
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            dc.LineTo(vertices[i]);
        }
    });
    const TPixels black = PixelsOf(image, Black);
    EXPECT_EQ(black.size(), NonWhite(image).size());
    std::size_t steps = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        steps += std::max(std::abs(vertices[i].x - vertices[i - 1].x),
                          std::abs(vertices[i].y - vertices[i - 1].y));
    }
    EXPECT_EQ(black.size(), steps);
    for (const TPoint& v : vertices) {
        EXPECT_TRUE(black.count({v.x, v.y})) << v.x << "," << v.y;
    }
}

TEST(PainterDcLine, MoveToSetsThePositionAndAnEmptyLineDrawsNothing) {
    QImage image = WhiteImage();
    Draw(image, [](TDC& dc) {
        dc.MoveTo(20, 20);
        dc.LineTo(20, 20);
        dc.MoveTo(5, 8);
        dc.LineTo(9, 8);
    });
    EXPECT_EQ(PixelsOf(image, Black), (TPixels{{5, 8}, {6, 8}, {7, 8}, {8, 8}}));
}

TEST(PainterDcLine, HugeCoordinatesDrawTheVisiblePartExactly) {
    constexpr int L = 1 << 29;
    struct TCase {
        TPoint Origin;
        TPoint A;
        TPoint B;
    };
    const std::vector<TCase> cases = {
        {{0, 0}, {-L, 5}, {L, 40}},
        {{0, 0}, {-L, -L + 3}, {L, L - 7}},
        {{0, 0}, {30, -L}, {31, L}},
        {{L, -L}, {-L, L + 17}, {L + 90, -L + 20}},
        {{-L, L}, {L, -L}, {-L + 12, L + 33}},
        {{INT_MAX - 100, INT_MIN + 100}, {INT_MIN, INT_MAX}, {INT_MAX - 40, INT_MIN + 103}},
    };
    for (const TCase& c : cases) {
        const i64 ax = i64(c.A.x) - c.Origin.x;
        const i64 ay = i64(c.A.y) - c.Origin.y;
        const i64 bx = i64(c.B.x) - c.Origin.x;
        const i64 by = i64(c.B.y) - c.Origin.y;
        const TPixels pixels = LinePixels(64, 64, c.Origin, c.A, c.B);
        EXPECT_FALSE(pixels.empty());
        ExpectGdiLine(pixels, ax, ay, bx, by, 64, 64);
    }
}

TEST(PainterDcLine, HugeDashedLineKeepsItsRhythm) {
    // Two thousand million pixels long: its pattern at the image is the one counted from its
    // start, computed without walking the line.
    constexpr int L = 1 << 30;
    QImage image = WhiteImage();
    Draw(image, [](TDC& dc) {
        dc.SelectObject(TPen(TColor(0, 0, 0), 1, PS_DOT));
        dc.MoveTo(-L, 9);
        dc.LineTo(L, 9);
    });
    for (int x = 0; x < 64; ++x) {
        const bool on = (i64(x) + L) % 6 < 3;
        EXPECT_EQ(image.pixel(x, 9) == Black, on) << x;
    }
}

// The pixels of row 10 from x = 0 to 59 drawn with a pen of that style, as on/off marks.
std::string RowPattern(const TPen& pen, QRgb colour = Black) {
    QImage image = WhiteImage();
    Draw(image, [&](TDC& dc) {
        dc.SelectObject(pen);
        dc.MoveTo(0, 10);
        dc.LineTo(60, 10);
    });
    std::string marks;
    for (int x = 0; x < 60; ++x) {
        marks += image.pixel(x, 10) == colour ? '#' : '.';
    }
    EXPECT_EQ(NonWhite(image).size(), std::size_t(std::count(marks.begin(), marks.end(), '#')));
    return marks;
}

std::string Repeat(const std::string& unit, std::size_t length) {
    std::string s;
    while (s.size() < length) {
        s += unit;
    }
    return s.substr(0, length);
}

// Chains of points with a few breaks: mostly vertical runs in one column, zero-length lines,
// steps to the next column.
std::vector<std::vector<TPoint>> RandomChains(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> dy(-30, 30), jump(0, 9);
    std::vector<std::vector<TPoint>> chains{{{5, 100}}};
    for (int i = 0; i < 4000; ++i) {
        const TPoint p = chains.back().back();
        const TPoint q{p.x + (jump(random) == 0 ? 1 : 0),
                       std::clamp(p.y + (jump(random) < 2 ? 0 : dy(random)), 0, 199)};
        if (jump(random) == 0 && jump(random) < 3) {
            chains.push_back({{q.x, q.y / 2}});
        }
        chains.back().push_back(q);
    }
    return chains;
}

void DrawChains(TDC& dc, const std::vector<std::vector<TPoint>>& chains, bool joined) {
    TCurvePolyline line(dc, dc.CanJoinLines());
    for (const auto& chain : chains) {
        if (joined) {
            line.Start(chain[0]);
            for (const TPoint& p : std::span(chain).subspan(1)) {
                line.Next(p);
            }
        } else {
            dc.MoveTo(chain[0]);
            for (const TPoint& p : std::span(chain).subspan(1)) {
                dc.LineTo(p);
            }
        }
    }
    line.End();
}

// A curve's joined polylines light the same pixels as its lines drawn one by one, whether the
// device context joins them (solid pens) or not (styled pens, inverting).
TEST(PainterDcLine, JoinedChainsLightWhatSingleLinesLight) {
    const auto chains = RandomChains(7);
    const struct {
        int Style;
        int Rop;
    } cases[] = {{PS_SOLID, R2_COPYPEN}, {PS_DOT, R2_COPYPEN}, {PS_SOLID, R2_NOT}};
    for (const auto& c : cases) {
        QImage joined = WhiteImage(600, 200), single = WhiteImage(600, 200);
        for (QImage* image : {&joined, &single}) {
            QPainter painter(image);
            TPainterDC dc(painter, TRect{0, 0, 600, 200});
            dc.SetWindowOrg({-3, 0});
            dc.SelectObject(TPen(TColor(0, 0, 255), 1, c.Style));
            dc.SetROP2(c.Rop);
            DrawChains(dc, chains, image == &joined);
            dc.LineTo(590, 10);
        }
        EXPECT_EQ(joined, single) << "style " << c.Style << ", raster operation " << c.Rop;
    }
}

// A paint device that keeps the lines it is given, as a vector back end (printer, SVG) would
// draw them.
class TLineCapture : public QPaintDevice {
  public:
    std::vector<QLineF> Lines;

    QPaintEngine* paintEngine() const override { return &Engine; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
            case PdmWidthMM:
            case PdmHeightMM:
                return 1000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    class TEngine : public QPaintEngine {
      public:
        explicit TEngine(std::vector<QLineF>& lines) : Lines(lines) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawLines(const QLineF* lines, int count) override {
            Lines.insert(Lines.end(), lines, lines + count);
        }
        Type type() const override { return User; }

      private:
        std::vector<QLineF>& Lines;
    };
    mutable TEngine Engine{Lines};
};

// On a back end that isn't pixel-exact a curve is one connected line: every line starts where
// the one before ended, however many points its columns hold and whichever way they run.
TEST(PainterDcLine, JoinedCurvesStayConnectedOnVectorDevices) {
    const struct {
        const char* Name;
        std::vector<TPoint> Points;
    } cases[] = {
        {"rising", {{10, 50}, {10, 40}, {10, 30}, {11, 25}, {11, 20}, {11, 10}, {12, 5}}},
        {"falling", {{10, 5}, {10, 20}, {10, 30}, {11, 35}, {11, 36}, {11, 60}, {12, 70}}},
        {"zig-zag",
         {{10, 20},
          {10, 40},
          {10, 10},
          {10, 30},
          {11, 30},
          {11, 5},
          {11, 50},
          {11, 20},
          {12, 20},
          {12, 20},
          {12, 35},
          {13, 10}}},
    };
    for (const auto& c : cases) {
        TLineCapture device;
        QPainter painter(&device);
        TPainterDC dc(painter, TRect{0, 0, 200, 200});
        ASSERT_TRUE(dc.CanJoinLines());
        DrawChains(dc, {c.Points}, true);
        painter.end();
        ASSERT_FALSE(device.Lines.empty()) << c.Name;
        EXPECT_EQ(device.Lines.front().p1(), QPointF(10.5, c.Points.front().y + 0.5)) << c.Name;
        EXPECT_EQ(device.Lines.back().p2(),
                  QPointF(c.Points.back().x + 0.5, c.Points.back().y + 0.5))
            << c.Name;
        for (std::size_t i = 1; i < device.Lines.size(); ++i) {
            EXPECT_EQ(device.Lines[i].p1(), device.Lines[i - 1].p2()) << c.Name << ", line " << i;
            EXPECT_NE(device.Lines[i].p1(), device.Lines[i].p2()) << c.Name << ", line " << i;
        }
    }
}

TEST(PainterDcPen, StylesDrawWindowsPatterns) {
    const TColor black(0, 0, 0);
    struct TCase {
        int Style;
        std::string Unit;
    };
    const std::vector<TCase> cases = {
        {PS_SOLID, "#"},
        {PS_DOT, "###..."},
        {PS_DASH, std::string(18, '#') + std::string(6, '.')},
        {PS_DASHDOT, "#########......###......"},
        {PS_DASHDOTDOT, "#########...###...###..."},
        {PS_NULL, "."},
        {42, "#"},  // unknown styles draw solid
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RowPattern(TPen(black, 1, c.Style)), Repeat(c.Unit, 60)) << "style " << c.Style;
    }
}

TEST(PainterDcPen, ColourWidthAndRestore) {
    EXPECT_EQ(RowPattern(TPen(TColor(0, 0, 255), 1, PS_DOT), qRgb(0, 0, 255)),
              Repeat("###...", 60));
    // Width 0 is one pixel, as in GDI.
    EXPECT_EQ(RowPattern(TPen(TColor(0, 0, 0), 0, PS_SOLID)), std::string(60, '#'));

    QImage image = WhiteImage();
    Draw(image, [](TDC& dc) {
        dc.SelectObject(TPen(TColor(0, 0, 255), 1, PS_DASH));
        dc.RestorePen();
        dc.MoveTo(0, 10);
        dc.LineTo(60, 10);
    });
    EXPECT_EQ(PixelsOf(image, Black).size(), 60u);
    EXPECT_EQ(NonWhite(image).size(), 60u);
}

TEST(PainterDcPen, WidePenIsSolidAndWide) {
    QImage image = WhiteImage();
    Draw(image, [](TDC& dc) {
        dc.SelectObject(TPen(TColor(0, 0, 0), 5, PS_DOT));
        dc.MoveTo(10, 30);
        dc.LineTo(50, 30);
    });
    for (int x = 12; x < 48; ++x) {
        int column = 0;
        for (int y = 20; y < 40; ++y) {
            column += image.pixel(x, y) != White;
        }
        EXPECT_EQ(column, 5) << x;
    }
}

TEST(PainterDcPen, StyleContinuesAlongAPolylineAndRestartsAfterAJump) {
    const TPen dash(TColor(0, 0, 0), 1, PS_DASH);
    const std::string whole = RowPattern(dash);
    QImage pieces = WhiteImage();
    Draw(pieces, [&](TDC& dc) {
        dc.SelectObject(dash);
        dc.MoveTo(0, 10);
        dc.LineTo(7, 10);
        dc.MoveTo(7, 10);  // a pair drawn from the current position keeps the rhythm
        dc.LineTo(30, 10);
        dc.LineTo(60, 10);
        dc.MoveTo(0, 20);  // a jump restarts it
        dc.LineTo(7, 20);
        dc.MoveTo(7, 30);
        dc.LineTo(60, 30);
    });
    std::string row10, row30;
    for (int x = 0; x < 60; ++x) {
        row10 += pieces.pixel(x, 10) == Black ? '#' : '.';
        row30 += pieces.pixel(x, 30) == Black ? '#' : '.';
    }
    EXPECT_EQ(row10, whole);
    EXPECT_EQ(row30, std::string(7, '.') + whole.substr(0, 53));
}

TEST(PainterDcPen, StyleCountsPixelsAlongTheMajorAxisFromTheStart) {
    QImage image = WhiteImage();
    Draw(image, [](TDC& dc) {
        dc.SelectObject(TPen(TColor(0, 0, 0), 1, PS_DOT));
        dc.MoveTo(0, 0);
        dc.LineTo(40, 40);
        dc.SelectObject(TPen(TColor(0, 0, 0), 1, PS_DASH));
        dc.MoveTo(50, 60);
        dc.LineTo(50, 0);
    });
    for (int k = 0; k < 40; ++k) {
        EXPECT_EQ(image.pixel(k, k) == Black, k % 6 < 3) << k;
    }
    for (int k = 0; k < 60; ++k) {
        EXPECT_EQ(image.pixel(50, 60 - k) == Black, k % 24 < 18) << k;
    }
}

TEST(PainterDcRop, NotInvertsAndTwiceRestores) {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * 7 + y * 3) % 256));
        }
    }
    const QImage original = image;
    const auto outline = [](TDC& dc) {
        EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
        dc.MoveTo(10, 12);
        dc.LineTo(10, 50);
        dc.LineTo(45, 50);
        dc.LineTo(45, 12);
        dc.LineTo(10, 12);
    };
    Draw(image, outline);
    EXPECT_EQ(image.pixel(10, 30), (~original.pixel(10, 30) & 0xFFFFFF) | 0xFF000000);
    EXPECT_EQ(image.pixel(30, 50), (~original.pixel(30, 50) & 0xFFFFFF) | 0xFF000000);
    EXPECT_EQ(image.pixel(30, 30), original.pixel(30, 30));
    Draw(image, outline);
    EXPECT_EQ(image, original);
}

TEST(PainterDcRop, ModesAndTheirResults) {
    QImage image = WhiteImage();
    Draw(image, [](TDC& dc) {
        EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
        EXPECT_EQ(dc.SetROP2(99), 0);  // unsupported: refused, the mode stays
        dc.MoveTo(0, 5);
        dc.LineTo(10, 5);
        // Pixels and texts are not raster-operated.
        dc.SetPixel(20, 20, TColor(255, 0, 0));
        EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_NOT);
        dc.MoveTo(0, 7);
        dc.LineTo(10, 7);
    });
    EXPECT_EQ(image.pixel(3, 5), Black);
    EXPECT_EQ(image.pixel(3, 7), Black);
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
}

TEST(PainterDcPixel, SetsOnePixelInsideTheClipBox) {
    QImage image = WhiteImage();
    Draw(
        image,
        [](TDC& dc) {
            dc.SetWindowOrg({100, 200});
            dc.SetPixel(105, 207, TColor(0, 128, 255));
            dc.SetPixel(101, 201, TColor(0, 0, 0));  // outside the clip box
            dc.SetPixel(INT_MIN, INT_MAX, TColor(0, 0, 0));
        },
        TRect{4, 4, 60, 60});
    EXPECT_EQ(NonWhite(image), (TPixels{{5, 7}}));
    EXPECT_EQ(image.pixel(5, 7), qRgb(0, 128, 255));
}

// Many pixels at once set what each set alone sets, on a raster image and scaled as on a page,
// in copy and in inverting mode; repeats, rows of neighbours and points outside included.
TEST(PainterDcPixel, SetsManyAsEachAlone) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-5, 70);
    std::vector<TPoint> points;
    for (int i = 0; i < 600; ++i) {
        points.push_back({100 + coordinate(random), 200 + coordinate(random) / 4});
    }
    for (int x = 100; x < 130; ++x) {
        points.push_back({x, 230});  // a row of neighbours
    }
    points.push_back({INT_MIN, INT_MAX});
    for (const double scale : {1.0, 3.0}) {
        for (const int rop : {R2_COPYPEN, R2_NOT}) {
            QImage many = WhiteImage(200, 200), each = WhiteImage(200, 200);
            for (QImage* image : {&many, &each}) {
                QPainter painter(image);
                painter.scale(scale, scale);
                TPainterDC dc(painter, TRect{2, 3, 60, 60});
                dc.SetWindowOrg({100, 200});
                dc.SetROP2(rop);
                if (image == &many) {
                    dc.SetPixels(TColor(0, 128, 255), points);
                } else {
                    for (const TPoint& p : points) {
                        dc.SetPixel(p.x, p.y, TColor(0, 128, 255));
                    }
                }
            }
            EXPECT_EQ(many, each) << "scale " << scale << ", raster operation " << rop;
            EXPECT_NE(many, WhiteImage(200, 200));
        }
    }
}

TEST(PainterDcClip, NothingReachesBeyondTheClipBox) {
    QImage image = WhiteImage();
    const TRect clip{10, 12, 30, 40};
    Draw(
        image,
        [](TDC& dc) {
            dc.MoveTo(0, 0);
            dc.LineTo(63, 63);
            dc.MoveTo(0, 20);
            dc.LineTo(63, 20);
            dc.SelectObject(TPen(TColor(0, 0, 0), 9));
            dc.MoveTo(20, 0);
            dc.LineTo(20, 63);
            dc.TextOut(0, 30, "Long text over the edge");
        },
        clip);
    const TPixels drawn = NonWhite(image);
    EXPECT_FALSE(drawn.empty());
    for (const TPixel& p : drawn) {
        EXPECT_TRUE(clip.Contains({p.x, p.y})) << p.x << "," << p.y;
    }
}

TEST(PainterDcClip, ClipBoxIsInLogicalCoordinates) {
    QImage image = WhiteImage();
    QPainter painter(&image);
    TPainterDC dc(painter, TRect{1, 2, 30, 40});
    EXPECT_EQ(dc.GetClipBox(), (TRect{1, 2, 30, 40}));
    dc.SetWindowOrg({100, -50});
    EXPECT_EQ(dc.GetWindowOrg(), (TPoint{100, -50}));
    EXPECT_EQ(dc.GetClipBox(), (TRect{101, -48, 130, -10}));
    dc.SetWindowOrg({INT_MAX, INT_MIN});
    EXPECT_EQ(dc.GetClipBox(), (TRect{INT_MAX, INT_MIN + 2, INT_MAX, INT_MIN + 40}));
}

TEST(PainterDcClip, EmptyClipBoxAndInactivePainterDrawNothing) {
    QImage image = WhiteImage();
    Draw(
        image,
        [](TDC& dc) {
            dc.MoveTo(0, 0);
            dc.LineTo(60, 60);
            dc.TextOut(10, 10, "x");
            dc.SetPixel(5, 5, TColor(0, 0, 0));
        },
        TRect{});
    EXPECT_TRUE(NonWhite(image).empty());

    QPainter inactive;
    TPainterDC dc(inactive, TRect{0, 0, 10, 10});
    dc.SelectObject(TPen(TColor(1, 2, 3), 3, PS_DOT));
    dc.SetROP2(R2_NOT);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    dc.TextOut(1, 1, "x");
    dc.SetPixel(1, 1, TColor(0, 0, 0));
    EXPECT_EQ(dc.SetTextAlign(TA_RIGHT), uint(TA_LEFT | TA_TOP));
    EXPECT_EQ(dc.SetTextAlign(0), uint(TA_RIGHT));
}

struct TInkBox {
    int Left = INT_MAX;
    int Top = INT_MAX;
    int Right = INT_MIN;
    int Bottom = INT_MIN;
};

TInkBox InkOf(const QImage& image) {
    TInkBox box;
    for (const TPixel& p : NonWhite(image)) {
        box.Left = std::min(box.Left, p.x);
        box.Top = std::min(box.Top, p.y);
        box.Right = std::max(box.Right, p.x + 1);
        box.Bottom = std::max(box.Bottom, p.y + 1);
    }
    return box;
}

QImage TextImage(uint align, std::string_view text, TPoint at = {100, 60}) {
    QImage image = WhiteImage(200, 120);
    Draw(image, [&](TDC& dc) {
        dc.SetTextAlign(align);
        dc.TextOut(at.x, at.y, text);
    });
    return image;
}

TEST(PainterDcText, AlignmentPlacesTheTextAsTheFontMetricsSay) {
    QImage probe = WhiteImage(200, 120);
    QPainter painter(&probe);
    const QFontMetricsF metrics(painter.font(), &probe);
    painter.end();
    const QString text = "Hg";
    const double advance = metrics.horizontalAdvance(text);
    const QRectF ink = metrics.tightBoundingRect(text);
    struct TCase {
        uint Align;
        double Left;      // of the text's advance
        double Baseline;  // for the anchor (100, 60)
    };
    const std::vector<TCase> cases = {
        {TA_LEFT | TA_TOP, 100, 60 + metrics.ascent()},
        {TA_RIGHT | TA_TOP, 100 - advance, 60 + metrics.ascent()},
        {TA_CENTER | TA_BOTTOM, 100 - advance / 2, 60 - metrics.descent()},
        {TA_BASELINE, 100, 60},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.Align);
        const TInkBox box = InkOf(TextImage(c.Align, "Hg"));
        EXPECT_NEAR(box.Left, c.Left + ink.left(), 2);
        EXPECT_NEAR(box.Right, c.Left + ink.right(), 2);
        EXPECT_NEAR(box.Top, c.Baseline + ink.top(), 2);
        EXPECT_NEAR(box.Bottom, c.Baseline + ink.bottom(), 2);
    }
}

TEST(PainterDcText, DrawsDecodedPlainTextInBlack) {
    const QImage cp1252 = TextImage(0, "\xE9t\xE9");
    EXPECT_EQ(cp1252, TextImage(0, "\xC3\xA9t\xC3\xA9"));
    EXPECT_NE(cp1252, TextImage(0, "?t?"));
    int darkest = 255;
    for (const TPixel& p : NonWhite(cp1252)) {
        const QRgb c = cp1252.pixel(p.x, p.y);
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << "not grey: " << c;
        darkest = std::min(darkest, qRed(c));
    }
    EXPECT_LT(darkest, 64);

    // Markup is shown as it is.
    QImage probe = WhiteImage(200, 120);
    QPainter painter(&probe);
    const QFontMetricsF metrics(painter.font(), &probe);
    painter.end();
    const TInkBox box = InkOf(TextImage(0, "<b>W</b>", {10, 60}));
    EXPECT_NEAR(box.Right - box.Left, metrics.tightBoundingRect("<b>W</b>").width(), 2);
}

TEST(PainterDcText, FarAwayTextIsLeftOutAndNearTextDrawn) {
    QImage image = WhiteImage(200, 120);
    Draw(image, [](TDC& dc) {
        dc.SetWindowOrg({-(1 << 29), 1 << 29});
        dc.TextOut(INT_MAX, INT_MIN, "far");
        dc.SetTextAlign(TA_RIGHT);
        dc.TextOut(-(1 << 29) - 3, (1 << 29) + 10, "left of the image");
    });
    EXPECT_TRUE(NonWhite(image).empty());
    Draw(image, [](TDC& dc) {
        dc.SetWindowOrg({-(1 << 29), 1 << 29});
        dc.SetTextAlign(TA_RIGHT);
        dc.TextOut(-(1 << 29) + 3, (1 << 29) + 10, "reaching in");
    });
    EXPECT_FALSE(NonWhite(image).empty());
}

TEST(PainterDcVector, TransformedPainterDrawsSegments) {
    // A painter scaled as for a printer page: lines become segments, still dashed, still fast
    // for huge coordinates.
    QImage image = WhiteImage(128, 128);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        TPainterDC dc(painter, TRect{0, 0, 64, 64});
        dc.MoveTo(0, 10);
        dc.LineTo(60, 10);
        dc.SelectObject(TPen(TColor(0, 0, 0), 1, PS_DOT));
        dc.MoveTo(-(1 << 30), 40);
        dc.LineTo(1 << 30, 40);
    }
    int solid = 0;
    int dotted = 0;
    for (int x = 0; x < 128; ++x) {
        solid += image.pixel(x, 21) != White || image.pixel(x, 20) != White;
        dotted += image.pixel(x, 81) != White || image.pixel(x, 80) != White;
    }
    EXPECT_GE(solid, 118);
    EXPECT_GT(dotted, 40);
    EXPECT_LT(dotted, 88);
}

// Draws on a white image `scale` times the client area (0, 0, width, height), at that scale.
QImage DrawScaled(double scale, int width, int height, const std::function<void(TDC&)>& draw) {
    QImage image = WhiteImage(int(width * scale), int(height * scale));
    QPainter painter(&image);
    TPainterDC dc(painter, TRect{0, 0, width, height}, scale);
    draw(dc);
    return image;
}

// At a scale, a line covers the squares of the pixels GDI lights for it at scale 1, and no more:
// exactly for lines along an axis, within half a square of them for slanted ones, whose edges are
// smoothed.
TEST(PainterDcScale, LinesCoverTheirPixelsScaledUp) {
    struct TCase {
        const char* Name;
        TPen Pen;
        std::vector<TPoint> Points;
        bool Exact;
    };
    const TPen solid(TColor(0, 0, 0));
    const TCase cases[] = {
        {"horizontal", solid, {{3, 10}, {25, 10}}, true},
        {"vertical, upwards", solid, {{7, 28}, {7, 2}}, true},
        {"one pixel", solid, {{12, 4}, {13, 4}}, true},
        {"axes' corner", solid, {{28, 26}, {4, 26}, {4, 3}}, true},
        {"dotted", TPen(TColor(0, 0, 0), 1, PS_DOT), {{1, 15}, {29, 15}}, true},
        {"slanted", solid, {{2, 2}, {27, 11}}, false},
        {"steep, to the left", solid, {{20, 1}, {14, 29}}, false},
    };
    for (const TCase& c : cases) {
        const auto draw = [&](TDC& dc) {
            dc.SelectObject(c.Pen);
            dc.Polyline(c.Points);
        };
        const TPixels lit = NonWhite(DrawScaled(1, 30, 30, draw));
        for (const int scale : {2, 3}) {
            SCOPED_TRACE(testing::Message() << c.Name << " at scale " << scale);
            const QImage image = DrawScaled(scale, 30, 30, draw);
            for (const TPixel& p : lit) {
                int darkest = 255;
                for (int y = p.y * scale; y < (p.y + 1) * scale; ++y) {
                    for (int x = p.x * scale; x < (p.x + 1) * scale; ++x) {
                        darkest = std::min(darkest, qGray(image.pixel(x, y)));
                    }
                }
                EXPECT_LT(darkest, 128) << "the square of " << p.x << "," << p.y;
            }
            for (const TPixel& p : NonWhite(image)) {
                // Touched by the square of a lit pixel, grown by half of it when slanted.
                const double reach = c.Exact ? scale / 2.0 : scale + 0.5;
                const bool near = std::any_of(lit.begin(), lit.end(), [&](const TPixel& q) {
                    return std::abs(p.x + 0.5 - (q.x + 0.5) * scale) < reach &&
                           std::abs(p.y + 0.5 - (q.y + 0.5) * scale) < reach;
                });
                EXPECT_TRUE(near) << "device pixel " << p.x << "," << p.y;
                if (c.Exact) {
                    EXPECT_EQ(image.pixel(p.x, p.y), Black) << p.x << "," << p.y;
                }
            }
        }
    }
}

// Pens wider than a pixel, pixels and texts grow with the scale; the clip box, in client pixels,
// grows with them.
TEST(PainterDcScale, WidePensPixelsAndTextsGrow) {
    const auto draw = [](TDC& dc) {
        dc.SetPixel(2, 3, TColor(0, 0, 255));
        dc.SelectObject(TPen(TColor(255, 0, 0), 5));
        dc.MoveTo(10, 10);
        dc.LineTo(30, 10);
        dc.RestorePen();
        dc.TextOut(8, 20, "Hg");
        dc.MoveTo(0, 38);
        dc.LineTo(100, 38);  // reaches beyond the clip box
    };
    const QImage plain = DrawScaled(1, 40, 40, draw);
    const TInkBox text = InkOf(plain.copy(0, 16, 40, 20));
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const QImage image = DrawScaled(scale, 40, 40, draw);
        TPixels blue;
        for (int y = 0; y < 8 * scale; ++y) {
            for (int x = 0; x < 8 * scale; ++x) {
                if (image.pixel(x, y) == qRgb(0, 0, 255)) {
                    blue.insert({x, y});
                }
            }
        }
        EXPECT_EQ(blue.size(), std::size_t(scale * scale));
        EXPECT_TRUE(blue.contains({2 * scale, 3 * scale}));
        int red = 0;
        for (int y = 0; y < 20 * scale; ++y) {
            red += image.pixel(20 * scale, y) == qRgb(255, 0, 0);
        }
        EXPECT_EQ(red, 5 * scale);
        const TInkBox ink = InkOf(image.copy(0, 16 * scale, 40 * scale, 20 * scale));
        EXPECT_NEAR(ink.Bottom - ink.Top, (text.Bottom - text.Top) * scale, scale + 1);
        EXPECT_NEAR(ink.Right - ink.Left, (text.Right - text.Left) * scale, scale + 1);
        EXPECT_NEAR(ink.Left, text.Left * scale, scale + 1);
        for (int x = 0; x < 40 * scale; ++x) {
            EXPECT_EQ(image.pixel(x, 38 * scale), Black) << x;
        }
    }
}

TEST(TextCodec, DecodesUtf8WhenValidElseWindows1252) {
    struct TCase {
        std::string Bytes;
        QString Text;
    };
    const std::vector<TCase> cases = {
        {"abc", "abc"},
        {"\xC3\xA9t\xC3\xA9", QString::fromUtf8("\xC3\xA9t\xC3\xA9")},
        {"\xE2\x82\xAC", QString(QChar(0x20AC))},
        {"\xF0\x9F\x98\x80", QString::fromUcs4(U"\U0001F600")},
        {"\xEF\xBB\xBFx", "x"},  // the byte order mark is a signature, not text
        {std::string("a\0b", 3), QString(QChar('a')) + QChar(0) + QChar('b')},
        {"\xE9t\xE9", QString::fromUtf8("\xC3\xA9t\xC3\xA9")},
        {"\x80", QString(QChar(0x20AC))},
        {"\x81\x8D\x8F\x90\x9D", QString::fromUcs4(U"\u0081\u008D\u008F\u0090\u009D")},
        {"\x8A\x9F\xFF", QString::fromUcs4(U"\u0160\u0178\u00FF")},
        // Invalid UTF-8 falls back whole: truncated, overlong, surrogate, beyond U+10FFFF.
        {"\xC3", QString(QChar(0xC3))},
        {"\xC3\xA9\xE9", QString::fromUcs4(U"\u00C3\u00A9\u00E9")},
        {"\xC0\xAF", QString::fromUcs4(U"\u00C0\u00AF")},
        {"\xED\xA0\x80", QString::fromUcs4(U"\u00ED\u00A0\u20AC")},
        {"\xF4\x90\x80\x80", QString::fromUcs4(U"\u00F4\u0090\u20AC\u20AC")},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(DecodeText(c.Bytes), c.Text) << c.Bytes;
        // The same text in UTF-8, for what is written out without Qt.
        EXPECT_EQ(ShownText(c.Bytes), c.Text.toStdString()) << c.Bytes;
    }
}

TEST(TextCodec, EncodesWindows1252WithQuestionMarks) {
    struct TCase {
        QString Text;
        std::string Bytes;
    };
    const std::vector<TCase> cases = {
        {QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), "\xE9\x80"},
        {QString::fromUcs4(U"\u0081\u009D"), "\x81\x9D"},
        {QString::fromUcs4(U"\u0080\u0082"), "??"},  // C1 controls cp1252 maps elsewhere
        {QString::fromUcs4(U"\u0178\u00FF\u2122"), "\x9F\xFF\x99"},
        {QString::fromUcs4(U"\u65E5\u672C"), "??"},
        {QString::fromUcs4(U"a\U0001F600b"), "a?b"},
        {QString(QChar(0xD800)), "?"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(EncodeWindows1252(c.Text), c.Bytes) << c.Text.toStdString();
    }
}

TEST(TextCodec, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(char(b));
    }
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeWindows1252(text), all);
}

}  // namespace
