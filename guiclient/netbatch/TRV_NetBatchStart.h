// What the client's network windows share to run saved analysis commands
// over network shares as a batch command on the server: the user picks the
// commands (and, where offered, the report mode), the batch command named
// "Batch Command (<date time>)" is stored and started, and the batch process
// window follows it. Every failure is logged under the caller's method and
// ends the action; what reached the server stays there. Free function, GUI
// thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

class QWidget;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

struct tagTRV_NET_BATCH_TEXTS {
    const char* Method;     // "TRV_ClientNetworkDlg::ExecuteBatchCommand"
    const char* HostError;  // log text after the method, one %s: the host
    const char* ShareError; // one %s: the share
};

// hosts: host names with their share paths, in order. withServerMode: the
// report mode choice offers "per server" too (else it is per share).
// 1 when the batch command was started.
int TRV_NetStartBatch(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                      TRV_HarbrookInterface* server,
                      const std::vector<std::pair<std::string, std::vector<std::string>>>& hosts, int withServerMode,
                      const tagTRV_NET_BATCH_TEXTS& texts);
