// The General page of the duplicates search options: the default report
// title and label, the limits on duplicate sets and on the input list, and
// the hash signature. GUI thread only.
#pragma once

#include "opdialogs/dup/TRV_DupOptionsTab.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_DupOptionsTabG : public TRV_DupOptionsTab {
public:
    TRV_DupOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_DupOperation* operation) override;
    int UpdateOperation(TRV_DupOperation* operation) override;

    QLineEdit* GetTitleEdit() const { return m_TitleEdit; }
    QLineEdit* GetLabelEdit() const { return m_LabelEdit; }
    QComboBox* GetSignatureBox() const { return m_SignatureBox; }
    QSpinBox* GetDupSetsBox() const { return m_DupSetsBox; }
    QSpinBox* GetInputListBox() const { return m_InputListBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QLabel* m_TitleLabel;
    QLineEdit* m_TitleEdit;
    QLabel* m_LabelLabel;
    QLineEdit* m_LabelEdit;
    QLabel* m_SignatureLabel;
    QComboBox* m_SignatureBox;
    QLabel* m_DupSetsLabel;
    QSpinBox* m_DupSetsBox;
    QLabel* m_InputListLabel;
    QSpinBox* m_InputListBox;
    TRV_CodeCombo m_Signature;
};
