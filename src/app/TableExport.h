// plotix --export of a table: the table described on its server, then each picture's curves given
// the samples of the picture's full view at its size, as a window of that size asks for them. The
// run waits for the server (it has no window to keep alive), each query within its time limit.
#pragma once

#include <memory>
#include <string>

#include "app/TableSource.h"
#include "framework/WinTypes.h"
#include "graph/Curves.h"

class TTableExport {
  public:
    // Describes the table at `address`, the user and password from the environment. False, with
    // the message written as "caption: text", when it cannot be.
    bool Open(const std::string& address);
    // The file of the table's names, whose columns the pictures draw.
    std::shared_ptr<const TDataFile> Names() const { return Source->Names(); }
    // Gives `graph`'s curves, of the names file, the samples of the graph's full view at `size`.
    // False, with the message written, when the server cannot answer.
    bool Prepare(TGraph& graph, TSize size);

  private:
    std::shared_ptr<TTableSource> Source;
};
