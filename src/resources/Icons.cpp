// The icons by name and the tool-bar glyphs by command id, as paths into the compiled-in files.
#include "framework/CommandIds.h"
#include "resources/ResourceTables.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

constexpr TIconResource Icons[] = {
    {"ICON_MDIGRAPH", ":/icons/mdigraph.svg"},
    {"ICON_GRAPH", ":/icons/graph.svg"},
    {"ICON_POLAR", ":/icons/polar.svg"},
    {"ICON_STEP", ":/icons/step.svg"},
};

constexpr TBitmapResource Bitmaps[] = {
    {CM_TIMEGRAPH, ":/toolbar/time.svg"},
    {CM_TIMEGRAPHSCROLL, ":/toolbar/time-scroll.svg"},
    {CM_MULTIGRAPH, ":/toolbar/multi-time.svg"},
    {CM_MULTIGRAPHSCROLL, ":/toolbar/multi-time-scroll.svg"},
    {CM_PHASEGRAPH, ":/toolbar/phase.svg"},
    {CM_MULTIPHASEGRAPH, ":/toolbar/multi-phase.svg"},
    {CM_MULTISTEPGRAPH, ":/toolbar/step.svg"},
    {CM_SCALES, ":/toolbar/scales.svg"},
    {CM_LINEOPTIONS, ":/toolbar/line-style.svg"},
};

}  // namespace

std::span<const TIconResource> IconResources() {
    return Icons;
}

std::span<const TBitmapResource> BitmapResources() {
    return Bitmaps;
}
