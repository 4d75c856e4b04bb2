#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "data/ByteSource.h"
#include "data/Follow.h"
#include "data/LoaderTuning.h"

TFollowRead ReadAppended(const std::string& path, const TFollowState& state, std::size_t maxBytes) {
    TFollowRead read;
    TFileSource file(path);
    const auto failed = [&] {
        const TLoadStatus status = file.FailureStatus();
        // A file shrinking while read is no continuation of the bytes consumed.
        read.Status = status == TLoadStatus::NotFound  ? TFollowStatus::NotFound
                      : status == TLoadStatus::Changed ? TFollowStatus::Rewritten
                                                       : TFollowStatus::Unreadable;
        read.Detail = file.FailureDetail();
        return read;
    };
    if (!file.IsOpen()) {
        return failed();
    }
    TAppendedBytes& appended = read.Appended;
    appended.File = file.Identity();
    appended.FileSize = file.Size();
    appended.Modified = file.ModifiedTime();
    if ((state.File && state.File != appended.File) || appended.FileSize < state.Consumed) {
        read.Status = TFollowStatus::Rewritten;
        return read;
    }
    if (!state.Head.empty()) {
        std::string head(state.Head.size(), '\0');
        std::string_view bytes;
        if (!file.Read(state.HeadOffset, head, bytes)) {
            return failed();
        }
        if (bytes != state.Head) {
            read.Status = TFollowStatus::Rewritten;
            return read;
        }
    }
    appended.Offset = state.Consumed - state.Tail.size();
    const std::uint64_t length =
        std::min<std::uint64_t>(appended.FileSize - appended.Offset, state.Tail.size() + maxBytes);
    appended.Bytes.resize(static_cast<std::size_t>(length));
    std::string_view bytes;
    if (!file.Read(appended.Offset, appended.Bytes, bytes)) {
        return failed();
    }
    appended.Bytes.resize(bytes.size());
    return read;
}

TFollowedLoad LoadFollowedFile(const std::string& path, const TLoadOptions& options) {
    TFollowedLoad followed;
    TFileSource file(path);
    followed.Load = ReadOpenDataFile(file, options, TLoaderTuning{});
    if (followed.Load.Status != TLoadStatus::Ok) {
        return followed;
    }
    TFollowResult start = StartFollowing(file, followed.Load, file.ModifiedTime());
    // The state must be that of the very bytes loaded.
    if (start.Status != TFollowStatus::Ok || !file.Unchanged()) {
        followed.Load = {file.FailureStatus(), {}, file.FailureDetail()};
        return followed;
    }
    followed.State = std::move(start.State);
    followed.State.File = file.Identity();
    return followed;
}
