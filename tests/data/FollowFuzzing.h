#pragma once

#include <string>
#include <string_view>

// The check of the follower's fuzz target, here so that the suite makes it on the fuzz corpus
// and on the fixtures the target finds. The input is a data file, written in parts and followed
// in reads of bounded sizes, the cuts and sizes drawn from the input's own bytes; after each
// part the follower's columns, summaries included, or its error are those of a whole load of
// the part, and its state stays bounded. Returns what differs first, or nothing.
std::string FollowAgainstWholeLoads(std::string_view file);
