// The share search of the dialogs that let the user pick a share from the
// network: a whole-network search (regular shares, at most four workers)
// followed in the network search window, then the shares browser; the
// caller's function reads the browser once it was accepted. Failures are
// reported under the caller's method name ("<method>: cannot enumerate
// network servers.", "cannot init net enum manager.", "cannot init
// progress dialog.") and end the search. Free function, GUI thread only.
#pragma once

#include <functional>

class QWidget;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SharesBrowseDlg;

// 1 when the browser was accepted (and the function ran).
int TRV_NetBrowseShares(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* method,
                        const std::function<void(TRV_SharesBrowseDlg*)>& accepted);
// The workers of a search: the processor count, at most the limit, at
// least 1.
unsigned long TRV_NetWorkerCount(unsigned long limit);
