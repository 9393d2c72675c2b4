/*
 * Lets the user pick a format, optionally a type, and a directory for several reports saved in one
 * go. The constructor fills the boxes from constant tables that carry the report codes, and Save
 * runs Accept, which closes the dialog only when a directory is given. GetData then reads the
 * choice straight from the widgets, so it has to be called while the dialog still exists.
 */
#include "savereport/TRV_SaveReportBatchDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_Path.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

// The number in each row is the format code that GetData returns, so rows can be reordered without
// changing what the caller gets.
const TRV_ComboItem kFormats[] = {
    {"HTML Report", ":/images/file_html_16px.png", 0},   {"PDF Report", ":/images/file_pdf_16px.png", 6},
    {"Excel Report", ":/images/file_excel_16px.png", 16}, {"Text Report", ":/images/file_text_16px.png", 1},
    {"CSV Report", ":/images/file_csv_16px.png", 2},     {"XML Report", ":/images/file_xml_16px.png", 5},
};

const TRV_ComboItem kTypes[] = {
    {"Summary Report", nullptr, 0},
    {"Compact Report", nullptr, 1},
    {"Full Report", nullptr, 5},
};

// The same code as the "Full Report" row of kTypes; GetData returns it when no type box was made.
constexpr uint32_t kFullReport = 5;

}  // namespace

TRV_SaveReportBatchDlg::TRV_SaveReportBatchDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                               const char* title, int typeFlag)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig)
{
    setModal(true);
    // A null title gives an empty window title.
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* formatLabel = new QLabel("Format:", this);
    formatLabel->setFixedSize(56, 24);
    m_Format = new QComboBox(this);
    m_Format->setFixedSize(124, 24);
    m_Format->setMaxVisibleItems(20);
    TRV_FillCombo(m_Format, kFormats);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(m_Format, 0, 1, 1, typeFlag ? 1 : 2);
    // Without typeFlag m_Type stays null, so code that uses it, GetTypeBox callers included, has
    // to allow for that.
    if (typeFlag) {
        m_Type = new QComboBox(this);
        m_Type->setFixedHeight(24);
        m_Type->setMaxVisibleItems(20);
        TRV_FillCombo(m_Type, kTypes);
        grid->addWidget(m_Type, 0, 2, 1, 2);
    }
    auto* dirLabel = new QLabel("Directory:", this);
    dirLabel->setFixedHeight(24);
    m_Directory = new QLineEdit(this);
    m_Directory->setFixedHeight(24);
    m_Directory->setMaxLength(260);
    m_Directory->setText(TRV_GuiDefaultDirectory());
    m_Browse = new TRV_ToolButton(this, "...", 60);
    m_Browse->setFixedSize(24, 24);
    m_Browse->setToolTip("Browse Directory");
    if (!TRV_IsGuiThemed())
        m_Browse->setStyleSheet(TRV_GUI_BROWSE_BUTTON_STYLE);
    // Keeps the browse button in the last column of the grid. With a type box the edit covers
    // columns 1 and 2 and the button sits in 3, under the end of the type box; without one the
    // edit takes column 1 and the button column 2, under the end of the format box.
    const int dirSpan = typeFlag ? 2 : 1;
    grid->addWidget(dirLabel, 1, 0);
    grid->addWidget(m_Directory, 1, 1, 1, dirSpan);
    grid->addWidget(m_Browse, 1, 1 + dirSpan);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* buttons = new QHBoxLayout();
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addStretch(1);
    buttons->addWidget(m_Save);
    buttons->addWidget(m_Cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_Browse, &QToolButton::clicked, this, &TRV_SaveReportBatchDlg::BrowseDirectory);
    // Save goes through Accept rather than straight to QDialog::accept, otherwise an empty
    // directory would be let through.
    connect(m_Save, &QToolButton::clicked, this, &TRV_SaveReportBatchDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(400, 128);
    m_Save->setFocus();
}

void TRV_SaveReportBatchDlg::Accept()
{
    // Returning without accept() leaves the dialog open, so the user can fill in the directory and
    // try again.
    if (m_Directory->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                               "Please, specify a directory to save reports in.");
        return;
    }
    accept();
}

void TRV_SaveReportBatchDlg::BrowseDirectory()
{
    TRV_BrowseDirectoryInto(this, "Select Directory", m_Directory);
}

int TRV_SaveReportBatchDlg::GetData(uint32_t* format, uint32_t* type, char* directory, uint32_t size) const
{
    *format = m_Format->currentData().toUInt();
    *type = m_Type ? m_Type->currentData().toUInt() : kFullReport;
    // A caller that wants only the codes can pass a null buffer or a size of 0; format and type
    // are written in each case and must not be null.
    if (directory && size) {
        const std::string raw = m_Directory->text().toUtf8().toStdString();
        // When the path cannot be normalized the text is handed over as typed, cut to the buffer's
        // size and terminated by snprintf.
        if (!TRV_NormalizePath(raw.c_str(), directory, size, 1))
            snprintf(directory, size, "%s", raw.c_str());
    }
    return 1;
}
