// The Advanced page of the real-time sync options: how files are copied
// and verified, the copy buffer and the copy retries
// (TRV_CopyAdvancedOptionsTab). GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_CopyAdvancedOptionsTab.h"
#include "opdialogs/rts/TRV_RtsOptionsTab.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_RtsOptionsTabA : public TRV_CopyAdvancedOptionsTab<TRV_RtsOptionsTab> {
public:
    TRV_RtsOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
        : TRV_CopyAdvancedOptionsTab<TRV_RtsOptionsTab>(parent), m_Config(config), m_UserConfig(userConfig)
    {
    }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
};
