// The command line of `plotix --export`: what to draw, at what size, into which files.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/Dialect.h"

struct TExportRequest {
    std::string Output;  // OUT: its extension names the format
    int Width = 640;     // the size of each picture in pixels
    int Height = 480;
    // --scale: the scale each picture is drawn at; none: the one its size gives
    // (DefaultPictureScale).
    std::optional<double> Scale;
    // --columns and --column: one multi-curve picture of these columns against time; empty: one
    // picture per column after time.
    std::vector<std::string> Columns;
    // --legend, --grid: the pictures with the curves' names, with the grid.
    bool Legend = false;
    bool Grid = false;
    // --separator, --decimal, --header-line: how to read the data file, where the reader guesses
    // wrong.
    TDialectChoice Dialect;
    std::string DataFile;
};

// Reads `commandLine` (the program's name first) in the export mode: --export OUT, --size WxH,
// --scale F, --columns A,B,..., --legend, --grid and the reading options (ReadArguments.h) in any
// order, each option once, --column NAME
// as often as wanted (one name as it stands, commas included; the names of --columns and
// --column are taken in the order given), and exactly one other argument, the data file. False
// with the reason, in French, in `error`; `errorCaption` is the caption of its kind.
bool ParseExportRequest(const std::vector<std::string>& commandLine, TExportRequest& request,
                        std::string& error, std::string& errorCaption);

// The least of OUT's part that a shortened picture name keeps, in bytes.
inline constexpr std::size_t MinOutputPart = 32;

// The files of the pictures of the columns after the first (time), `columnNames` naming every
// column of the file in order: `output` itself for a single such column; otherwise `output`
// with "-", the column's position in the file (time being column 0), "-" and the column's name
// made one file name component (see FileNamePart) inserted before its extension, so that every
// name is the only one of its position and none can be read as another column's. A name whose
// last component would pass `nameMax` bytes is shortened: first OUT's part, the same for every
// picture and down to MinOutputPart bytes, then the column's name; the position is never cut.
std::vector<std::string> ColumnPictureNames(const std::string& output,
                                            std::span<const std::string> columnNames,
                                            std::size_t nameMax);
