// Loading the data file with a progress window: the loader works on a thread of its own while
// the user interface keeps running, and a load that takes a while shows what it reads.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <memory>
#include <string>

#include "Loader.h"

class QProgressDialog;

// Loads `path`. Once `delay` has passed, a small window shows `shownName` and how much has been
// read, with a button that cancels the load (the result is then Cancelled). Rethrows what the
// loader threw (out of memory) on the calling thread.
TLoadResult LoadWithProgress(const std::string& path, const QString& shownName,
                             std::chrono::milliseconds delay = std::chrono::milliseconds(500));

// Progress of a long step done on the user-interface thread, in the load's window: it shows once
// `delay` has passed, with `text` and the count of `total` items done, and its button cancels.
class TStepProgress {
  public:
    TStepProgress(const QString& text, int total,
                  std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~TStepProgress();
    TStepProgress(const TStepProgress&) = delete;
    TStepProgress& operator=(const TStepProgress&) = delete;

    // `done` items are done: updates the window and lets the user interface run, at most every
    // 50 ms. False once the user has cancelled.
    bool Step(int done);

  private:
    QString Text;
    int Total;
    std::chrono::milliseconds Delay;
    QElapsedTimer Clock;
    qint64 LastUpdate = -1;
    bool Cancelled = false;
    std::unique_ptr<QProgressDialog> Window;
};
