// Recorded drawing calls as short text lines ("line 0 0", "text 0 8 4"), so that a picture's
// geometry reads and compares as a list.
#pragma once

#include <string>
#include <vector>

#include "framework/MetaFile.h"

inline std::vector<std::string> Script(const std::vector<TGdiRecord>& records) {
    std::vector<std::string> lines;
    auto xy = [](const TPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    for (const TGdiRecord& r : records) {
        if (auto* o = std::get_if<Gdi::SetWindowOrg>(&r)) {
            lines.push_back("org " + xy(o->Origin));
        } else if (auto* m = std::get_if<Gdi::MoveTo>(&r)) {
            lines.push_back("move " + xy(m->Point));
        } else if (auto* l = std::get_if<Gdi::LineTo>(&r)) {
            lines.push_back("line " + xy(l->Point));
        } else if (auto* pl = std::get_if<Gdi::Polyline>(&r)) {
            // Drawn as a move and lines, and read the same.
            lines.push_back("move " + xy(pl->Points.front()));
            for (std::size_t i = 1; i < pl->Points.size(); ++i) {
                lines.push_back("line " + xy(pl->Points[i]));
            }
        } else if (auto* a = std::get_if<Gdi::SetTextAlign>(&r)) {
            lines.push_back("align " + std::to_string(a->Flags));
        } else if (auto* t = std::get_if<Gdi::TextOut>(&r)) {
            lines.push_back("text " + xy(t->Point) + " " + t->Text);
        } else if (auto* p = std::get_if<Gdi::SetPixels>(&r)) {
            for (const TPoint& point : p->Points) {
                lines.push_back("pixel " + xy(point));
            }
        } else if (auto* c = std::get_if<Gdi::SelectPen>(&r)) {
            lines.push_back("pen " + std::to_string(c->Pen.Style) + " " +
                            std::to_string(c->Pen.Width) + " " +
                            std::to_string(c->Pen.Color.ColorRef()));
        }
    }
    return lines;
}

// The lines of `script` that start with `kind`.
inline std::vector<std::string> Only(const std::vector<std::string>& script,
                                     const std::string& kind) {
    std::vector<std::string> lines;
    for (const auto& l : script) {
        if (l.rfind(kind + " ", 0) == 0) {
            lines.push_back(l);
        }
    }
    return lines;
}
