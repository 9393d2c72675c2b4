// The command host a GUI action controller may be given: the part of the
// client that starts saved commands (by name, with input lists). The
// controller only forwards to it; it is optional and not owned.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_HbkManager {
public:
    TRV_HbkManager() = default;
    TRV_HbkManager(const TRV_HbkManager&) = default;
    TRV_HbkManager& operator=(const TRV_HbkManager&) = default;
    virtual ~TRV_HbkManager() = default;

    // Starts the saved command of that name on the inputs; 1 when started.
    virtual int ExecuteUserCommand(const char* commandName, uint32_t startMode, TRV_List<uint32_t>* inputDirs,
                                   TRV_List<uint32_t>* inputFiles, int showProgress) = 0;
};
