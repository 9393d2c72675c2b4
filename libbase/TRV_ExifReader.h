// TRV_ExifReader: reads one EXIF tag of an image file (JPEG) as display
// text, through libexif. The reader keeps no state between calls: every
// GetTagValue opens, parses and releases the file's EXIF data on its own,
// so one reader may serve several threads at once. Copies are independent.
#pragma once

#include <cstdint>

#include "TRV_Object.h"

class TRV_ExifReader : public TRV_Object {
public:
    TRV_ExifReader();
    ~TRV_ExifReader() override;

    // The text of the tag (an EXIF tag number, looked up in the image's
    // IFD 0, IFD 1, EXIF, GPS and interoperability directories in that
    // order) of the image at fileName, cut to the capacity. 1 when the
    // image has the tag; 0 when it has not, or the file cannot be read, is
    // not a regular file or holds no EXIF data (the error then says which:
    // the operating system's, 100139 for no EXIF data or not a regular
    // file, 0 for a missing tag). Only the tags the file holds count: none
    // is made up from defaults of the EXIF standard.
    int GetTagValue(const char* fileName, uint32_t tag, char* buffer, uint32_t capacity,
                    uint32_t* error = nullptr) const;
};
