// The Options page of the secure sync dialog: the process flags (metadata,
// compression, encryption and verification of transferred data blocks) as
// check rows. GUI thread only.
#pragma once

#include "opdialogs/rts/TRV_SsyncTab.h"
#include "opdialogs/rts/TRV_SecureOptionsTab.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SsyncTabO : public TRV_SecureOptionsTab<TRV_SsyncTab> {
    Q_OBJECT

public:
    TRV_SsyncTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

public slots:
    void FlagClicked(QTreeWidgetItem* item, int column) override;
    void FlagSelected(QTreeWidgetItem* item, int column) override;

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
};
