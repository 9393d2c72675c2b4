#include "network/TRV_NetShareSort.h"

#include <QDesktopServices>
#include <QUrl>

#include <string>

#include "network/TRV_NetShareFilter.h"

namespace {

struct ColumnCodes {
    int Sorts;
    uint32_t First;
    uint32_t Second;
};

// Per table, the codes of columns 0..n; columns beyond sort by total,
// largest first.
const ColumnCodes kServerColumns[] = {{0, 0, 0},   {1, 0, 1},   {1, 14, 15}, {1, 3, 2}, {1, 5, 4},
                                      {1, 7, 6},   {1, 9, 8},   {1, 11, 10}, {1, 13, 12}};
const ColumnCodes kServerShareColumns[] = {{0, 0, 0}, {1, 7, 7},  {1, 0, 1},   {1, 14, 15},
                                           {1, 7, 6}, {1, 9, 8},  {1, 11, 10}, {1, 13, 12}};
const ColumnCodes kBrowserColumns[] = {{0, 0, 0}, {1, 0, 1}, {1, 14, 15}, {1, 7, 6}, {1, 9, 8}, {1, 11, 10}};
const ColumnCodes kClientShareColumns[] = {{0, 0, 0}, {1, 0, 1},   {1, 14, 15}, {1, 7, 6},
                                           {1, 9, 8}, {1, 11, 10}, {1, 13, 12}};

template <size_t N>
int Pick(const ColumnCodes (&columns)[N], int column, uint32_t* code)
{
    if (column < 0)
        return 0;
    if (static_cast<size_t>(column) >= N) {
        *code = 7;
        return 1;
    }
    const ColumnCodes& codes = columns[column];
    if (!codes.Sorts)
        return 0;
    *code = *code == codes.First ? codes.Second : codes.First;
    return 1;
}

}  // namespace

int TRV_NetShareSort::NextCode(Table table, int column, uint32_t* code, Qt::SortOrder* order)
{
    int picked = 0;
    switch (table) {
    case kServers: picked = Pick(kServerColumns, column, code); break;
    case kServerShares: picked = Pick(kServerShareColumns, column, code); break;
    case kBrowser: picked = Pick(kBrowserColumns, column, code); break;
    case kClientShares: picked = Pick(kClientShareColumns, column, code); break;
    }
    if (picked && order)
        *order = (*code & 1u) ? Qt::DescendingOrder : Qt::AscendingOrder;
    return picked;
}

void TRV_NetShareSort::OpenShare(const char* path)
{
    // Built part by part, so that no text of the path can change what the
    // address names.
    const std::string host = TRV_NetShareFilter::ServerOf(path);
    const std::string share = TRV_NetShareFilter::ShareOf(path);
    if (host.empty() || share.empty())
        return;
    QUrl url;
    url.setScheme("smb");
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(':') == colon) {
        url.setHost(QString::fromUtf8(host.substr(0, colon)));
        url.setPort(QString::fromStdString(host.substr(colon + 1)).toInt());
    } else {
        url.setHost(QString::fromUtf8(host));
    }
    url.setPath("/" + QString::fromUtf8(share));
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
