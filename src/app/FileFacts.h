// What plotix says of how a data file was read, in `plotix --info` and in the dialog of
// "Informations sur le fichier...": the same lines, made once here.
#pragma once

#include <string>
#include <vector>

#include "data/DataFile.h"

struct TFileFacts {
    // How the file was read: "séparateur « ; », décimale « , », en-tête ligne 3, ...".
    std::string Format;
    // The headings, then one row per column of the file, the columns of words included: its
    // name, its type ("nombre", "date" or "texte"), how many values it has and misses, and its
    // extremes (numbers as the shortest text that reads back to the same double, dates in
    // ISO 8601 with the offset the file gives them, "-" when there is none). UTF-8, no control
    // character.
    std::vector<std::vector<std::string>> Rows;
};

TFileFacts FileFacts(const TDataFile& file);

// A column's name as the facts give it: decoded, its control bytes written \xHH, so that none
// moves a terminal's cursor or splits a line.
std::string InfoName(const std::string& bytes);
// A number as the facts give it: the shortest text that reads back to the same double.
std::string InfoNumber(double value);

// The facts as --info prints them: "# format : ...", then the rows, tab-separated.
std::string FileInfoText(const TFileFacts& facts);
