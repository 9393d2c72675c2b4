// The Options page of the file search options: the search flags as check
// rows. Bits no row stands for are kept. GUI thread only.
#pragma once

#include "opdialogs/search/TRV_SearchOptionsTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SearchOptionsTabF : public TRV_SearchOptionsTab {
    Q_OBJECT

public:
    TRV_SearchOptionsTabF(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_SearchOperation* operation) override;
    int UpdateOperation(TRV_SearchOperation* operation) override;

    TRV_FlagList* GetFlagList() const { return m_FlagList; }

public slots:
    void FlagClicked(QTreeWidgetItem* item, int column);

private:
    QVBoxLayout* m_Layout;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_FlagList* m_FlagList;
};
