// The server rows of the network servers windows (the library's and the
// client's): status icon by the lowest free percentage against the user's
// error and warning levels, host name, comment ("NA" when empty), share
// counts, the space columns and the free-space bar; and the summary line
// "n Network Server(s) or NAS Storage Device(s), m Selected Share(s)".
// Also the record a row points to and the size text of a cell. Free
// functions, GUI thread only.
#pragma once

#include <cstdint>

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class TRV_HbkConfigUser;
class TRV_NetEnumManager;
class TRV_NetEnumServer;
class TRV_NetEnumShare;
class TRV_StatusLabel;

// Clears the view and adds one row per server of the manager, in list order.
void TRV_NetFillServerRows(QTreeWidget* view, TRV_NetEnumManager* manager, TRV_HbkConfigUser* userConfig);
// The status icon of a server row.
const char* TRV_NetServerIcon(const TRV_NetEnumServer* server, uint32_t errorLevel, uint32_t warningLevel);
int TRV_NetServersStatusLine(TRV_StatusLabel* label, TRV_NetEnumManager* manager);
// Sets the nine column headers and widths of a servers view.
void TRV_NetSetupServerColumns(QTreeWidget* view);

// The record stored in a row's column 0 (user role).
TRV_NetEnumShare* TRV_NetRowShare(QTreeWidgetItem* item);
TRV_NetEnumServer* TRV_NetRowServer(QTreeWidgetItem* item);
// TRV_FormatSize of the bytes.
QString TRV_NetSizeText(uint64_t bytes);
