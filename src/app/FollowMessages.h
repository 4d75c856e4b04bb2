// What the status bar says of a followed file that could not be taken in as it changed.
#pragma once

#include <QString>
#include <span>
#include <string>

#include "graph/FileViews.h"

// The file shown as `fileName` keeps its last data, for `reason`.
QString FollowTroubleText(TFileTrouble reason, const QString& fileName);

// The file shown as `fileName` was read again without the columns `lost` (at least one), which
// some windows show: those keep what they showed.
QString ColumnsChangedText(const QString& fileName, std::span<const std::string> lost);
