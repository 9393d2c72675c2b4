// The inputs an engine that runs on inputs is given with its settings: the
// input directories and files (either may be null) and the inputs mode of
// the saved command, which the input expansion and the scanner take
// unchanged. Every such engine has the one Init shape
//   int Init(const Settings* operation, const TRV_EngineInputs& inputs);
// so that a task kind starts any of them with one template
// (libhbki/tasks/TRV_TaskKinds.cpp). Plain data; the lists are not owned.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

struct TRV_EngineInputs {
    const TRV_List<uint32_t>* Dirs = nullptr;
    const TRV_List<uint32_t>* Files = nullptr;
    uint32_t Mode = 0;
};
