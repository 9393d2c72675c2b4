#include "opdialogs/rts/TRV_SsyncTabM.h"

#include "core/TRV_Types.h"

namespace {

constexpr TRV_SyncMiscRow kSecureMiscRows[] = {
    {"Save Sync Tasks Log:", "Please enter a sync tasks log directory.", "Sync Tasks Log Options"},
    {"Save Sync Errors Log:", "Please enter a sync error log directory.", "Sync Errors Log Options"},
    {"Save Sync Actions Log:", "Please enter a sync actions log directory.", "Sync Actions Log Options"},
    {"Execute Pre-Sync Action:", "Please enter a pre-sync action to execute.", nullptr},
    {"Execute Post-Sync Action:", "Please enter a post-sync action to execute.", nullptr},
};

}  // namespace

TRV_SsyncTabM::TRV_SsyncTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SyncMiscOptionsTab<TRV_SsyncTab>(parent, kSecureMiscRows, TRV_MAX_PATH - 1, 0),
      m_Config(config),
      m_UserConfig(userConfig)
{
}

int TRV_SsyncTabM::FillTab(TRV_SsyncOperation* operation)
{
    return FillRows(operation);
}

int TRV_SsyncTabM::Validate()
{
    return CheckRows();
}

// Checked again for callers that write back without validating.
int TRV_SsyncTabM::UpdateOperation(TRV_SsyncOperation* operation)
{
    if (!CheckRows())
        return 0;
    return WriteRows(operation);
}
