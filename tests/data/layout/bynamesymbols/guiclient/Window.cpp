// The desktop client acts on paths a person picks: not read by the check.
#include <sys/stat.h>

int ProbeWindow(const char* path)
{
    return chmod(path, 0600);
}
