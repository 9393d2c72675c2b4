// The General page of the disk space analysis options: the default report
// title and label, the report size limits, the length of the input file
// list and the number of reports kept. GUI thread only.
#pragma once

#include "opdialogs/size/TRV_SizeOptionsTab.h"

class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SizeOptionsTabG : public TRV_SizeOptionsTab {
public:
    TRV_SizeOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_SizeOperation* operation) override;
    int UpdateOperation(TRV_SizeOperation* operation) override;

    QLineEdit* GetTitleEdit() const { return m_TitleEdit; }
    QLineEdit* GetLabelEdit() const { return m_LabelEdit; }
    QSpinBox* GetLevelsBox() const { return m_LevelsBox; }
    QSpinBox* GetItemsBox() const { return m_ItemsBox; }
    QSpinBox* GetInputListBox() const { return m_InputListBox; }
    QSpinBox* GetHistoryBox() const { return m_HistoryBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QLineEdit* m_TitleEdit;
    QLineEdit* m_LabelEdit;
    QSpinBox* m_LevelsBox;
    QSpinBox* m_ItemsBox;
    QSpinBox* m_InputListBox;
    QSpinBox* m_HistoryBox;
};
