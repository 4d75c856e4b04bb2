#include "PdfReader.h"

#include <QList>
#include <QPointF>
#include <QTransform>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>

namespace {

// The tokens of a content stream: numbers, and everything else as its text.
struct TToken {
    std::optional<double> Number;
    QByteArray Text;
};

std::vector<TToken> Tokenize(const QByteArray& s) {
    std::vector<TToken> tokens;
    const auto delimiter = [](char c) { return QByteArray("()<>[]{}/% \t\r\n\f").contains(c); };
    qsizetype i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            ++i;
        } else if (c == '%') {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
        } else if (c == '(') {
            int depth = 0;
            const qsizetype start = i;
            for (; i < s.size(); ++i) {
                if (s[i] == '\\') {
                    ++i;
                } else if (s[i] == '(') {
                    ++depth;
                } else if (s[i] == ')' && --depth == 0) {
                    break;
                }
            }
            tokens.push_back({std::nullopt, s.mid(start, ++i - start)});
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] != '<') {
            const qsizetype end = s.indexOf('>', i);
            if (end < 0) {
                break;
            }
            tokens.push_back({std::nullopt, s.mid(i, end + 1 - i)});
            i = end + 1;
        } else if (c == '<' || c == '>') {
            tokens.push_back({std::nullopt, s.mid(i, 2)});
            i += 2;
        } else if (c == '[' || c == ']' || c == '{' || c == '}') {
            tokens.push_back({std::nullopt, s.mid(i, 1)});
            ++i;
        } else {
            const qsizetype start = i;
            ++i;
            while (i < s.size() && !delimiter(s[i])) {
                ++i;
            }
            const QByteArray word = s.mid(start, i - start);
            bool ok = false;
            const double v = word.toDouble(&ok);
            tokens.push_back({ok ? std::optional<double>(v) : std::nullopt, word});
        }
    }
    return tokens;
}

// Runs the operators that place and stroke lines and texts.
void Interpret(const QByteArray& content, TPdfPage& page) {
    QTransform ctm;
    std::vector<QTransform> saved;
    std::vector<double> args;
    std::vector<QLineF> path;
    QPointF current, start;
    double fontSize = 0;
    QTransform textMatrix;
    const auto scaleOf = [](const QTransform& t) { return std::sqrt(std::abs(t.determinant())); };
    for (const TToken& t : Tokenize(content)) {
        if (t.Number) {
            args.push_back(*t.Number);
            continue;
        }
        const QByteArray& op = t.Text;
        const auto arg = [&](std::size_t i) { return args.size() > i ? args[i] : 0.0; };
        if (op == "q") {
            saved.push_back(ctm);
        } else if (op == "Q" && !saved.empty()) {
            ctm = saved.back();
            saved.pop_back();
        } else if (op == "cm" && args.size() >= 6) {
            ctm = QTransform(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)) * ctm;
        } else if (op == "m" && args.size() >= 2) {
            current = start = ctm.map(QPointF(arg(0), arg(1)));
        } else if (op == "l" && args.size() >= 2) {
            const QPointF to = ctm.map(QPointF(arg(0), arg(1)));
            path.emplace_back(current, to);
            current = to;
        } else if (op == "h") {
            path.emplace_back(current, start);
            current = start;
        } else if (op == "S" || op == "s") {
            page.Strokes.insert(page.Strokes.end(), path.begin(), path.end());
            path.clear();
        } else if (op == "n" || op == "f" || op == "F" || op == "f*" || op == "B" || op == "b") {
            path.clear();
        } else if (op == "Tf" && args.size() >= 1) {
            fontSize = args.back();
        } else if (op == "Tm" && args.size() >= 6) {
            textMatrix = QTransform(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
        } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
            page.TextSizes.push_back(fontSize * scaleOf(textMatrix) * scaleOf(ctm));
        }
        if (op != "[" && op != "]" && !op.startsWith('/') && !op.startsWith('<') &&
            !op.startsWith('(')) {
            args.clear();
        }
    }
}

// The objects of the file by number: the text between "N 0 obj" and "endobj".
std::map<int, QByteArray> Objects(const QByteArray& pdf) {
    std::map<int, QByteArray> objects;
    qsizetype at = 0;
    while ((at = pdf.indexOf(" 0 obj", at)) >= 0) {
        qsizetype numberStart = at;
        while (numberStart > 0 && std::isdigit(static_cast<unsigned char>(pdf[numberStart - 1]))) {
            --numberStart;
        }
        const int number = pdf.mid(numberStart, at - numberStart).toInt();
        const qsizetype body = at + 6;
        const qsizetype end = pdf.indexOf("endobj", body);
        if (end < 0) {
            break;
        }
        objects[number] = pdf.mid(body, end - body);
        at = end;
    }
    return objects;
}

QByteArray StreamOf(const QByteArray& object) {
    const qsizetype begin = object.indexOf("stream");
    const qsizetype end = object.lastIndexOf("endstream");
    if (begin < 0 || end < begin) {
        return {};
    }
    qsizetype data = begin + 6;
    if (object.mid(data, 2) == "\r\n") {
        data += 2;
    } else if (object[data] == '\n') {
        ++data;
    }
    QByteArray bytes = object.mid(data, end - data);
    if (!object.left(begin).contains("/FlateDecode")) {
        return bytes;
    }
    // qUncompress wants the zlib stream after a four-byte size hint; it grows past a low one.
    const quint32 hint = quint32(bytes.size()) * 16;
    QByteArray sized(4, '\0');
    sized[0] = char(hint >> 24);
    sized[1] = char(hint >> 16);
    sized[2] = char(hint >> 8);
    sized[3] = char(hint);
    return qUncompress(sized + bytes);
}

}  // namespace

std::vector<TPdfPage> ReadPdf(const QByteArray& pdf) {
    std::vector<TPdfPage> pages;
    const std::map<int, QByteArray> objects = Objects(pdf);
    for (const auto& [number, object] : objects) {
        const qsizetype type = object.indexOf("/Type /Page");
        if (type < 0 || object.mid(type + 11, 1) == "s") {
            continue;
        }
        TPdfPage page;
        const qsizetype box = object.indexOf("/MediaBox");
        if (box >= 0) {
            const qsizetype open = object.indexOf('[', box);
            const QList<QByteArray> values =
                object.mid(open + 1, object.indexOf(']', open) - open - 1).simplified().split(' ');
            if (values.size() == 4) {
                page.MediaBox = QSizeF(values[2].toDouble() - values[0].toDouble(),
                                       values[3].toDouble() - values[1].toDouble());
            }
        }
        const qsizetype contents = object.indexOf("/Contents");
        if (contents >= 0) {
            const int stream = object.mid(contents + 9).simplified().split(' ').value(0).toInt();
            if (objects.count(stream)) {
                Interpret(StreamOf(objects.at(stream)), page);
            }
        }
        pages.push_back(std::move(page));
    }
    return pages;
}
