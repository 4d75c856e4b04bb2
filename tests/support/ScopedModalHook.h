// A modal hook for one scope: installed when the guard is made, removed when it goes, however the
// test leaves the scope, so that the next test meets the real modal loop.
#pragma once

#include <utility>

#include "framework/Modal.h"

class TScopedModalHook {
  public:
    explicit TScopedModalHook(TModalHook hook) { SetModalHook(std::move(hook)); }
    ~TScopedModalHook() { SetModalHook({}); }
    TScopedModalHook(const TScopedModalHook&) = delete;
    TScopedModalHook& operator=(const TScopedModalHook&) = delete;
};
