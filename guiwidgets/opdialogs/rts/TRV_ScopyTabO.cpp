#include "opdialogs/rts/TRV_ScopyTabO.h"

namespace {

constexpr TRV_FlagRow kScopyFlags[] = {
    {"Show Copy Progress", 0x40},
    {"Copy File Attributes", 0x1},
    {"Copy File Timestamps", 0x4},
    {"Compress Transferred Data Blocks", 0x10000},
    {"Encrypt Transferred Data Blocks", 0x20000},
    {"Verify Transferred Data Blocks", 0x8000},
};

}  // namespace

TRV_ScopyTabO::TRV_ScopyTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SecureOptionsTab<TRV_ScopyTab>(parent, kScopyFlags, std::size(kScopyFlags)),
      m_Config(config),
      m_UserConfig(userConfig)
{
}

void TRV_ScopyTabO::FlagClicked(QTreeWidgetItem* item, int column)
{
    TRV_SecureOptionsTab<TRV_ScopyTab>::FlagClicked(item, column);
}

void TRV_ScopyTabO::FlagSelected(QTreeWidgetItem* item, int column)
{
    TRV_SecureOptionsTab<TRV_ScopyTab>::FlagSelected(item, column);
}
