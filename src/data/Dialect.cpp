#include "data/Dialect.h"

const TColumnReading* StoredColumnReading(const TFileReading& reading, std::size_t i) {
    for (const TColumnReading& column : reading.Columns) {
        if (column.Kind != TColumnKind::Text && i-- == 0) {
            return &column;
        }
    }
    return nullptr;
}
