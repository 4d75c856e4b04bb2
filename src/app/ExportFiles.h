// The files of one --export run: checked against the data file before anything is written,
// each picture written beside its file, and all put in place together once every one is
// written, so that a run that fails leaves every file as it was.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "framework/FileReplace.h"

class TExportFiles {
  public:
    // The run reads `dataFile`.
    explicit TExportFiles(std::string dataFile) : DataFile(std::move(dataFile)) {}

    // False, with the message written, when one of `targets` is the data file, whatever name
    // leads to it: a picture never replaces what it is drawn from.
    bool MayWrite(const std::vector<std::string>& targets) const;
    // Writes a picture for `path` beside it. False, with the messages written, when it cannot
    // be: the pictures written so far are dropped.
    bool Add(const std::string& path, const QByteArray& bytes);
    // Puts every picture in place, in the order added, each name on standard output once in
    // place. False, with the messages written, when one cannot be: it and those after it are
    // dropped, and standard error names those already in place.
    bool Commit();

  private:
    std::string DataFile;
    std::vector<TPendingFile> Pending;
};
