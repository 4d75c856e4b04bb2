#include "graph/Curves.h"

TGraph OneCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x, std::size_t y) {
    return {file->ColumnName(x),
            file->ColumnName(y),
            {{file, x, y, TPen(TColor(0, 0, 255), 1, PS_SOLID)}}};
}
