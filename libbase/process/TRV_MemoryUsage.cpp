/*
 * Reads the process's own memory figures from the kernel's status text, and separately asks the
 * allocator to hand free pages back. The two calls share no state.
 */
#include "process/TRV_MemoryUsage.h"

#include <malloc.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

// The sanitizers' allocator keeps freed blocks in its own quarantine and
// arenas, out of the C library's reach; present only in such builds.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace {

// "VmRSS:	  123456 kB" -> 123456 * 1024.
bool ReadKilobytes(const char* line, const char* key, uint64_t* bytes)
{
    // The key includes its colon, so a longer field name that merely starts alike does not match.
    const size_t keyLength = strlen(key);
    if (strncmp(line, key, keyLength) != 0)
        return false;
    uint64_t kilobytes = 0;
    // The blank in the format skips the tab and padding; the result counts only the number, so the
    // unit is not verified.
    if (sscanf(line + keyLength, " %" SCNu64 " kB", &kilobytes) != 1)
        return false;
    *bytes = kilobytes * 1024;
    return true;
}

}  // namespace

int TRV_GetMemoryUsage(uint64_t* resident, uint64_t* virtualSize)
{
    uint64_t rss = 0;
    uint64_t size = 0;
    bool haveRss = false;
    bool haveSize = false;
    if (FILE* status = fopen("/proc/self/status", "re")) {
        char line[256];
        while (fgets(line, sizeof(line), status)) {
            // Later lines fail to match, and the old flag keeps the earlier hit.
            haveRss = ReadKilobytes(line, "VmRSS:", &rss) || haveRss;
            haveSize = ReadKilobytes(line, "VmSize:", &size) || haveSize;
        }
        fclose(status);
    }
    const int ok = haveRss && haveSize ? 1 : 0;
    if (resident)
        *resident = ok ? rss : 0;
    if (virtualSize)
        *virtualSize = ok ? size : 0;
    return ok;
}

int TRV_ReleaseFreeMemory()
{
    // A weak symbol that nothing defines has a null address, so this tests whether the function
    // was linked in.
    if (__sanitizer_purge_allocator) {
        __sanitizer_purge_allocator();
        return 1;
    }
    return malloc_trim(0);
}
