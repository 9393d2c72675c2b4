// The "Database" page of the program options dialog: the ODBC report
// storage switch and the data source, user name and password of the report
// database. "Verify ..." and "Clear" act at once with the values typed in
// (Clear deletes every stored report after two confirmations, on the
// reporter's worker thread under a progress dialog); the switch and the
// three values reach the configuration only through UpdateConfig. The
// configuration objects are not owned. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_ToolButton;

class TRV_HbkOptionsTabD : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabD(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    int FillTab() override;
    int UpdateConfig() override;
    int Validate() override;

    QCheckBox* GetEnableCheck() const { return m_Enable; }
    QLineEdit* GetDataSourceEdit() const { return m_DataSource; }
    QLineEdit* GetUserEdit() const { return m_User; }
    QLineEdit* GetPasswordEdit() const { return m_Password; }
    TRV_ToolButton* GetVerifyButton() const { return m_Verify; }
    TRV_ToolButton* GetClearButton() const { return m_Clear; }

public slots:
    void EnableClicked();
    void CheckOdbc();
    void ClearDatabase();

private:
    TRV_HbkConfig* m_Config;
    TRV_ConfigObj* m_Params;
    QVBoxLayout* m_Layout;
    QCheckBox* m_Enable;
    TRV_ToolButton* m_Verify;
    TRV_ToolButton* m_Clear;
    QLineEdit* m_DataSource;
    QLineEdit* m_User;
    QLineEdit* m_Password;
};
