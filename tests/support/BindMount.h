// Test helper: a bind mount of a directory at another place for the life of
// the object (root only; Mounted() says whether it worked).
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <string>

#include "support/ScratchMount.h"

class BindMount : public ScratchMount {
public:
    BindMount(const std::string& from, const std::string& to)
        : ScratchMount(to, mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0 ? 0 : errno)
    {
    }
};
