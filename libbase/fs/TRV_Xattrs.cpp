/*
 * Copies the extended attributes of one file to another through a single template, CopyXattrsOf,
 * that does the listing, reading and setting. Three small structs give it the system calls for
 * path to path, descriptor to descriptor and path to descriptor. The public functions ask the
 * read-only gate about the destination first, then move to a descriptor variant when a path names
 * a file already held open: TRV_CopyXattrs may pass on to TRV_CopyXattrsTo, and that to
 * TRV_CopyXattrsFd.
 */
#include "fs/TRV_Xattrs.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_ReplaceFile.h"

namespace {

// The lengths count the dot, so "user.note" matches while "username" does not; names such as
// system.posix_acl_access fall through.
bool Copied(const char* name)
{
    return strncmp(name, "user.", 5) == 0 || strncmp(name, "security.", 9) == 0 || strncmp(name, "trusted.", 8) == 0;
}

// The copy, by the calls of one kind of end (paths or descriptors).
template <typename Ends>
int CopyXattrsOf(const Ends& ends, uint32_t* notSet, uint32_t* error)
{
    if (notSet)
        *notSet = 0;
    if (error)
        *error = TRV_ERR_NONE;
    if (!ends.Valid()) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // Most files have none: one call finds that out.
    char small[1024];
    std::vector<char> large;
    char* names = small;
    ssize_t length = ends.List(small, sizeof(small));
    // ERANGE means the list did not fit. A list of 3000 bytes is asked for its size and read into
    // 3001; if it grew in between, the loop sizes it again.
    while (length < 0 && errno == ERANGE) {
        const ssize_t need = ends.List(nullptr, 0);
        // errno now comes from the size query, and length is still negative, so the error handling
        // below reports this failure.
        if (need < 0)
            break;
        large.resize(static_cast<size_t>(need) + 1);
        names = large.data();
        length = ends.List(names, large.size());
    }
    if (length < 0) {
        if (errno == ENOTSUP)
            return 1;  // a file system without them: nothing to copy
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    std::vector<char> value;
    uint32_t failed = 0;
    // The names lie one after another, each with its null byte: "user.a" and "user.bc" make 15
    // bytes, and at goes 0, 7, 15.
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(strlen(names + at)) + 1) {
        const char* name = names + at;
        if (!Copied(name))
            continue;
        ssize_t size = ends.Get(name, nullptr, 0);
        if (size < 0)
            continue;  // gone meanwhile
        // The extra byte keeps the buffer size above zero for an empty value, since a size of 0
        // would only query the length again.
        value.resize(static_cast<size_t>(size) + 1);
        size = ends.Get(name, value.data(), value.size());
        if (size < 0)
            continue;
        // A refused attribute is counted and the rest still go on, so the result stays 1 and only
        // notSet tells of the loss.
        if (ends.Set(name, value.data(), static_cast<size_t>(size)) != 0)
            ++failed;
    }
    if (notSet)
        *notSet = failed;
    return 1;
}

// The l-calls act on a symbolic link itself. The structs here share member names because the
// template calls them by name; they own neither strings nor descriptors.
struct XattrPathEnds {
    const char* Source;
    const char* Destination;
    bool Valid() const { return Source && Destination; }
    ssize_t List(char* names, size_t size) const { return llistxattr(Source, names, size); }
    ssize_t Get(const char* name, void* value, size_t size) const { return lgetxattr(Source, name, value, size); }
    int Set(const char* name, const void* value, size_t size) const
    {
        return lsetxattr(Destination, name, value, size, 0);
    }
};

struct XattrFdEnds {
    int Source;
    int Destination;
    bool Valid() const { return Source >= 0 && Destination >= 0; }
    ssize_t List(char* names, size_t size) const { return flistxattr(Source, names, size); }
    ssize_t Get(const char* name, void* value, size_t size) const { return fgetxattr(Source, name, value, size); }
    int Set(const char* name, const void* value, size_t size) const
    {
        return fsetxattr(Destination, name, value, size, 0);
    }
};

// A source reached by its path, a destination held open (the copy the
// caller made and still holds).
struct XattrPathToFdEnds {
    const char* Source;
    int Destination;
    bool Valid() const { return Source && Destination >= 0; }
    ssize_t List(char* names, size_t size) const { return llistxattr(Source, names, size); }
    ssize_t Get(const char* name, void* value, size_t size) const { return lgetxattr(Source, name, value, size); }
    int Set(const char* name, const void* value, size_t size) const
    {
        return fsetxattr(Destination, name, value, size, 0);
    }
};

}  // namespace

int TRV_CopyXattrsTo(const char* source, int destination, uint32_t* notSet, uint32_t* error)
{
    // The gate comes before any work, and is asked again if the call is passed on to the
    // descriptor variant.
    if (TRV_GateRefusesFd(TRV_GATE_METADATA, destination, error))
        return 0;
    // A held descriptor's own path (/proc/self/fd/N) is a link the l-calls
    // would read themselves: the file is read through that descriptor.
    if (const int held = source ? TRV_HeldFileOf(source) : -1; held >= 0)
        return TRV_CopyXattrsFd(held, destination, notSet, error);
    return CopyXattrsOf(XattrPathToFdEnds{source, destination}, notSet, error);
}

int TRV_CopyXattrs(const char* source, const char* destination, uint32_t* notSet, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, destination, error))
        return 0;
    // A held descriptor's own path: set through that descriptor.
    if (const int held = TRV_HeldFileOf(destination); held >= 0)
        return TRV_CopyXattrsTo(source, held, notSet, error);
    return CopyXattrsOf(XattrPathEnds{source, destination}, notSet, error);
}

int TRV_CopyXattrsFd(int source, int destination, uint32_t* notSet, uint32_t* error)
{
    if (TRV_GateRefusesFd(TRV_GATE_METADATA, destination, error))
        return 0;
    return CopyXattrsOf(XattrFdEnds{source, destination}, notSet, error);
}
