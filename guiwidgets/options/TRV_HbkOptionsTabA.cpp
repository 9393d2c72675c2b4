/*
 * Builds the page from static row tables and carries values between the widgets and the user
 * configuration through the accessors those tables hold. The constructor creates the rows and
 * wires the signals, FillTab loads the widgets, Validate checks the data directory, and
 * UpdateConfig writes the values back without checking them, so Validate has to run first where a
 * checked directory matters. A row's index ties a table entry to its slot in the widget arrays, so
 * the tables' order and length, the arrays and the per-row slots have to change together.
 */
#include "options/TRV_HbkOptionsTabA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

using U = TRV_HbkConfigUser;

// Each spin box is bound to the setting's row (its key), which gives its
// range.
struct AdvancedSpinRow {
    const char* Label;
    const char* Key;
    // Shown until FillTab replaces it with the configured value.
    int Initial;
    uint32_t (U::*Get)() const;
    void (U::*Set)(uint32_t);
};

const AdvancedSpinRow kAdvancedSpins[] = {
    {"Maximum Number of Tasks:", "MaxTaskCount", 10, &U::GetMaxTaskCount, &U::SetMaxTaskCount},
    {"Maximum Consecutive Errors:", "MaxConsErrors", 100, &U::GetMaxConsErrors, &U::SetMaxConsErrors},
    {"Maximum Total Errors:", "MaxTotalErrors", 1000, &U::GetMaxTotalErrors, &U::SetMaxTotalErrors},
};

// The directory rows: data directory, then the three logs. The data
// directory holds 4095 bytes, each log directory 259.
struct AdvancedDirRow {
    const char* Label;
    // Plain function pointers: the lambdas in the table below capture nothing, so they convert to
    // these.
    const char* (*Get)(const U&);
    void (*Set)(U&, const char*);
    // Null, like SetFlag, for the row without a check box. Callers test the check box and not this
    // pointer, so a row that has a check box needs both.
    int32_t (*GetFlag)(const U&);
    void (*SetFlag)(U&, int32_t);
    // Counts the terminating zero, hence 4096 for 4095 bytes and 260 for 259.
    uint32_t Capacity;
};

const AdvancedDirRow kAdvancedDirs[] = {
    {"Reports and Data Directory:", [](const U& u) { return u.GetDataDirectory(); },
     [](U& u, const char* v) { u.SetDataDirectory(v); }, nullptr, nullptr, 4096},
    {"Save Error Logs In:", [](const U& u) { return u.GetProcessLogsDirectory(); },
     [](U& u, const char* v) { u.SetProcessLogsDirectory(v); }, [](const U& u) { return u.GetSaveProcessLogs(); },
     [](U& u, int32_t v) { u.SetSaveProcessLogs(v); }, 260},
    {"Save Message Logs In:", [](const U& u) { return u.GetMessageLogsDirectory(); },
     [](U& u, const char* v) { u.SetMessageLogsDirectory(v); }, [](const U& u) { return u.GetSaveMessageLogs(); },
     [](U& u, int32_t v) { u.SetSaveMessageLogs(v); }, 260},
    {"Save Tasks Log In:", [](const U& u) { return u.GetTasksLogsDirectory(); },
     [](U& u, const char* v) { u.SetTasksLogsDirectory(v); }, [](const U& u) { return u.GetSaveTasksLogs(); },
     [](U& u, int32_t v) { u.SetSaveTasksLogs(v); }, 260},
};

struct LogModeRow {
    // Kept as the item's data. The configuration stores this number and not the position in the
    // box, so FillTab has to look it up.
    uint32_t Mode;
    const char* Text;
    const char* Icon;
};

const LogModeRow kLogModes[] = {
    {0, "Daily Text Log File", ":/images/file_text_16px.png"},
    {1, "Text Task Reports", ":/images/file_text_16px.png"},
    {2, "PDF Task Reports", ":/images/file_pdf_16px.png"},
};

}  // namespace

// A null config counts as not server side, so the page then gets choosers and checks that the data
// directory exists.
TRV_HbkOptionsTabA::TRV_HbkOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* params)
    : TRV_HbkOptionsTab(parent, userConfig), m_Config(config), m_Params(params),
      m_ServerSide(config && config->IsServer() ? 1 : 0), m_Layout(new QGridLayout(this))
{
    m_Layout->setContentsMargins(4, 0, 0, 0);
    int row = 0;
    for (const AdvancedSpinRow& spin : kAdvancedSpins) {
        auto* label = new QLabel(spin.Label, this);
        label->setFixedHeight(24);
        auto* box = new QSpinBox(this);
        box->setFixedHeight(24);
        // The range has to be there before the value. A spin box clamps what it is given and
        // starts with a range of 0 to 99, so an initial 1000 set first would end up as 99.
        TRV_BindSpin<U>(box, spin.Key);
        box->setValue(spin.Initial);
        m_Layout->addWidget(label, row, 0);
        m_Layout->addWidget(box, row, 1, 1, 3);
        m_Spins[row] = box;
        ++row;
    }
    // The grid has four columns. With a chooser in column 3 a directory field covers columns 1 and
    // 2; without one it covers 1 to 3.
    const int span = m_ServerSide ? 3 : 2;
    // Here i is the directory's index and row the grid row, which goes on from the spin boxes:
    // directories 0 to 3 land in grid rows 3 to 6.
    for (int i = 0; i < 4; ++i, ++row) {
        QWidget* head = nullptr;
        if (i == 0) {
            head = new QLabel(kAdvancedDirs[i].Label, this);
        } else {
            m_Checks[i] = new QCheckBox(kAdvancedDirs[i].Label, this);
            head = m_Checks[i];
        }
        head->setFixedHeight(24);
        m_Layout->addWidget(head, row, 0);
        m_Dirs[i] = new QLineEdit(this);
        m_Dirs[i]->setFixedHeight(24);
        // The task log row also holds the mode box in column 1, so its directory field starts at
        // column 2 and is one column narrower: two columns on a server, one otherwise.
        if (i == 3) {
            m_Mode = new QComboBox(this);
            m_Mode->setFixedHeight(24);
            for (const LogModeRow& mode : kLogModes)
                m_Mode->addItem(QIcon(mode.Icon), mode.Text, mode.Mode);
            m_Mode->setCurrentIndex(0);
            m_Layout->addWidget(m_Mode, row, 1);
            m_Layout->addWidget(m_Dirs[i], row, 2, 1, span - 1);
        } else {
            m_Layout->addWidget(m_Dirs[i], row, 1, 1, span);
        }
        // On a server the m_Browse entries stay null, which EnableRow relies on.
        if (!m_ServerSide) {
            m_Browse[i] = new TRV_ToolButton(this, "...", 24);
            m_Browse[i]->setFixedSize(24, 24);
            m_Layout->addWidget(m_Browse[i], row, 3);
        }
    }
    // Row is now 7, an empty row that takes the spare height and keeps the others together at the
    // top.
    m_Layout->setRowStretch(row, 1);
    m_Layout->setColumnStretch(1, 1);
    m_Layout->setColumnStretch(2, 1);
    if (!m_ServerSide) {
        connect(m_Browse[0], &QToolButton::clicked, this, &TRV_HbkOptionsTabA::BrowseDataDirectory);
        connect(m_Browse[1], &QToolButton::clicked, this, &TRV_HbkOptionsTabA::BrowseProcessLogsDirectory);
        connect(m_Browse[2], &QToolButton::clicked, this, &TRV_HbkOptionsTabA::BrowseMessageLogsDirectory);
        connect(m_Browse[3], &QToolButton::clicked, this, &TRV_HbkOptionsTabA::BrowseTasksLogsDirectory);
    }
    connect(m_Checks[1], &QCheckBox::clicked, this, &TRV_HbkOptionsTabA::SaveProcessLogsClicked);
    connect(m_Checks[2], &QCheckBox::clicked, this, &TRV_HbkOptionsTabA::SaveMessageLogsClicked);
    connect(m_Checks[3], &QCheckBox::clicked, this, &TRV_HbkOptionsTabA::SaveTasksLogsClicked);
}

int TRV_HbkOptionsTabA::FillTab()
{
    for (int i = 0; i < 3; ++i)
        SetSpinValue(m_Spins[i], (m_UserConfig->*kAdvancedSpins[i].Get)());
    for (int i = 0; i < 4; ++i) {
        m_Dirs[i]->setText(QString::fromUtf8(kAdvancedDirs[i].Get(*m_UserConfig)));
        // Also keeps the data directory's null GetFlag from being called.
        if (m_Checks[i])
            m_Checks[i]->setChecked(kAdvancedDirs[i].GetFlag(*m_UserConfig) != 0);
    }
    // A stored mode that is not in the table gives index -1, so the box shows no choice.
    m_Mode->setCurrentIndex(m_Mode->findData(m_UserConfig->GetTasksLogsMode()));
    // setChecked does not emit clicked, so the slots are called here to bring the directory fields
    // in line with the boxes just set.
    SaveProcessLogsClicked();
    SaveTasksLogsClicked();
    SaveMessageLogsClicked();
    return 1;
}

int TRV_HbkOptionsTabA::UpdateConfig()
{
    for (int i = 0; i < 3; ++i)
        (m_UserConfig->*kAdvancedSpins[i].Set)(static_cast<uint32_t>(m_Spins[i]->value()));
    for (int i = 0; i < 4; ++i) {
        // A directory is written even when its check box is off, so the path is still there when
        // logging is turned on again. The converted text is a temporary that lives until the
        // setter returns.
        kAdvancedDirs[i].Set(*m_UserConfig, FieldText(m_Dirs[i]->text(), kAdvancedDirs[i].Capacity).c_str());
        if (m_Checks[i])
            kAdvancedDirs[i].SetFlag(*m_UserConfig, m_Checks[i]->isChecked() ? 1 : 0);
    }
    // With no choice in the box there is no item data to read, and mode 0 is stored.
    m_UserConfig->SetTasksLogsMode(m_Mode->currentIndex() < 0 ? 0 : m_Mode->currentData().toUInt());
    return 1;
}

int TRV_HbkOptionsTabA::Validate()
{
    if (m_Dirs[0]->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "Data directory is missing.");
        return 0;
    }
    // The normalized path serves the existence test alone. The field keeps the text as typed, and
    // that text is what UpdateConfig stores.
    char path[4096] = {};
    TRV_NormalizePath(m_Dirs[0]->text().toUtf8().constData(), path, sizeof(path), 1);
    if (!m_ServerSide && !TRV_IsPathExists(path)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "The specified data directory does not exist.");
        return 0;
    }
    return 1;
}

void TRV_HbkOptionsTabA::Browse(int row, const char* caption)
{
    const QString chosen = TRV_GuiPrompt::Current()->GetExistingDirectory(this, caption, TRV_GuiDefaultDirectory());
    // A cancelled chooser returns an empty string; the field then keeps what it had.
    if (chosen.isEmpty())
        return;
    char path[4096] = {};
    TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1);
    m_Dirs[row]->setText(QString::fromUtf8(path));
}

// The clicked signal does not tell which row it came from, so each chooser has a slot that fixes
// the row and the caption.
void TRV_HbkOptionsTabA::BrowseDataDirectory()
{
    Browse(0, "Select Data Directory");
}

void TRV_HbkOptionsTabA::BrowseProcessLogsDirectory()
{
    Browse(1, "Select Process Logs Directory");
}

void TRV_HbkOptionsTabA::BrowseMessageLogsDirectory()
{
    Browse(2, "Select Message Logs Directory");
}

void TRV_HbkOptionsTabA::BrowseTasksLogsDirectory()
{
    Browse(3, "Select Tasks Logs Directory");
}

// For rows 1 to 3 only: row 0 has no check box, and its null pointer would be dereferenced here.
void TRV_HbkOptionsTabA::EnableRow(int row)
{
    const bool on = m_Checks[row]->isChecked();
    m_Dirs[row]->setEnabled(on);
    if (m_Browse[row])
        m_Browse[row]->setEnabled(on);
}

void TRV_HbkOptionsTabA::SaveProcessLogsClicked()
{
    EnableRow(1);
}

void TRV_HbkOptionsTabA::SaveMessageLogsClicked()
{
    EnableRow(2);
}

void TRV_HbkOptionsTabA::SaveTasksLogsClicked()
{
    EnableRow(3);
}
