#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <optional>

#include "data/ColumnStore.h"
#include "data/Dialect.h"
#include "data/Follow.h"

// Follows a file image as a window would: adopts each step that succeeds, keeps its state on a
// bad token, and loads the whole image again when told it was rewritten.
class TImageFollower {
  public:
    // Read as a table in `table`, when set, rather than in the original format.
    explicit TImageFollower(std::optional<TDialectChoice> table = std::nullopt)
        : Table(std::move(table)) {}

    // Goes on from a load of `image`, Status left as it was, or from nothing read when the load
    // refuses it. Returns what no file could give, or nothing: a load that following cannot
    // start from.
    std::string Reload(std::string_view image);
    // Reads on from the state, at most readSize bytes beyond its tail at a time, as ReadAppended
    // would from a file holding `image`, until the image's end or a step that fails. Returns
    // what no file could give, or nothing: a rewrite once the header was whole, fingerprints
    // that are not the image's bytes, a token held longer than any number.
    std::string Grow(std::string_view image, std::size_t readSize);

    // The load of an image as the follower reads it.
    TLoadResult Load(std::string_view image) const;

    TFollowState State;
    TColumnStore Store;
    TFileReading Reading;
    TFollowStatus Status = TFollowStatus::Ok;
    std::string Detail;

  private:
    std::string StateDiffers(std::string_view image) const;

    std::optional<TDialectChoice> Table;
};

// The check of the follower's fuzz target, here so that the suite makes it on the fuzz corpus
// and on the fixtures the target finds. The input is a data file, written in parts and followed
// in reads of bounded sizes, the cuts and sizes drawn from the input's own bytes; after each
// part the follower's columns, summaries included, or its error are those of a whole load of
// the part; then so again with the input read as a table, in a dialect picked by its length, the
// reading's account of the columns included. Returns what differs first, or nothing.
std::string FollowAgainstWholeLoads(std::string_view file);
