/*
 * Answers both questions afresh from system configuration at each call; a file or link that cannot
 * be read gives 0.
 */
#include "platform/TRV_OsInfo.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

int TRV_IsOsInDomain()
{
    std::ifstream config("/etc/sssd/sssd.conf");
    std::string line;
    while (std::getline(config, line)) {
        if (line.rfind("[domain/", 0) == 0)
            return 1;
    }
    return 0;
}

int TRV_IsOsServer()
{
    char target[256] = {};
    // readlink adds no terminating zero, so one byte is kept back for the zero written after the
    // check.
    const ssize_t length = readlink("/etc/systemd/system/default.target", target, sizeof(target) - 1);
    if (length <= 0)
        return 0;  // systemd's own default: the graphical target
    target[length] = '\0';
    return strstr(target, "graphical") ? 0 : 1;
}
