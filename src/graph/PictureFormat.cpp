#include "graph/PictureFormat.h"

#include <algorithm>
#include <cmath>

#include "framework/TextBytes.h"

namespace {

constexpr TPictureFormatEntry Formats[] = {
    {TPictureFormat::Png, "png", "Images PNG (*.png)"},
    {TPictureFormat::Svg, "svg", "Dessins SVG (*.svg)"},
    {TPictureFormat::Pdf, "pdf", "Documents PDF (*.pdf)"},
    {TPictureFormat::Wmf, "wmf", "Métafichiers Windows (*.wmf)"},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

TSize TPictureSize::Layout() const {
    const auto side = [this](int pixels) { return std::max(1, int(std::lround(pixels / Scale))); };
    return {side(Width), side(Height)};
}

double DefaultPictureScale(int width, int height) {
    return std::max(1.0, std::min(double(width) / ReferencePictureSize.cx,
                                  double(height) / ReferencePictureSize.cy));
}

std::span<const TPictureFormatEntry> PictureFormats() {
    return Formats;
}

std::optional<TPictureFormat> PictureFormatOf(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::string_view last =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string extension(last.substr(dot + 1));
    for (char& c : extension) {
        c = Lower(c);
    }
    for (const TPictureFormatEntry& entry : Formats) {
        if (extension == entry.Extension) {
            return entry.Format;
        }
    }
    return std::nullopt;
}

const char* PictureExtension(TPictureFormat format) {
    for (const TPictureFormatEntry& entry : Formats) {
        if (entry.Format == format) {
            return entry.Extension;
        }
    }
    return "";
}

std::string FileNamePart(std::string_view name) {
    std::string part(name);
    for (char& c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F) {
            c = '_';
        }
    }
    return part;
}

std::string UnknownPictureTypeText(const std::string& path) {
    return "Type d'image inconnu pour le fichier " + ShownText(path) +
           " : choisir .png, .svg, .pdf ou .wmf";
}
