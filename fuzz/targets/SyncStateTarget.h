// Fuzz target "sync_state": the two-way synchronization's pair state. The
// input is a set of items, each ended by a zero byte: its first byte picks
// the pair (0..3) and whether it is a directory, the rest is its relative
// path, any bytes but zero. Written and read back, every item must come
// back with its kind, size and time; the input itself read as a state file
// must be read or refused without fault.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/TRV_SyncPairState.h"
#include "fuzz/targets/FuzzCheck.h"

namespace hbk_fuzz {

inline int FuzzSyncState(const uint8_t* data, size_t size)
{
    {
        ScratchFile raw(data, size);
        if (raw.IsWritten()) {
            TRV_SyncPairState state;
            if (state.Load(raw.Path()))
                HBK_FUZZ_CHECK(state.HasState());
        }
    }
    struct Item {
        uint64_t Size;
        uint64_t Time;
    };
    // (pair, directory, path) -> what was recorded last.
    std::map<std::tuple<uint32_t, int, std::string>, Item> items;
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\0', start);
        if (end == std::string::npos)
            end = input.size();
        if (end > start + 1) {
            const auto head = static_cast<uint8_t>(input[start]);
            const std::string path = input.substr(start + 1, end - start - 1);
            const uint64_t value = std::hash<std::string>()(path);
            const int directory = head & 1;
            items[{static_cast<uint32_t>((head >> 1) & 3), directory, path}] =
                directory ? Item{0, 0} : Item{value & 0xFFFFFF, value >> 8};
        }
        start = end + 1;
    }

    ScratchFile scratch(nullptr, 0);
    const std::string file = std::string(scratch.Path()) + ".state";
    TRV_SyncPairState written;
    HBK_FUZZ_CHECK(written.Load(file) && !written.HasState());
    for (const auto& [key, item] : items) {
        const auto& [pair, directory, path] = key;
        if (directory)
            written.Record(pair, path, 1);
        else
            written.RecordFile(pair, path, item.Size, item.Time);
    }
    uint32_t error = 0;
    HBK_FUZZ_CHECK(written.Save(&error));
    TRV_SyncPairState read;
    HBK_FUZZ_CHECK(read.Load(file) && read.HasState());
    unlink(file.c_str());
    for (const auto& [key, item] : items) {
        const auto& [pair, directory, path] = key;
        HBK_FUZZ_CHECK(read.Contains(pair, path, directory));
        if (!directory) {
            uint64_t readSize = 0;
            uint64_t readTime = 0;
            HBK_FUZZ_CHECK(read.FindFile(pair, path, &readSize, &readTime));
            HBK_FUZZ_CHECK(readSize == item.Size && readTime == item.Time);
        }
    }
    return 0;
}

}  // namespace hbk_fuzz
