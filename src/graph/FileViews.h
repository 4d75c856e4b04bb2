// The views of the loaded files. A window subscribes to each file it draws from, for as long as
// it draws from it, by holding a TFileSubscription; a window over several files holds one per
// file. The file's owner, once it has changed the file, tells the file's subscribers what became
// of it: on the interface thread, between two paints. The notifications take the file as the
// owner holds it, non-const, so that only the holder of that handle can send them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/DataFile.h"

// Why a shown file can no longer be read: its contents were refused (a bad token, a bad header),
// it is gone, it was emptied, or reading it failed. The file keeps its last data.
enum class TFileTrouble { Refused, Missing, Emptied, Unreadable };

// What a view is told of a file it subscribed to.
class TFileView {
  public:
    // The file has grown in place: its columns hold more values.
    virtual void OnFileGrew(const TDataFile& file) = 0;
    // `previous` was read again whole into `reloaded`, whose columns may differ. The view takes
    // from `reloaded` the columns it finds there by name, and returns the names of those it
    // shows that `reloaded` lacks: empty when it took them all.
    virtual std::vector<std::string> OnFileReloaded(
        const TDataFile& previous, const std::shared_ptr<const TDataFile>& reloaded) = 0;
    // The file's last change could not be taken in, for `reason`; a later one may be.
    virtual void OnFileUnreadable(const TDataFile& file, TFileTrouble reason);

  protected:
    ~TFileView() = default;
};

// One view's subscription to one file, from its making to its end; it keeps the file alive
// meanwhile. Views subscribed to a file are told in the order they subscribed; a view that ends
// or makes a subscription while told is told no more of what it left, nor yet of what it joined.
class TFileSubscription {
  public:
    TFileSubscription() = default;
    TFileSubscription(std::shared_ptr<const TDataFile> file, TFileView& view);
    ~TFileSubscription();
    TFileSubscription(TFileSubscription&& other) noexcept;
    TFileSubscription& operator=(TFileSubscription&& other) noexcept;

  private:
    void End() noexcept;

    std::shared_ptr<const TDataFile> File;
    TFileView* View = nullptr;
};

// The owner's notifications to the subscribers of a file. A reload returns the names of the
// columns some view shows that `reloaded` lacks, each once, in the order the views gave them.
void NotifyFileGrew(TDataFile& file);
std::vector<std::string> NotifyFileReloaded(TDataFile& previous,
                                            const std::shared_ptr<const TDataFile>& reloaded);
void NotifyFileUnreadable(TDataFile& file, TFileTrouble reason);
