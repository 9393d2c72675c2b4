// The "Database" page of the program options dialog: the ODBC report
// storage switch and the data source, user name and password of the report
// database. The data source is an ODBC data source or connection string as
// typed, or a PostgreSQL database given by its server, port and database
// name, which the page keeps as the driver's connection string (a stored
// string of that form shows as such again). "Verify ..." and "Clear" act
// at once with the values typed in (Clear deletes every stored report after
// two confirmations, on the reporter's worker thread under a progress
// dialog); the switch and the values reach the configuration only through
// UpdateConfig, the password as the configuration keeps every password.
// The configuration objects are not owned. GUI thread only.
#pragma once

#include <string>

#include "options/TRV_HbkOptionsTab.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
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
    // Entries of the source kind box: an ODBC data source, or PostgreSQL.
    QComboBox* GetSourceKindBox() const { return m_Kind; }
    QLineEdit* GetPgServerEdit() const { return m_PgServer; }
    QSpinBox* GetPgPortEdit() const { return m_PgPort; }
    QLineEdit* GetPgDatabaseEdit() const { return m_PgDatabase; }
    TRV_ToolButton* GetVerifyButton() const { return m_Verify; }
    TRV_ToolButton* GetClearButton() const { return m_Clear; }

public slots:
    void EnableClicked();
    void CheckOdbc();
    void ClearDatabase();
    // Shows the fields of the chosen kind of source.
    void KindChanged();

private:
    bool IsPostgreSql() const;
    // The data source as typed: the ODBC text, or the PostgreSQL connection
    // string ("" when its parts cannot make one).
    std::string EnteredSource() const;

    TRV_HbkConfig* m_Config;
    TRV_ConfigObj* m_Params;
    QVBoxLayout* m_Layout;
    QCheckBox* m_Enable;
    TRV_ToolButton* m_Verify;
    TRV_ToolButton* m_Clear;
    QComboBox* m_Kind;
    QLabel* m_DataSourceLabel;
    QLineEdit* m_DataSource;
    QLabel* m_PgLabels[3];
    QLineEdit* m_PgServer;
    QSpinBox* m_PgPort;
    QLineEdit* m_PgDatabase;
    QLineEdit* m_User;
    QLineEdit* m_Password;
};
