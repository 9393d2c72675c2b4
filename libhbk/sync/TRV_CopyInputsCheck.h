// The checks a copy or move makes of its inputs and destinations before it
// starts: a destination, something to copy, and no destination that is an
// input, lies inside an input or holds one (the copies would be copied
// again, or the inputs overwritten). Paths are compared by what they
// resolve to: their canonical form, and the device and inode of each
// directory and its ancestors (a bind mount is the tree it shows). Used by the utility and by the desktop client's
// copy dialog, so both refuse with the same message. Any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/TRV_List.h"


class TRV_CopyInputsCheck {
public:
    // The message of the first check that fails, null when all pass.
    template <class Item>
    static const char* Problem(const TRV_List<uint32_t>* dests, const TRV_List<Item>* dirs,
                               const TRV_List<Item>* files)
    {
        return Check(dests, Names(dirs), Names(files));
    }

private:
    template <class Item>
    static std::vector<const char*> Names(const TRV_List<Item>* list)
    {
        std::vector<const char*> names;
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next)
            if (node->m_Name)
                names.push_back(node->m_Name);
        return names;
    }
    static const char* Check(const TRV_List<uint32_t>* dests, const std::vector<const char*>& dirs,
                             const std::vector<const char*>& files);
};
