// Loading the data file with a progress window: the loader works on a thread of its own while
// the user interface keeps running, and a load that takes a while shows what it reads.
#pragma once

#include <QString>
#include <chrono>
#include <string>

#include "Loader.h"

// Loads `path`. Once `delay` has passed, a small window shows `shownName` and how much has been
// read, with a button that cancels the load (the result is then Cancelled). Rethrows what the
// loader threw (out of memory) on the calling thread.
TLoadResult LoadWithProgress(const std::string& path, const QString& shownName,
                             std::chrono::milliseconds delay = std::chrono::milliseconds(500));
