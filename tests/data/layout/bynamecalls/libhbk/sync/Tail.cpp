// Forms a line alone does not show: a flag on the next line, flags in a
// variable, a comment that names O_NOFOLLOW beside an open without it, fopen
// modes that update or are not a literal; then the same done right.
#include <fcntl.h>

void Tail(const char* path, int dirFd, int flags, const char* mode)
{
    int split = open(path,
                     O_WRONLY | O_CREAT, 0644);
    int variable = open(path, flags, 0644);
    int commented = open(path, O_WRONLY | O_CREAT, 0644);  // not O_NOFOLLOW
    FILE* update = fopen(path, "r+");
    FILE* chosen = fopen(path, mode);
    int splitSafe = openat(dirFd, "name",
                           O_WRONLY | O_CREAT | O_NOFOLLOW, 0600);
    FILE* text = fopen(path, "re");
}
