#include "options/TRV_HbkOptionsTabD.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_SqlReporter.h"
#include "sql/TRV_SqlInterface.h"

namespace {

constexpr const char* kConnectFailed = "Unable to connect to the specified ODBC data source:\n\n";

QLineEdit* NewOdbcEntry(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(260);
    return edit;
}

}  // namespace

TRV_HbkOptionsTabD::TRV_HbkOptionsTabD(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* params)
    : TRV_HbkOptionsTab(parent, userConfig), m_Config(config), m_Params(params), m_Layout(new QVBoxLayout(this))
{
    m_Layout->setContentsMargins(4, 10, 0, 0);
    auto* top = new QHBoxLayout;
    m_Enable = new QCheckBox("Enable ODBC Interface", this);
    m_Enable->setFixedHeight(24);
    m_Verify = new TRV_ToolButton(this, "Verify ...", 80);
    m_Verify->SetSmallIcon(":/images/ok_16px.png");
    m_Clear = new TRV_ToolButton(this, "Clear", 60);
    top->addWidget(m_Enable);
    top->addStretch(1);
    top->addWidget(m_Verify);
    top->addWidget(m_Clear);
    m_Layout->addLayout(top);
    m_Layout->addWidget(TRV_GuiNewLine(this, 20));
    auto* grid = new QGridLayout;
    const char* labels[] = {"ODBC Data Source:", "User Name:", "Password:"};
    m_DataSource = NewOdbcEntry(this);
    m_User = NewOdbcEntry(this);
    m_Password = NewOdbcEntry(this);
    m_Password->setEchoMode(QLineEdit::Password);
    QLineEdit* edits[] = {m_DataSource, m_User, m_Password};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[i], this);
        if (i == 0)
            label->setFixedSize(120, 24);
        else
            label->setFixedHeight(24);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    m_Layout->addLayout(grid);
    m_Layout->addStretch(1);
    connect(m_Enable, &QCheckBox::clicked, this, &TRV_HbkOptionsTabD::EnableClicked);
    connect(m_Verify, &QToolButton::clicked, this, &TRV_HbkOptionsTabD::CheckOdbc);
    connect(m_Clear, &QToolButton::clicked, this, &TRV_HbkOptionsTabD::ClearDatabase);
}

void TRV_HbkOptionsTabD::EnableClicked()
{
    const bool on = m_Enable->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(m_DataSource), static_cast<QWidget*>(m_User),
                            static_cast<QWidget*>(m_Password), static_cast<QWidget*>(m_Verify),
                            static_cast<QWidget*>(m_Clear)})
        widget->setEnabled(on);
}

int TRV_HbkOptionsTabD::FillTab()
{
    m_Enable->setChecked(m_UserConfig->GetEnableOdbc() != 0);
    m_DataSource->setText(QString::fromUtf8(m_UserConfig->GetOdbcDataSource()));
    m_User->setText(QString::fromUtf8(m_UserConfig->GetOdbcUser()));
    m_Password->setText(QString::fromUtf8(m_UserConfig->GetOdbcPassword()));
    EnableClicked();
    return 1;
}

int TRV_HbkOptionsTabD::UpdateConfig()
{
    m_UserConfig->SetEnableOdbc(m_Enable->isChecked() ? 1 : 0);
    m_UserConfig->SetOdbcDataSource(FieldText(m_DataSource->text(), 260).c_str());
    m_UserConfig->SetOdbcUser(FieldText(m_User->text(), 260).c_str());
    m_UserConfig->SetOdbcPassword(FieldText(m_Password->text(), 260).c_str());
    return 1;
}

int TRV_HbkOptionsTabD::Validate()
{
    if (!m_Enable->isChecked())
        return 1;
    const struct {
        QLineEdit* Edit;
        const char* Text;
    } checks[] = {{m_DataSource, "ODBC data source is empty."},
                  {m_User, "ODBC user name is empty."},
                  {m_Password, "ODBC user password is empty."}};
    // The SQLite driver opens a file: no user name or password to give.
    const bool embedded = TRV_SqlDataSource::IsEmbedded(m_DataSource->text().toUtf8().constData()) != 0;
    for (const auto& check : checks) {
        if (check.Edit->text().isEmpty() && !(embedded && check.Edit != m_DataSource)) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", check.Text);
            return 0;
        }
    }
    return 1;
}

void TRV_HbkOptionsTabD::CheckOdbc()
{
    if (!Validate())
        return;
    TRV_SqlInterface sql;
    char error[4096] = {};
    if (sql.Connect(FieldText(m_DataSource->text(), 260).c_str(), FieldText(m_User->text(), 260).c_str(),
                    FieldText(m_Password->text(), 260).c_str(), error, sizeof(error))) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Successfully connected to the specified ODBC data source.");
        return;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString(kConnectFailed) + QString::fromUtf8(error));
}

void TRV_HbkOptionsTabD::ClearDatabase()
{
    auto manager = std::make_unique<TRV_SqlManager>(m_Config, m_UserConfig, m_Params);
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "All reports stored in the database will be deleted.\nAre you sure you want to "
                               "clear the database?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "All reports will be permanently deleted and there will be no option\nto restore "
                               "them. Are you sure you want to clear the database?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    char error[4096] = {};
    if (!manager->Connect(FieldText(m_DataSource->text(), 260).c_str(), FieldText(m_User->text(), 260).c_str(),
                          FieldText(m_Password->text(), 260).c_str(), error, sizeof(error))) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               QString(kConnectFailed) + QString::fromUtf8(error));
        return;
    }
    // The reporter goes before the manager it works on.
    auto reporter = std::make_unique<TRV_SqlReporter>(m_Config, m_UserConfig, m_Params, manager.get());
    if (reporter->ClearDatabase()) {
        TRV_ProgressDlg progress(this, reporter.get(), 0, 1);
        progress.StartProcess();
        progress.exec();
    }
    reporter.reset();
}
