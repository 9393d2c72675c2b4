// The Advanced page of the file copy options: retries, the commands run
// before and after the copy, and the time after which the copy stops. An
// entry is enabled while its box is checked; unchecked rows keep and store
// their values. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_CopyOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_CopyOptionsTabA : public TRV_CopyOptionsTab {
    Q_OBJECT

public:
    TRV_CopyOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile);

    int Validate() override;
    int FillTab(TRV_CopyOperation* operation) override;
    int UpdateOperation(TRV_CopyOperation* operation) override;

    QSpinBox* GetRetryCountBox() const { return m_RetryCountBox; }
    QSpinBox* GetRetryDelayBox() const { return m_RetryDelayBox; }
    QCheckBox* GetPreBox() const { return m_PreBox; }
    QLineEdit* GetPreEdit() const { return m_PreEdit; }
    QCheckBox* GetPostBox() const { return m_PostBox; }
    QLineEdit* GetPostEdit() const { return m_PostEdit; }
    QCheckBox* GetStopBox() const { return m_StopBox; }
    QSpinBox* GetStopValueBox() const { return m_StopValueBox; }
    QComboBox* GetStopUnitsBox() const { return m_StopUnitsBox; }

public slots:
    void PreCopyCommandClicked();
    void PostCopyCommandClicked();
    void MaxProcessTimeClicked();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    QGridLayout* m_Layout;
    QSpinBox* m_RetryCountBox;
    QSpinBox* m_RetryDelayBox;
    QCheckBox* m_PreBox;
    QLineEdit* m_PreEdit;
    QCheckBox* m_PostBox;
    QLineEdit* m_PostEdit;
    QCheckBox* m_StopBox;
    QSpinBox* m_StopValueBox;
    QComboBox* m_StopUnitsBox;
};
