// The Advanced page of the file synchronization options: how files are
// copied and verified, the copy buffer and the copy retries
// (TRV_CopyAdvancedOptionsTab). Its typed Validate asks before a
// configuration whose buffers take more than 100 MB (the buffer times the
// file sync threads). GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_CopyAdvancedOptionsTab.h"
#include "opdialogs/sync/TRV_SyncOptionsTab.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SyncOptionsTabA : public TRV_CopyAdvancedOptionsTab<TRV_SyncOptionsTab> {
public:
    TRV_SyncOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    using TRV_SyncOptionsTab::Validate;
    // With the operation's stored file sync threads; 0 unless confirmed.
    int Validate(TRV_SyncOperation* operation) override;

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
};
