// The command line of `plotix --export`: what to draw, at what size, into which files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TExportRequest {
    std::string Output;  // OUT: its extension names the format
    int Width = 640;     // the client size of each picture
    int Height = 480;
    // --columns: one multi-curve picture of these columns against time; empty: one picture per
    // start-up window.
    std::vector<std::string> Columns;
    // --legend, --grid: the pictures with the curves' names, with the grid.
    bool Legend = false;
    bool Grid = false;
    std::string DataFile;
};

// The largest width or height --size takes: a picture is held whole in memory, 4 bytes a pixel.
inline constexpr int MaxExportSide = 10000;

// Reads `commandLine` (the program's name first) in the export mode: --export OUT, --size WxH,
// --columns A,B,..., --legend and --grid in any order, each option once, and exactly one other
// argument, the data file. False with the reason, in French, in `error`; `errorCaption` is the
// caption of its kind.
bool ParseExportRequest(const std::vector<std::string>& commandLine, TExportRequest& request,
                        std::string& error, std::string& errorCaption);

// The files of the pictures of columns named `names`, in order: `output` itself for a single
// name; otherwise `output` with "-" and the name inserted before its extension, the name made one
// file name component (see FileNamePart) and shortened so that the component stays within what a
// file system holds. Two columns that would share a file get "-2", "-3", ... after the name.
std::vector<std::string> ColumnPictureNames(const std::string& output,
                                            const std::vector<std::string_view>& names);
