// Where a picture shows the blue of a one-curve window's curve, for tests that compare pictures
// drawn by different back ends.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// The bounding box of the curve's blue, in pixels, smoothed edges included (clearly more blue than
// red or green); empty when there is none.
inline QRect BlueBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 96 && c.blue() > c.green() + 96) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}
