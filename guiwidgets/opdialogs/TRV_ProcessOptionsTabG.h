// The page "General" of the process options: what to do when the target
// file exists (the overwrite mode) and the copy flags as check rows (show
// progress, attributes, timestamps, owner, DACL, SACL, verify). GUI thread
// only.
#pragma once

#include "opdialogs/TRV_ProcessOptionsTab.h"

class QComboBox;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_ProcessOptionsTabG : public TRV_ProcessOptionsTab {
    Q_OBJECT

public:
    TRV_ProcessOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_ProcessOptions* options) override;
    // The combo's index as the overwrite mode; the flag word becomes the
    // checked rows (bits without a row are cleared). 1.
    int GetData(TRV_ProcessOptions* options) override;

    QComboBox* GetOverwriteBox() const { return m_OverwriteBox; }
    TRV_FlagList* GetFlagList() const { return m_FlagList; }

public slots:
    void FlagClicked(QTreeWidgetItem* item, int column);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QVBoxLayout* m_Layout;
    QComboBox* m_OverwriteBox;
    TRV_FlagList* m_FlagList;
};
