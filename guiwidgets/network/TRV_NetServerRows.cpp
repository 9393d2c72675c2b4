#include "network/TRV_NetServerRows.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "config/TRV_HbkConfigUser.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_NetSpaceBar.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

QString TRV_NetSizeText(uint64_t bytes)
{
    char buffer[260];
    TRV_FormatSize(bytes, buffer, sizeof(buffer));
    return QString::fromUtf8(buffer);
}

TRV_NetEnumShare* TRV_NetRowShare(QTreeWidgetItem* item)
{
    return item ? static_cast<TRV_NetEnumShare*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

TRV_NetEnumServer* TRV_NetRowServer(QTreeWidgetItem* item)
{
    return item ? static_cast<TRV_NetEnumServer*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

const char* TRV_NetServerIcon(const TRV_NetEnumServer* server, uint32_t errorLevel, uint32_t warningLevel)
{
    const uint64_t total = server->GetTotalDiskSpace(0);
    if (total && static_cast<double>(errorLevel) > server->GetMinFreeSpacePercent())
        return ":/images/error_16px.png";
    if (total && static_cast<double>(warningLevel) > server->GetMinFreeSpacePercent())
        return ":/images/warning_16px.png";
    return server->GetFreeDiskSpace(0) ? ":/images/ready_16px.png" : ":/images/idle_16px.png";
}

void TRV_NetSetupServerColumns(QTreeWidget* view)
{
    view->setHeaderLabels({"", "Server", "Comment", "Shares", "Selected", "Total", "Used", "Free", "Free (%)"});
    const int widths[] = {24, 130, 90, 56, 60, 84, 84, 84, 60};
    for (int i = 0; i < 9; ++i)
        view->setColumnWidth(i, widths[i]);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(false);
}

void TRV_NetFillServerRows(QTreeWidget* view, TRV_NetEnumManager* manager, TRV_HbkConfigUser* userConfig)
{
    view->clear();
    const uint32_t errorLevel = userConfig ? userConfig->GetDiskSpaceError() : 1;
    const uint32_t warningLevel = userConfig ? userConfig->GetDiskSpaceWarning() : 5;
    for (auto* node = manager->GetServerList()->GetHead(); node; node = node->m_Next) {
        TRV_NetEnumServer* server = node->m_Item;
        auto* item = new QTreeWidgetItem(view);
        item->setIcon(0, QIcon(TRV_NetServerIcon(server, errorLevel, warningLevel)));
        item->setText(1, QString::fromUtf8(server->GetHostName()));
        item->setText(2, QString::fromUtf8(*server->GetComment() ? server->GetComment() : "NA"));
        item->setText(3, QString::number(server->GetShareCount()));
        item->setText(4, QString::number(server->GetSelectedShareCount()));
        item->setText(5, TRV_NetSizeText(server->GetTotalDiskSpace(1)));
        item->setText(6, TRV_NetSizeText(server->GetUsedDiskSpace(1)));
        item->setText(7, TRV_NetSizeText(server->GetFreeDiskSpace(1)));
        const uint64_t total = server->GetTotalDiskSpace(0);
        item->setData(8, Qt::DecorationRole,
                      TRV_NetSpaceBar(80, server->GetFreeDiskSpace(0), total,
                                      total ? TRV_NetSpacePercentText(server->GetFreeSpacePercent()) : QString()));
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(server));
    }
}

int TRV_NetServersStatusLine(TRV_StatusLabel* label, TRV_NetEnumManager* manager)
{
    const uint32_t servers = manager->GetServerCount();
    const uint32_t shares = manager->GetSelectedShares();
    const char* plural = servers == 1 ? "" : "s";
    const std::string count = shares ? std::to_string(shares) : std::string("No");
    return label->SetStatusStringEx(shares ? 3 : 7, "%lu Network Server%s or NAS Storage Device%s, %s Selected Share%s",
                                    static_cast<unsigned long>(servers), plural, plural, count.c_str(),
                                    shares == 1 ? "" : "s");
}
