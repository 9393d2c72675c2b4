// Reaches the system itself.
#include <unistd.h>

int RunnerPid() { return getpid(); }
