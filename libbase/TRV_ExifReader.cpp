/*
 * Fetches one EXIF tag as text by passing an image through libexif in two stages: a loader is fed
 * chunks of the file until it holds the raw EXIF block, then that block is parsed and searched for
 * the tag. The handle structs release the descriptor and the libexif objects on every return path.
 */
#include "TRV_ExifReader.h"

#include <fcntl.h>
#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "TRV_Errors.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

constexpr size_t kReadSize = 64 * 1024;

struct LoaderHandle {
    ExifLoader* Loader = exif_loader_new();
    ~LoaderHandle()
    {
        if (Loader)
            exif_loader_unref(Loader);
    }
};

struct DataHandle {
    ExifData* Data = exif_data_new();
    ~DataHandle()
    {
        if (Data)
            exif_data_unref(Data);
    }
};

struct FileHandle {
    int Fd = -1;
    ~FileHandle()
    {
        if (Fd >= 0)
            close(Fd);
    }
};

}  // namespace

TRV_ExifReader::TRV_ExifReader()
{
    SetObjectValid(1);
}

TRV_ExifReader::~TRV_ExifReader() = default;

int TRV_ExifReader::GetTagValue(const char* fileName, uint32_t tag, char* buffer, uint32_t capacity,
                                uint32_t* error) const
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    if (!fileName || !*fileName || !buffer || capacity == 0) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    FileHandle file;
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO; the type check
    // below then refuses it before any read.
    file.Fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.Fd < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    struct stat st;
    if (fstat(file.Fd, &st) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }

    LoaderHandle loader;
    DataHandle data;
    if (!loader.Loader || !data.Data) {
        SetError(error, TRV_ERR_NO_MEMORY);
        return 0;
    }
    // The loader takes bytes until it has the EXIF block (or knows there is
    // none): only the head of an image is read.
    unsigned char chunk[kReadSize];
    for (;;) {
        ssize_t got = read(file.Fd, chunk, sizeof(chunk));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, TRV_TranslateOsError(errno));
            return 0;
        }
        // A result of 0 from the loader means it wants no more data, which ends the loop as the
        // end of the file does.
        if (got == 0 || !exif_loader_write(loader.Loader, chunk, static_cast<unsigned int>(got)))
            break;
    }
    const unsigned char* raw = nullptr;
    unsigned int rawSize = 0;
    // The buffer still belongs to the loader, so it must be parsed before the handle releases it.
    exif_loader_get_buf(loader.Loader, &raw, &rawSize);
    if (!raw || rawSize == 0) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    // Following the specification would add the mandatory tags an image
    // lacks, with default values: a rule must see only what the file holds.
    exif_data_unset_option(data.Data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.Data, raw, rawSize);

    ExifEntry* entry = exif_data_get_entry(data.Data, static_cast<ExifTag>(tag));
    if (!entry) {
        // Returning 0 with no error tells a missing tag from a failure; the buffer is still the
        // empty string set at the start.
        SetError(error, TRV_ERR_NONE);
        return 0;
    }
    exif_entry_get_value(entry, buffer, capacity);
    SetError(error, TRV_ERR_NONE);
    return 1;
}
