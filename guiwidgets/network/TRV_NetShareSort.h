// What the network windows share about their lists: the sort code a header
// click gives (each column has a first and a second code; a click gives the
// second when the first is current, else the first; even codes ascending,
// odd descending), the tables of the five windows, and opening a share in
// the desktop's file manager. Free of state; GUI thread only.
#pragma once

#include <Qt>

#include <cstdint>

class TRV_NetShareSort {
public:
    enum Table { kServers, kServerShares, kBrowser, kClientShares };
    // The code after a click on the column; 0 when the column sorts
    // nothing (the icon column).
    static int NextCode(Table table, int column, uint32_t* code, Qt::SortOrder* order);
    // Opens "//host/share" as smb://host/share; the result is not checked.
    static void OpenShare(const char* path);
};
