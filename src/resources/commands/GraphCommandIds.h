// The program's own command ids: the graph-opening commands and the graph windows' options.
#pragma once

inline constexpr unsigned int CM_TIMEGRAPH = 102;
inline constexpr unsigned int CM_PHASEGRAPH = 103;
inline constexpr unsigned int CM_MULTIGRAPH = 104;
inline constexpr unsigned int CM_MULTIPHASEGRAPH = 105;
inline constexpr unsigned int CM_MULTISTEPGRAPH = 106;
inline constexpr unsigned int CM_LINEOPTIONS = 107;
inline constexpr unsigned int CM_SCALES = 108;
inline constexpr unsigned int CM_TIMEGRAPHSCROLL = 110;
inline constexpr unsigned int CM_MULTIGRAPHSCROLL = 11842;

// The hint of the "&Graphes" popup title, just before its first command.
inline constexpr unsigned int HINT_GRAPHPOPUP = CM_TIMEGRAPH - 1;

// "&Exporter..." in "&Fichier": the active graph window's picture written to an image file.
inline constexpr unsigned int CM_FILEEXPORT = 111;
// "Exporter les &données visibles..." in "&Fichier": the samples of the active graph window's
// visible abscissa range written to a CSV file.
inline constexpr unsigned int CM_FILEEXPORTDATA = 131;

// In "&Options": the window of the measurements at the cursors, and the check items of the
// active graph window's legend and grid.
inline constexpr unsigned int CM_MEASURES = 132;
inline constexpr unsigned int CM_LEGEND = 133;
inline constexpr unsigned int CM_GRID = 134;

// "&Informations sur le fichier..." in "&Fichier": how the active graph window's file was read,
// and reading it again with other options.
inline constexpr unsigned int CM_FILEINFO = 11841;

// "Ouvrir une &table ClickHouse..." in "&Fichier": a table on a ClickHouse server opened as a
// file is, one graph per column against its time column.
inline constexpr unsigned int CM_FILEOPENTABLE = 161;
// "&Suivre la fin" in "&Options": the check item of a graph window against time whose view
// slides to the newest samples as its file grows.
inline constexpr unsigned int CM_FOLLOWEND = 135;

// In "&Options": the window of the statistics of the view (or between the cursors).
inline constexpr unsigned int CM_STATISTICS = 136;

// "&Lier les axes du temps" in "Fenê&tres": a check item of the client, the graphs against time
// of a file sharing their abscissa range and their plots' left margin.
inline constexpr unsigned int CM_LINKTIMEAXES = 140;
