// TOpenTables: the tables the program has open, beside its files. Each is described on its
// server off the interface thread, then kept, and followed, for as long as a window shows it or
// it is the newest source the Graphes commands offer.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/TableSource.h"

class TOpenTables {
  public:
    struct TOpened {
        std::shared_ptr<TTableSource> Source;  // none when it could not be opened
        QString Error;                         // why, in French
    };
    using TOnOpened = std::function<void(const TOpened& opened)>;

    TOpenTables();
    ~TOpenTables();
    TOpenTables(const TOpenTables&) = delete;
    TOpenTables& operator=(const TOpenTables&) = delete;

    // Opens the table at `address` as `credentials` say: `onOpened` is told once it is described
    // or cannot be. Tables asked for are opened side by side.
    void Open(TTableAddress address, TCredentials credentials, TTableSettings settings,
              TOnOpened onOpened);
    // Drops the tables still being described: nothing more is told of them.
    void StopOpening();

  private:
    void Described(std::shared_ptr<TTableSource> source, const QString& error,
                   const TOnOpened& onOpened);

    std::vector<std::shared_ptr<TTableSource>> Opening;
    std::vector<std::shared_ptr<TTableSource>> Opened;
};
