#include "opdialogs/rts/TRV_RtsOptionsTabM.h"

namespace {

constexpr TRV_SyncMiscRow kRtsLogRows[] = {
    {"Save Sync Tasks Log:", nullptr, "Sync Tasks Log Options"},
    {"Save Sync Errors Log:", nullptr, "Sync Errors Log Options"},
    {"Save Sync Actions Log:", nullptr, "Sync Actions Log Options"},
};

}  // namespace

TRV_RtsOptionsTabM::TRV_RtsOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SyncMiscOptionsTab<TRV_RtsOptionsTab>(parent, kRtsLogRows, 130, 0, kLogRows),
      m_Config(config),
      m_UserConfig(userConfig)
{
}
