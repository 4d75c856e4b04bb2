// The save dialog of the exports, and the question asked before an existing file is replaced.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

class QFileDialog;
class TChildGraphWindow;

// A kind of file a save dialog offers: its filter as listed, and the extension a name chosen
// under it without one is given.
struct TSaveFilter {
    const char* Filter;  // UTF-8, "Images PNG (*.png)"
    const char* Extension;
};

// A save dialog titled `title` over `window`, listing `filters` with filters[selected] chosen,
// opened on `name` in the directory where the last export of any window wrote; `addFields`, when
// given, adds the export's own fields to the dialog before it shows. Returns the name chosen,
// with the extension of the filter chosen when it has none; empty when the user cancels.
QString AskSaveName(TChildGraphWindow& window, const QString& title,
                    std::span<const TSaveFilter> filters, const QString& name,
                    std::size_t selected = 0,
                    const std::function<void(QFileDialog&)>& addFields = {});
// Whether `path` may be written: a name that nothing takes, or one the user agrees to replace,
// asked in a box titled `title`. A link that leads nowhere is a name taken all the same.
bool MayWrite(TChildGraphWindow& window, const QString& title, const QString& path);
// The next export's dialog opens in the directory of `path`.
void RememberExportDirectory(const QString& path);

// Runs `write`, which writes `path` and returns the error number of a failure or 0, and reports
// in a box over `window` a failure or a want of memory, which drops what was being written.
void WriteReporting(TChildGraphWindow& window, const std::string& path,
                    const std::function<int()>& write);
