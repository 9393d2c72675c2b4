#include "opdialogs/rts/TRV_SsyncTabO.h"

namespace {

constexpr TRV_FlagRow kSsyncFlags[] = {
    {"Sync File Attributes", 0x1},
    {"Sync File Timestamps", 0x4},
    {"Compress Transferred Data Blocks", 0x10000},
    {"Encrypt Transferred Data Blocks", 0x20000},
    {"Verify Transferred Data Blocks", 0x8000},
};

}  // namespace

TRV_SsyncTabO::TRV_SsyncTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SecureOptionsTab<TRV_SsyncTab>(parent, kSsyncFlags, std::size(kSsyncFlags)),
      m_Config(config),
      m_UserConfig(userConfig)
{
}

void TRV_SsyncTabO::FlagClicked(QTreeWidgetItem* item, int column)
{
    TRV_SecureOptionsTab<TRV_SsyncTab>::FlagClicked(item, column);
}

void TRV_SsyncTabO::FlagSelected(QTreeWidgetItem* item, int column)
{
    TRV_SecureOptionsTab<TRV_SsyncTab>::FlagSelected(item, column);
}
