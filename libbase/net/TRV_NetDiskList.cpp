/*
 * Finds a disk by its share path when the spelling of host and share may differ. Each path is
 * split into a root, compared loosely, and a rest, compared exactly.
 */
#include "net/TRV_NetDiskList.h"

#include <cstring>
#include <string>

#include "text/TRV_String.h"

namespace {

// Length of the "//host/share" part of a share path (either slash), 0 for
// another form.
size_t ShareRootLength(const char* path)
{
    auto isSep = [](char c) { return c == '/' || c == '\\'; };
    if (!path || !isSep(path[0]) || !isSep(path[1]) || !path[2] || isSep(path[2]))
        return 0;
    // For "//nas/data/x" the host ends at 5 and the share at 10, so 10 is returned; "//nas" and
    // "//nas/" give 0.
    size_t i = 2;
    while (path[i] && !isSep(path[i]))
        ++i;
    if (!path[i] || !path[i + 1])
        return 0;
    ++i;
    while (path[i] && !isSep(path[i]))
        ++i;
    return i;
}

bool SameShare(const char* a, const char* b)
{
    size_t rootA = ShareRootLength(a);
    size_t rootB = ShareRootLength(b);
    // Roots of different length cannot match, and a path without a root has no part to compare
    // loosely.
    if (!rootA || rootA != rootB)
        return strcmp(a, b) == 0;
    std::string headA(a, rootA);
    std::string headB(b, rootB);
    for (char& c : headA)
        c = c == '\\' ? '/' : c;
    for (char& c : headB)
        c = c == '\\' ? '/' : c;
    return TRV_StrCompareNoCase(headA.c_str(), headB.c_str()) && strcmp(a + rootA, b + rootB) == 0;
}

}  // namespace

int TRV_NetDiskList::GetDiskNoCase(const char* shareName, TRV_NetDisk** disk) const
{
    if (!shareName)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (SameShare(node->m_Item->GetShareName(), shareName)) {
            // Disk may be null to ask only whether there is a match; the disk handed out still
            // belongs to the list.
            if (disk)
                *disk = node->m_Item;
            return 1;
        }
    }
    return 0;
}
