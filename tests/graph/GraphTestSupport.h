// A one-curve window over columns of the test's own, in a shown MDI client.
#pragma once

#include <initializer_list>

#include "ColumnStore.h"
#include "GraphWindow.h"
#include "TestFiles.h"
#include "TestWindows.h"

struct TGraphFixture {
    TTestClient Client;
    TDdoubleColl X;
    TDdoubleColl Y;

    // A created window of client size width x height.
    TChildGraphWindow& Open(TDdoubleColl x, TDdoubleColl y, bool scrollBars = false,
                            int width = 300, int height = 200) {
        X = std::move(x);
        Y = std::move(y);
        auto* w = new TChildGraphWindow(*Client, "t", "v", &X, &Y, scrollBars);
        w->Create();
        TTestClient::SetClientSize(*w, width, height);
        return *w;
    }
};
