// TRV_FimItem: one file of an integrity baseline as the signature data file
// records it: size, mode bits, creation and modification times (absolute
// times), owner ("user:group", "NA" when it cannot be read), content
// signature and full path, or the mark that the file could not be read. A plain value; no locking.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

// Longest signature a baseline holds (SHA-512, BLAKE2b).
constexpr uint32_t TRV_FIM_MAX_SIGNATURE = 64;

class TRV_FimItem : public TRV_Object {
public:
    TRV_FimItem();
    ~TRV_FimItem() override;

    // Back to the empty item: zero values, empty owner and path, no signature.
    void Reset();

    uint64_t Size;
    uint32_t Attributes;  // st_mode: type and permission bits
    uint64_t CreationTime;
    uint64_t ModificationTime;
    char Owner[TRV_MAX_NAME];
    uint8_t Signature[TRV_FIM_MAX_SIGNATURE];
    uint32_t SignatureLength;
    int32_t Unreadable;   // the file could not be read when the baseline was taken
    char Path[TRV_MAX_PATH];
};
