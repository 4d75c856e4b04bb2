// plotix's own command-line options, answered before the windowing system starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class TStartMode {
    Plot,     // the usual start: the arguments name the data file
    Help,     // --help: the usage on standard output
    Version,  // --version: the program's name and version on standard output
    Export,   // --export: pictures written to files, with no window and no display
    Info,     // --info: how the data file reads, on standard output
};

// What the command line asks for (the program's name first, then the arguments as given). An
// argument is an option only when it is one exactly, so "./--help" is a file like any other.
// --help and --version come before --info, and --info before --export, wherever they stand.
TStartMode StartModeOf(const std::vector<std::string>& commandLine);

// plotix --open [FILE...]: the files to open, in order, in a frame that starts empty; none when
// the first argument is not --open. The arguments after it are all files.
std::optional<std::vector<std::string>> FilesToOpen(const std::vector<std::string>& commandLine);

// The texts of --help and --version, each ending with a line end.
std::string UsageText();
std::string VersionText();
