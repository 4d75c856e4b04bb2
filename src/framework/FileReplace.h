// Writing a whole file so that no reader ever sees it half-written, and the French report of a
// file that could not be written.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// Replaces the file at `path` (the system's 8-bit text) with `bytes`: a new file created
// exclusively beside it, flushed, then renamed over the name. A symbolic link at `path` is itself
// replaced, never written through. Returns the error number of a failure, or 0; on a failure the
// file at `path` is as it was and nothing is left beside it.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Takes the next piece of a file's content; false once writing has failed, when the producer
// may skip the rest.
using TByteSink = std::function<bool(std::span<const std::uint8_t> piece)>;
// The same, with a content too large to hold whole: `produce` hands it to the sink piece by
// piece. Whatever `produce` throws leaves the file as it was and nothing beside it, and goes on
// to the caller.
int ReplaceFileWith(const std::string& path, const std::function<void(const TByteSink&)>& produce);

// "Impossible d'écrire le fichier NAME : " and why, in French for the common causes.
QString WriteErrorText(const std::string& path, int error);
// The caption of that message.
QString WriteErrorCaption();
