#include "rules/content/TRV_TextFileLoad.h"

#include <cinttypes>
#include <exception>

#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"

int TRV_LoadTextFile(const char* path, const tagTRV_TEXT_FILE_MESSAGES& messages, std::string* content)
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_OPEN_READ, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, messages.Open, static_cast<unsigned long>(error), path);
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, messages.Size, static_cast<unsigned long>(error), path);
        return 0;
    }
    if (size == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, messages.Empty, path);
        return 0;
    }
    try {
        content->assign(static_cast<size_t>(size), '\0');
    } catch (const std::exception&) {
        TRV_REPORT(TRV_LEVEL_ERROR, messages.Buffer, size + 1);
        return 0;
    }
    uint64_t done = 0;
    while (done < size) {
        uint32_t part = size - done > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(size - done);
        uint32_t count = 0;
        if (!file.Read(&(*content)[done], part, &count, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, messages.Read, static_cast<unsigned long>(error), path);
            return 0;
        }
        if (count == 0)
            break;  // the file shrank while it was read
        done += count;
    }
    content->resize(static_cast<size_t>(done));
    return 1;
}
