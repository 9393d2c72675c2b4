// Reads one EXIF tag of a JPEG image as text, for the EXIF rule. The reader
// keeps no state between calls, so one object serves every worker thread of
// a rule list at once. The file is read only up to its EXIF segment (at most
// the first segments before the image data); only regular files are opened.
//
// Tags are looked up in the image's first IFD, the EXIF IFD, the GPS IFD and
// the interoperability IFD. Texts: ASCII values as stored (trailing blanks
// dropped); numbers in decimal; rationals as "n/d" ("n" when d is 1);
// several values separated by one blank; UNDEFINED values as text when they
// are printable ("0230"), else their bytes in decimal; a user comment
// without its 8-byte character-code prefix.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ExifReader : public TRV_Object {
public:
    TRV_ExifReader();
    TRV_ExifReader(const TRV_ExifReader&) = default;
    TRV_ExifReader& operator=(const TRV_ExifReader&) = default;
    ~TRV_ExifReader() override;

    // 1 and the tag's text (cut to the capacity) when the image has the
    // tag; 0 (empty buffer) when it has not, is no JPEG with EXIF data, or
    // cannot be read.
    int GetTagValue(const char* path, uint32_t tag, char* buffer, uint32_t capacity) const;
};
