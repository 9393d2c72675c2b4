// The Options page of the real-time sync options: what is copied with a
// file (the copy-metadata flag word) as check rows. The file timestamps bit
// has no row and is always written; bits without a row are dropped. GUI
// thread only.
#pragma once

#include "opdialogs/rts/TRV_RtsOptionsTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_RtsOptionsTabO : public TRV_RtsOptionsTab {
    Q_OBJECT

public:
    TRV_RtsOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile);

    int FillTab(TRV_RtsOperation* operation) override;
    int UpdateOperation(TRV_RtsOperation* operation) override;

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
