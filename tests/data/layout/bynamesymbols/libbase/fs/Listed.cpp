// A listed use: its own file and call are allowed, with a reason.
#include <sys/stat.h>

int ProbeListed(const char* held)
{
    return chmod(held, 0600);
}
