// The Options page of the file copy options: the copy-metadata flag word of
// the operation's process options as check rows. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_CopyOptionsTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_CopyOptionsTabO : public TRV_CopyOptionsTab {
    Q_OBJECT

public:
    TRV_CopyOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile);

    int FillTab(TRV_CopyOperation* operation) override;
    int UpdateOperation(TRV_CopyOperation* operation) override;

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
