// The Options page of the file synchronization options: the copy-metadata
// flag word of the operation's process options as check rows. The file
// timestamps bit has no row and is always written. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_SyncOptionsTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SyncOptionsTabO : public TRV_SyncOptionsTab {
    Q_OBJECT

public:
    TRV_SyncOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile);

    int FillTab(TRV_SyncOperation* operation) override;
    int UpdateOperation(TRV_SyncOperation* operation) override;

    TRV_FlagList* GetFlagList() const { return m_FlagList; }

public slots:
    void FlagClicked(QTreeWidgetItem* item, int column);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    QVBoxLayout* m_Layout;
    TRV_FlagList* m_FlagList;
};
