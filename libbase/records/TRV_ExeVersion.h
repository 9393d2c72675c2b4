// Program versions: the version information of Windows program files (the
// "CompanyName", "ProductName" ... texts of a PE file's VS_VERSIONINFO
// resource), read by our own small PE reader so that it works for programs
// lying on Linux disks and shares, and the number of a dotted version text.
// A TRV_ExeVersion is a configuration object whose fields are the version
// texts of the last file loaded (field name = entry name, value = UTF-8
// text). One thread uses an object at a time; the free function is
// thread-safe.
//
// Files that are not PE images (ELF programs, scripts, documents) and PE
// images without a version resource have no version information.
#pragma once

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"

// Longest version resource read (the resource's own length is 16-bit).
constexpr uint32_t TRV_EXE_VERSION_MAX_RESOURCE = 0xFFFF;

class TRV_ExeVersion : public TRV_ConfigObj {
public:
    TRV_ExeVersion();
    ~TRV_ExeVersion() override;

    TRV_ExeVersion(const TRV_ExeVersion&) = delete;
    TRV_ExeVersion& operator=(const TRV_ExeVersion&) = delete;

    // Replaces the fields by the string entries of the file's version
    // information, in resource order (the first of two equal names is kept).
    // 0 with an error when the file cannot be read (its system error), is
    // not a PE image, or has no version texts (100139, no report: most files
    // simply have none); the object is then empty.
    int LoadFileInfo(const char* path, uint32_t* error);

    // Loads the file and copies the value of the named entry into the
    // buffer (cut to the capacity). 0 when the file has no version
    // information or no such entry (100184 then), or the value was cut
    // (100193, the cut text is written).
    int LoadFileInfo(const char* path, const char* name, char* buffer, uint32_t capacity,
                     uint32_t* error);
};

// The number of a dotted version text "major.minor.build": major * 10000 +
// minor * 100 + build ("16.8.24" gives 160824). Missing parts count 0,
// parts after the third are ignored, reading of a part stops at its first
// non-digit. 0 for a null or empty text.
uint32_t TRV_GetAbsVersion(const char* version);
