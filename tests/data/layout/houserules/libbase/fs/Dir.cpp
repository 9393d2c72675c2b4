// The platform layer may include the system headers.
#include <dirent.h>
#include <sys/stat.h>
