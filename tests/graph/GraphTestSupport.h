// A one-curve window over columns of the test's own, in a shown MDI client.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "GraphWindowProbe.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "data/ColumnStore.h"
#include "graph/GraphWindow.h"

struct TGraphFixture {
    TTestClient Client;

    // A created window of column "v" against column "t", of client size width x height.
    TChildGraphWindow& Open(TDdoubleColl x, TDdoubleColl y, bool scrollBars = false,
                            int width = 300, int height = 200) {
        std::vector<TDdoubleColl> columns;
        columns.push_back(std::move(x));
        columns.push_back(std::move(y));
        auto* w = new TChildGraphWindow(*Client, DataFileOf({"t", "v"}, std::move(columns)), 0, 1,
                                        scrollBars);
        w->Create();
        TTestClient::SetClientSize(*w, width, height);
        return *w;
    }
};
