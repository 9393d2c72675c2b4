// The version information of a Windows program file (.exe, .dll) read by
// our own small PE reader, for the program rule: after LoadFileInfo the
// object holds one field per value of the file's version strings
// ("CompanyName", "ProductName", "FileVersion" ...), taken from its first
// string table (later tables only add names not seen before). Works on
// Windows binaries wherever they are stored; other files (ELF, scripts,
// images) have no version information. One thread uses an object at a time.
#pragma once

#include <cstdint>

#include "TRV_ConfigObj.h"

class TRV_ExeVersion : public TRV_ConfigObj {
public:
    TRV_ExeVersion();
    ~TRV_ExeVersion() override;

    // Reads the file's version strings into this object (replacing what it
    // held) and puts the value named valueName (exact name) into the
    // buffer, cut to the capacity. 1 when the value exists. 0 with the
    // system's error when the file cannot be read, with 100139 when it has
    // no readable version information, or with 100113 when it has but not
    // this value (the buffer is then empty).
    int LoadFileInfo(const char* path, const char* valueName, char* buffer, uint32_t capacity, uint32_t* error);
};
