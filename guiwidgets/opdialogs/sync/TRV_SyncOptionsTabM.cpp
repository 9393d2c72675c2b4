/*
 * Supplies the row texts for the shared log and command page and passes filling, writing and
 * checking on to its base, returning the base's results unchanged.
 */
#include "opdialogs/sync/TRV_SyncOptionsTabM.h"

namespace {

// Each row holds its caption, the message for a missing entry and an options title. The title is
// null for the two command rows, which have no options slot in the class.
constexpr TRV_SyncMiscRow kMiscRows[] = {
    {"Save Sync Tasks Log:", "Please enter a sync tasks log directory.", "Sync Tasks Log Options"},
    {"Save Sync Errors Log:", "Please enter a sync error log directory.", "Sync Errors Log Options"},
    {"Save Sync Actions Log:", "Please enter a sync actions log directory.", "Sync Actions Log Options"},
    {"Execute Pre-Sync Command:", "Please enter a pre-sync action to execute.", nullptr},
    {"Execute Post-Sync Command:", "Please enter a post-sync action to execute.", nullptr},
};

}  // namespace

TRV_SyncOptionsTabM::TRV_SyncOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile)
    : TRV_SyncMiscOptionsTab<TRV_SyncOptionsTab>(parent, kMiscRows, 130, 0),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile)
{
}

int TRV_SyncOptionsTabM::FillTab(TRV_SyncOperation* operation)
{
    return FillRows(operation);
}

int TRV_SyncOptionsTabM::UpdateOperation(TRV_SyncOperation* operation)
{
    return WriteRows(operation);
}

// Overrides the check without an operation, so it works on the rows as shown, before anything is
// written back.
int TRV_SyncOptionsTabM::Validate()
{
    return CheckRows();
}
