// The file types of the file views (user configuration), keyed by
// extension: each node is named by the type's extension. The list owns its
// types. Stored as its own child object "FileTypes" of the parent given to
// Serialize, one child per type in order. Not thread-safe: the owner guards
// it. Not copied by value.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "records/TRV_FileType.h"

class TRV_ConfigObj;

class TRV_FileTypeList : public TRV_List<TRV_FileType*> {
public:
    TRV_FileTypeList();
    ~TRV_FileTypeList() override;

    // First exact match of the extension (callers pass it upper case, as
    // file tasks keep it).
    int GetFileType(const char* extension, TRV_FileType** type) const { return GetItem(extension, type); }
    int IsFileTypeExists(const char* extension) const { return IsItemValid(extension); }

    // Appends a type; the extension is kept upper case (ASCII letters). 0
    // for an empty extension, an extension already listed ("Duplicate file
    // type - %s") or when memory runs out.
    int AddFileType(const char* extension, const char* displayName, const char* bgColor, const char* fgColor,
                    int32_t bold);
    int ClearAll();

    // Adds the child "FileTypes" to the parent with one child per type.
    int Serialize(TRV_ConfigObj* parent) const;
    // Replaces the list with the parent's "FileTypes" child; 0 when the
    // child is missing or a type cannot be read (the types before it kept).
    int Deserialize(const TRV_ConfigObj* parent);
};
