// The icons by name and the tool-bar glyphs by command id, as paths into the compiled-in files.
#include "ResourceTables.h"

namespace {

constexpr TIconResource Icons[] = {
    {"ICON_MDIGRAPH", ":/icons/mdigraph.svg"},
    {"ICON_GRAPH", ":/icons/graph.svg"},
    {"ICON_POLAR", ":/icons/polar.svg"},
    {"ICON_STEP", ":/icons/step.svg"},
};

constexpr TBitmapResource Bitmaps[] = {
    {102, ":/toolbar/time.svg"},       {110, ":/toolbar/time-scroll.svg"},
    {104, ":/toolbar/multi-time.svg"}, {11842, ":/toolbar/multi-time-scroll.svg"},
    {103, ":/toolbar/phase.svg"},      {105, ":/toolbar/multi-phase.svg"},
    {106, ":/toolbar/step.svg"},       {108, ":/toolbar/scales.svg"},
    {107, ":/toolbar/line-style.svg"},
};

}  // namespace

std::span<const TIconResource> IconResources() {
    return Icons;
}

std::span<const TBitmapResource> BitmapResources() {
    return Bitmaps;
}
