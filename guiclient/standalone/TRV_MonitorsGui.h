// The stand-alone monitors window (-monitors_mode): the disk space
// monitors window of the connected server as the process's only window.
// Configuration, connection and messages as every stand-alone window
// (TRV_StandaloneGui). GUI thread only.
#pragma once

#include "standalone/TRV_StandaloneGui.h"

class TRV_MonitorsGui : public TRV_StandaloneGui {
public:
    TRV_MonitorsGui(QApplication* application, TRV_ConfigObj* params);

    // Loads the configuration, connects and shows the window until it is
    // closed; 0 when a step failed or the monitor list cannot be read (the
    // window is then not shown).
    int Run() override;
};
