// The read-only gate check's probe (scripts/gate-calls.py): calls that change
// files with and without the gate asked first.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

int TRV_GateRefuses(const char* verb, const char* path, uint32_t* error);

// Refused: no gate asked.
int RemoveUnasked(const char* path)
{
    return unlink(path);
}

int ChangeModeUnasked(int fd)
{
    return fchmod(fd, 0600);
}

// Passes: the gate is asked first.
int RemoveAsked(const char* path)
{
    if (TRV_GateRefuses("remove", path, nullptr))
        return -1;
    return unlink(path);
}

namespace {

// Passes: a helper of its own whose only caller asks the gate.
__attribute__((noinline)) int RenameHelper(const char* from, const char* to)
{
    return rename(from, to);
}

// Refused: a helper of its own with one caller that does not ask.
__attribute__((noinline)) int TruncateHelper(int fd)
{
    return ftruncate(fd, 0);
}

}  // namespace

int RenameAsked(const char* from, const char* to)
{
    if (TRV_GateRefuses("rename or move", from, nullptr))
        return -1;
    return RenameHelper(from, to);
}

int TruncateAsked(int fd, const char* path)
{
    if (TRV_GateRefuses("write", path, nullptr))
        return -1;
    return TruncateHelper(fd);
}

int TruncateUnasked(int fd)
{
    return TruncateHelper(fd);
}

// Passes: listed with its reason.
int MakeListed(const char* path)
{
    return mkdir(path, 0700);
}
