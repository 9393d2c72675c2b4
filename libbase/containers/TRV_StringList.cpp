/*
 * Keeps heap copies of text lines in the inherited list and writes them out as one file. Both add
 * methods build a malloc'ed text and pass it to AddOwnedText, which links it in and counts its
 * bytes; Clear gives the texts back with free. Save walks from the head, gathers the lines into
 * blocks and sends them through a TRV_AtomicFile, which takes the place of the target at Commit.
 */
#include "containers/TRV_StringList.h"

#include "fs/TRV_AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

namespace {

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask()
{
    // Stands when /proc cannot be read or has no Umask line. umask() itself reports the mask only
    // by setting another, which would touch files created meanwhile by other threads.
    mode_t mask = 022;
    FILE* status = fopen("/proc/self/status", "re");
    if (!status)
        return mask;
    char line[256];
    while (fgets(line, sizeof(line), status)) {
        unsigned value = 0;
        // The kernel prints the mask in octal, hence %o: "0022" is read as 18.
        if (sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value);
            break;
        }
    }
    fclose(status);
    return mask;
}

}  // namespace

TRV_StringList::TRV_StringList() : TRV_List<char*>(0) {}

TRV_StringList::~TRV_StringList()
{
    Clear();
}

int TRV_StringList::Clear()
{
    // Texts go before the nodes, since the nodes hold the only pointers to them.
    for (auto* node = GetHead(); node; node = node->m_Next) {
        free(node->m_Item);
        node->m_Item = nullptr;
    }
    m_DataLength = 0;
    return TRV_List<char*>::Clear();
}

// Takes over the text even on failure: without a node it is freed here, so callers must not touch
// it after a 0.
int TRV_StringList::AddOwnedText(char* text, uint32_t length)
{
    if (!AddItemToTail(text)) {
        free(text);
        return 0;
    }
    // Summed in 64 bits so that the count stops at UINT32_MAX instead of wrapping. A line of 5
    // characters adds 6, the newline included.
    uint64_t total = static_cast<uint64_t>(m_DataLength) + length + 1;
    m_DataLength = total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
    return 1;
}

int TRV_StringList::AddString(const char* text)
{
    if (!text)
        return 0;
    size_t length = strlen(text);
    if (length >= UINT32_MAX)
        return 0;
    char* copy = static_cast<char*>(malloc(length + 1));
    if (!copy)
        return 0;
    memcpy(copy, text, length + 1);
    return AddOwnedText(copy, static_cast<uint32_t>(length));
}

int TRV_StringList::AddStringEx(const char* format, ...)
{
    if (!format)
        return 0;
    va_list args;
    va_start(args, format);
    // Formatting uses up a va_list, so the measuring pass gets its own copy.
    va_list measure;
    va_copy(measure, args);
    int needed = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    char* text = needed < 0 ? nullptr : static_cast<char*>(malloc(static_cast<size_t>(needed) + 1));
    if (text)
        vsnprintf(text, static_cast<size_t>(needed) + 1, format, args);
    va_end(args);
    if (!text)
        return 0;
    return AddOwnedText(text, static_cast<uint32_t>(needed));
}

int TRV_StringList::Save(const char* path, uint32_t* error)
{
    uint32_t result = TRV_ERR_NONE;
    if (!path || !*path) {
        result = TRV_ERR_INVALID_PARAM;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_StringList::Save: Invalid file name (ERR:%u)", result);
        if (error)
            *error = result;
        return 0;
    }

    // The new file keeps the mode of the one it replaces, or gets the mode a
    // newly created file would have.
    uint32_t mode = TRV_AtomicFile::ModeOf(path, 0666 & ~CurrentUmask());

    TRV_AtomicFile file;
    if (!file.Create(path, &result, mode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_StringList::Save: Cannot create file - %s (ERR:%u)", path, result);
        if (error)
            *error = result;
        return 0;
    }
    int written = 1;
    std::string block;
    for (auto* node = GetHead(); node && written; node = node->m_Next) {
        if (node->m_Item)
            block += node->m_Item;
        block += '\n';
        if (block.size() >= 65536) {
            written = file.Write(block, &result);
            block.clear();
        }
    }
    if (written)
        written = file.Write(block, &result);
    // A failed write skips Commit, and written then selects the report's wording.
    if (!written || !file.Commit(&result)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_StringList::Save: %s - %s (ERR:%u)",
                   written ? "Cannot replace file" : "Cannot write file", path, result);
        if (error)
            *error = result;
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
