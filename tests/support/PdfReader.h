// Reads the PDF files Qt writes back into what their pages draw: for the tests of printing.
#pragma once

#include <QByteArray>
#include <QLineF>
#include <QSizeF>
#include <vector>

// One page as read.
struct TPdfPage {
    QSizeF MediaBox;  // points
    // Stroked segments and the size of each text, in points of the page (y upwards).
    std::vector<QLineF> Strokes;
    std::vector<double> TextSizes;
};

// The pages of `pdf`, in the order of their objects: each page's media box, and the segments and
// texts of its content stream. Reads what Qt writes, uncompressed or Flate-compressed; nothing
// more.
std::vector<TPdfPage> ReadPdf(const QByteArray& pdf);
