// The "Advanced" page of the change-file-attributes dialog: what is
// processed (files, directories or both) and the scan options (performance
// mode, scan mode, scan threads, processing threads). GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/attrib/TRV_AttrTab.h"

class QComboBox;
class QGridLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_AttrTabO : public TRV_AttrTab {
    Q_OBJECT

public:
    TRV_AttrTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_AttrOperation* operation) override;
    int UpdateOperation(TRV_AttrOperation* operation) override;

    QComboBox* GetProcessModeBox() const { return m_ProcessMode; }
    TRV_ScanOptionsRows* GetScanRows() const { return m_Scan.get(); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_ProcessMode;
    std::unique_ptr<TRV_ScanOptionsRows> m_Scan;
};
