/*
 * Edits the connection settings of the report database and uses them, as typed, to test a
 * connection or to clear the database. KindChanged shows the fields of one kind of source, and
 * EnteredSource turns those fields into a single data source string. Saving, verifying and
 * clearing take the source from there, so they agree on what the user entered. FillTab goes the
 * other way and splits a stored string into its parts where it can. Visibility follows the kind
 * and the enabled state follows the switch, each set by its own slot.
 */
#include "options/TRV_HbkOptionsTabD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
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

// Followed by the error text of the failed connection, in both CheckOdbc and ClearDatabase.
constexpr const char* kConnectFailed = "Unable to connect to the specified ODBC data source:\n\n";
// Entries of the source kind box.
constexpr int kOdbcSource = 0;
// Both values are combo box indexes, so they have to match the order of the addItem calls in the
// constructor.
constexpr int kPostgreSql = 1;
// The configuration keeps a data source of at most this many bytes.
constexpr size_t kMaxSource = 259;

QLineEdit* NewOdbcEntry(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    // Counts UTF-16 units, not bytes: 260 accented letters can take 520 bytes in UTF-8. The byte
    // limits are therefore applied separately, when the text is read.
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
    // A row of a label and its field across the grid.
    auto addRow = [&](const char* text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setFixedHeight(24);
        // The count is taken anew on each call, so rows stack in call order. An empty grid already
        // reports one row, which puts the first field in row 1.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        // Handed back so that a label can be kept and hidden together with its field.
        return label;
    };
    m_Kind = new QComboBox(this);
    m_Kind->setFixedHeight(24);
    m_Kind->addItem("ODBC Data Source");
    m_Kind->addItem("PostgreSQL");
    addRow("Database Type:", m_Kind)->setFixedSize(120, 24);
    m_DataSource = NewOdbcEntry(this);
    m_DataSourceLabel = addRow("ODBC Data Source:", m_DataSource);
    m_PgServer = NewOdbcEntry(this);
    m_PgPort = new QSpinBox(this);
    m_PgPort->setFixedHeight(24);
    // Set before the value, since a spin box starts with a range of 0 to 99 and would cut a larger
    // port down to 99.
    m_PgPort->setRange(1, 65535);
    m_PgPort->setValue(static_cast<int>(TRV_SQL_PG_DEFAULT_PORT));
    m_PgDatabase = NewOdbcEntry(this);
    // The server and its port share a row.
    m_PgLabels[0] = new QLabel("Server:", this);
    m_PgLabels[0]->setFixedHeight(24);
    m_PgLabels[1] = new QLabel("Port:", this);
    m_PgLabels[1]->setFixedHeight(24);
    m_PgPort->setFixedWidth(80);
    const int serverRow = grid->rowCount();
    grid->addWidget(m_PgLabels[0], serverRow, 0);
    grid->addWidget(m_PgServer, serverRow, 1);
    grid->addWidget(m_PgLabels[1], serverRow, 2);
    grid->addWidget(m_PgPort, serverRow, 3);
    m_PgLabels[2] = addRow("Database:", m_PgDatabase);
    m_User = NewOdbcEntry(this);
    m_Password = NewOdbcEntry(this);
    m_Password->setEchoMode(QLineEdit::Password);
    addRow("User Name:", m_User);
    addRow("Password:", m_Password);
    m_Layout->addLayout(grid);
    m_Layout->addStretch(1);
    connect(m_Enable, &QCheckBox::clicked, this, &TRV_HbkOptionsTabD::EnableClicked);
    connect(m_Verify, &QToolButton::clicked, this, &TRV_HbkOptionsTabD::CheckOdbc);
    connect(m_Clear, &QToolButton::clicked, this, &TRV_HbkOptionsTabD::ClearDatabase);
    connect(m_Kind, &QComboBox::currentIndexChanged, this, &TRV_HbkOptionsTabD::KindChanged);
    // The first addItem selected entry 0 before the signal was connected, so the initial
    // visibility has to be set by hand.
    KindChanged();
}

bool TRV_HbkOptionsTabD::IsPostgreSql() const
{
    return m_Kind->currentIndex() == kPostgreSql;
}

// Hidden fields keep their text, so switching the kind and back loses nothing. EnteredSource reads
// just the fields of the kind now chosen.
void TRV_HbkOptionsTabD::KindChanged()
{
    const bool pg = IsPostgreSql();
    m_DataSourceLabel->setVisible(!pg);
    m_DataSource->setVisible(!pg);
    for (QLabel* label : m_PgLabels)
        label->setVisible(pg);
    m_PgServer->setVisible(pg);
    m_PgPort->setVisible(pg);
    m_PgDatabase->setVisible(pg);
}

std::string TRV_HbkOptionsTabD::EnteredSource() const
{
    if (!IsPostgreSql())
        return FieldText(m_DataSource->text(), 260);
    // Both names are trimmed, as in Validate's tests for emptiness, so " reports " goes into the
    // string as "reports".
    return TRV_SqlDataSource::BuildPostgreSql(m_PgServer->text().trimmed().toStdString(),
                                              static_cast<uint32_t>(m_PgPort->value()),
                                              m_PgDatabase->text().trimmed().toStdString());
}

void TRV_HbkOptionsTabD::EnableClicked()
{
    const bool on = m_Enable->isChecked();
    // The fields of both kinds are switched, hidden ones too, so a later change of kind needs no
    // second pass. The casts give the list the single element type it needs.
    for (QWidget* widget : {static_cast<QWidget*>(m_Kind), static_cast<QWidget*>(m_DataSource),
                            static_cast<QWidget*>(m_PgServer), static_cast<QWidget*>(m_PgPort),
                            static_cast<QWidget*>(m_PgDatabase), static_cast<QWidget*>(m_User),
                            static_cast<QWidget*>(m_Password), static_cast<QWidget*>(m_Verify),
                            static_cast<QWidget*>(m_Clear)})
        widget->setEnabled(on);
}

int TRV_HbkOptionsTabD::FillTab()
{
    m_Enable->setChecked(m_UserConfig->GetEnableOdbc() != 0);
    // A connection string of the PostgreSQL driver and nothing more shows
    // as its parts; any other source as it is typed.
    std::string server;
    uint32_t port = TRV_SQL_PG_DEFAULT_PORT;
    std::string database;
    const bool pg = TRV_SqlDataSource::ParsePostgreSql(m_UserConfig->GetOdbcDataSource(), &server, &port, &database);
    // Runs KindChanged through the signal, but only if the index differs. If it does not, the
    // visibility set earlier still holds.
    m_Kind->setCurrentIndex(pg ? kPostgreSql : kOdbcSource);
    // A source that was split into parts is not shown here as well, so the ODBC field stays blank
    // for PostgreSQL.
    m_DataSource->setText(pg ? QString() : QString::fromUtf8(m_UserConfig->GetOdbcDataSource()));
    m_PgServer->setText(QString::fromStdString(server));
    m_PgPort->setValue(static_cast<int>(port));
    m_PgDatabase->setText(QString::fromStdString(database));
    m_User->setText(QString::fromUtf8(m_UserConfig->GetOdbcUser()));
    m_Password->setText(QString::fromUtf8(m_UserConfig->GetOdbcPassword()));
    // setChecked emits no clicked signal, so the fields' enabled state has to be refreshed here.
    EnableClicked();
    return 1;
}

// The values are stored even with the switch off, so they are kept for the next time it is turned
// on. Validate checks nothing in that case, so they may be empty or incomplete.
int TRV_HbkOptionsTabD::UpdateConfig()
{
    m_UserConfig->SetEnableOdbc(m_Enable->isChecked() ? 1 : 0);
    m_UserConfig->SetOdbcDataSource(EnteredSource().c_str());
    m_UserConfig->SetOdbcUser(FieldText(m_User->text(), 260).c_str());
    m_UserConfig->SetOdbcPassword(FieldText(m_Password->text(), 260).c_str());
    return 1;
}

int TRV_HbkOptionsTabD::Validate()
{
    if (!m_Enable->isChecked())
        return 1;
    if (IsPostgreSql()) {
        // The first test that fits decides the message. The empty names are sorted out first, so
        // an empty EnteredSource after that is put down to characters the connection string cannot
        // hold. The length is that of the whole string in bytes: 259 passes, 260 is refused.
        const char* refusal = nullptr;
        if (m_PgServer->text().trimmed().isEmpty())
            refusal = "PostgreSQL server is empty.";
        else if (m_PgDatabase->text().trimmed().isEmpty())
            refusal = "PostgreSQL database is empty.";
        else if (EnteredSource().empty())
            refusal = "PostgreSQL server and database names cannot hold ';', '{' or '}'.";
        else if (EnteredSource().size() > kMaxSource)
            refusal = "PostgreSQL server and database names are too long.";
        if (refusal) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", refusal);
            return 0;
        }
    }
    // The order here is the order of the messages; the first empty field stops the check.
    const struct {
        QLineEdit* Edit;
        const char* Text;
    } checks[] = {{m_DataSource, "ODBC data source is empty."},
                  {m_User, "ODBC user name is empty."},
                  {m_Password, "ODBC user password is empty."}};
    // The SQLite driver opens a file: no user name or password to give.
    const bool embedded = TRV_SqlDataSource::IsEmbedded(EnteredSource().c_str()) != 0;
    for (const auto& check : checks) {
        // This field is hidden for PostgreSQL and may well be blank; the parts that replace it
        // were tested above.
        if (check.Edit == m_DataSource && IsPostgreSql())
            continue;
        // With an embedded source, an empty user name makes the second half false and passes,
        // while an empty data source is still refused. The text is not trimmed, so a single space
        // counts as filled in.
        if (check.Edit->text().isEmpty() && !(embedded && check.Edit != m_DataSource)) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", check.Text);
            return 0;
        }
    }
    return 1;
}

void TRV_HbkOptionsTabD::CheckOdbc()
{
    // Validate has already told the user what is wrong, so no further message is needed.
    if (!Validate())
        return;
    TRV_SqlInterface sql;
    // Starts as an empty string, so the failure message is still well formed if Connect writes no
    // text.
    char error[4096] = {};
    if (sql.Connect(EnteredSource().c_str(), FieldText(m_User->text(), 260).c_str(),
                    FieldText(m_Password->text(), 260).c_str(), error, sizeof(error))) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Successfully connected to the specified ODBC data source.");
        return;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString(kConnectFailed) + QString::fromUtf8(error));
}

// Both questions come before Connect is called, and any answer but Yes, closing the box included,
// ends the method there. The source, user name and password come from the fields and not from the
// configuration, so what is cleared is the database now shown on the page.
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
    if (!manager->Connect(EnteredSource().c_str(), FieldText(m_User->text(), 260).c_str(),
                          FieldText(m_Password->text(), 260).c_str(), error, sizeof(error))) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               QString(kConnectFailed) + QString::fromUtf8(error));
        return;
    }
    // The reporter goes before the manager it works on.
    auto reporter = std::make_unique<TRV_SqlReporter>(m_Config, m_UserConfig, m_Params, manager.get());
    // The dialog opens only when the reporter reports that clearing has started. exec() blocks in
    // its own event loop, which keeps the local reporter and manager alive while the dialog uses
    // them.
    if (reporter->ClearDatabase()) {
        TRV_ProgressDlg progress(this, reporter.get(), 0, 1);
        progress.StartProcess();
        progress.exec();
    }
    // The progress dialog, which was given the reporter's raw pointer, has already gone out of
    // scope here.
    reporter.reset();
}
