/*
 * Builds a save-report dialog from a form table and keeps file name, format, type and options in
 * step with each other. A change in either box resets m_Options through the form's Reset function
 * and passes them on to the advanced panel when it is open. A derived dialog calls InitFromReport
 * after construction to set the title and limits. Accept checks the target and remembers the
 * choice, and GetData then collects the result, including what an open panel still holds.
 */
#include "savereport/TRV_SaveReportDlgBase.h"
#include "savereport/TRV_SaveReportOptions.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string>

#include "charts/TRV_ChartFrame.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportFormats.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"

// "SQL Database" has to stay last, because the constructor drops the last row of a form's formats
// when no database is offered. The other rows can move freely, as the code and not the position is
// used.
const tagTRV_SAVE_REPORT_ROW TRV_SAVE_REPORT_FORMATS[TRV_SAVE_REPORT_FORMAT_COUNT] = {
    {0, "HTML Format", ":/images/file_html_16px.png"},  {6, "PDF Format", ":/images/file_pdf_16px.png"},
    {16, "Excel Format", ":/images/file_excel_16px.png"}, {1, "Text Format", ":/images/file_text_16px.png"},
    {2, "CSV Format", ":/images/file_csv_16px.png"},     {5, "XML Format", ":/images/file_xml_16px.png"},
    {3, "QRP Format", ":/images/harbrook_16px.png"},     {4, "SQL Database", ":/images/database_16px.png"},
};

namespace {

// The file dialog of each format the dialogs offer; the extension is the
// format's row (reports/TRV_ReportFormats.h).
struct FormatFile {
    // The format code, the same number the format box carries as item data.
    uint32_t Code;
    // Null for a format that is not saved to a file; BrowseFileName then refuses to open a file
    // dialog.
    const char* Filter;
    const char* Caption;
};

// Code 4 has a row without texts so that FindFormat still knows it as a format, although there is
// no file to browse for.
const FormatFile kFormatFiles[] = {
    {0, "HTML Files (*.html)", "Save HTML Report"},     {1, "Text Files (*.txt)", "Save Text Report"},
    {2, "CSV Files (*.csv)", "Save CSV Report"},         {3, "Report Files (*.qrp)", "Save Harbrook Report"},
    {4, nullptr, nullptr},                               {5, "XML Files (*.xml)", "Save XML Report"},
    {6, "PDF Files (*.pdf)", "Save PDF Report"},         {16, "Excel Files (*.xlsx)", "Save Excel Report"},
    {21, "JSON Files (*.json)", "Save JSON Report"},
};

// The native file as the plain dialogs name it.
const FormatFile kPlainNative = {3, "QRP Files (*.qrp)", "Save QRP Report"};

// Looks the code up in kFormatFiles and returns null when it is not listed. A non-zero plain
// changes the answer for code 3 only, which then gets the "QRP" wording.
const FormatFile* FindFormat(uint32_t code, int plain = 0)
{
    if (plain && code == kPlainNative.Code)
        return &kPlainNative;
    for (const FormatFile& file : kFormatFiles) {
        if (file.Code == code)
            return &file;
    }
    return nullptr;
}

std::string StartDirectory()
{
    // The system disk stands in when there is no user directory. The buffer starts zeroed, so the
    // result is an empty string if neither call writes to it.
    char directory[TRV_MAX_PATH] = {};
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));
    return directory;
}

// Selects a remembered code. 0xFFFFFFFF means that there is none, and a code the box does not
// offer, such as 4 in a dialog without a database, leaves the selection as it is.
void SelectCode(QComboBox* box, uint32_t code)
{
    if (code == 0xFFFFFFFF)
        return;
    int index = box->findData(code);
    if (index >= 0)
        box->setCurrentIndex(index);
}

}  // namespace

TRV_SaveReportDlgBase::TRV_SaveReportDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             int database, const tagTRV_SAVE_REPORT_FORM& form, int plain)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Form(form), m_Plain(plain)
{
    (void)m_Config;
    setModal(true);
    setWindowTitle(form.Title);
    auto* layout = new QVBoxLayout(this);
    m_Grid = new QGridLayout();
    layout->addLayout(m_Grid);

    auto label = [this](const char* text) {
        auto* row = new QLabel(text, this);
        row->setFixedSize(100, 24);
        return row;
    };
    m_FileName = new QLineEdit(this);
    m_FileName->setMaxLength(2048);
    m_FileName->setFixedHeight(24);
    // The name is proposed with "html" whatever the format; the FormatChanged call at the end of
    // the constructor puts the right extension in.
    m_FileName->setText(QString::fromStdString(TRV_ChartProposedFile(form.DefaultName, "html")));
    m_Browse = new TRV_ToolButton(this, "...", 24);
    m_Browse->setFixedSize(24, 24);
    m_Browse->setToolTip("Browse Report File Name");
    if (!TRV_IsGuiThemed())
        m_Browse->setStyleSheet(TRV_GUI_BROWSE_BUTTON_STYLE);
    m_Grid->addWidget(label("File Name:"), 0, 0);
    m_Grid->addWidget(m_FileName, 0, 1);
    m_Grid->addWidget(m_Browse, 0, 2);

    m_Format = new QComboBox(this);
    m_Format->setMaxVisibleItems(20);
    m_Format->setFixedHeight(24);
    // Without a database the last row is left out: 8 formats give 7. The form needs at least one
    // format, since 0 - 1 would wrap to a huge count.
    const uint32_t formats = database ? form.FormatCount : form.FormatCount - 1;
    for (uint32_t i = 0; i < formats; ++i)
        m_Format->addItem(QIcon(form.Formats[i].Icon), form.Formats[i].Text, form.Formats[i].Code);
    m_Type = new QComboBox(this);
    m_Type->setFixedHeight(24);
    for (uint32_t i = 0; i < form.TypeCount; ++i)
        m_Type->addItem(QIcon(form.Types[i].Icon), form.Types[i].Text, form.Types[i].Code);
    m_Grid->addWidget(label("Report Format:"), 1, 0);
    m_Grid->addWidget(m_Format, 1, 1, 1, 2);
    m_Grid->addWidget(label("Report Type:"), 2, 0);
    m_Grid->addWidget(m_Type, 2, 1, 1, 2);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(14);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout();
    m_Advanced = new TRV_ToolButton(this, "Show Advanced Options", 150);
    m_Advanced->SetSmallIcon(":/images/arrow_down_16px.png");
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    // The plain dialog hides the advanced button instead of leaving it out, so m_Advanced points
    // to a widget in both kinds of dialog.
    if (plain) {
        m_Advanced->hide();
        buttons->addStretch(1);
        buttons->addWidget(m_Save);
        buttons->addWidget(m_Cancel);
        buttons->addStretch(1);
    } else {
        buttons->addWidget(m_Advanced);
        buttons->addStretch(1);
        buttons->addWidget(m_Save);
        buttons->addWidget(m_Cancel);
    }
    layout->addLayout(buttons);

    connect(m_Browse, &QToolButton::clicked, this, &TRV_SaveReportDlgBase::BrowseFileName);
    if (!plain)
        connect(m_Advanced, &QToolButton::clicked, this, &TRV_SaveReportDlgBase::AdvancedOptions);
    connect(m_Save, &QToolButton::clicked, this, &TRV_SaveReportDlgBase::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    // Connected only after both boxes are filled. The first addItem moves a box from index -1 to
    // 0, which would run FormatChanged before m_Type exists.
    connect(m_Format, &QComboBox::currentIndexChanged, this, &TRV_SaveReportDlgBase::FormatChanged);
    connect(m_Type, &QComboBox::currentIndexChanged, this, &TRV_SaveReportDlgBase::ModeChanged);

    // The slots are already connected, so a stored choice that moves a box runs them here. A
    // stored choice that is already selected raises no signal, so FormatChanged is also called
    // directly afterwards.
    if (m_UserConfig) {
        SelectCode(m_Format, m_UserConfig->GetLastRepFormat());
        SelectCode(m_Type, m_UserConfig->GetLastRepMode());
    }
    // The name follows the chosen format from the start.
    FormatChanged(m_Format->currentIndex());
    m_Save->setFocus();
    // 158 is the height without the advanced panel; AdvancedOptions goes back to it when the panel
    // is hidden.
    FixSize(158);
}

uint32_t TRV_SaveReportDlgBase::GetFormat() const
{
    // Returns the code stored with the row, not the row's index: "PDF Format" is the second row
    // but gives 6.
    return m_Format->currentData().toUInt();
}

uint32_t TRV_SaveReportDlgBase::GetType() const
{
    return m_Type->currentData().toUInt();
}

int TRV_SaveReportDlgBase::CanCompress(uint32_t format, uint32_t type)
{
    // Both conditions have to hold, so a type 0 report gives 0 in every format, and type 1 or 5
    // gives 1 only for a format with TRV_RF_LINES.
    return (type == 1 || type == 5) && TRV_ReportFormatHas(format, TRV_RF_LINES) ? 1 : 0;
}

const char* TRV_SaveReportDlgBase::FormatExtension(uint32_t format)
{
    // A code missing from kFormatFiles gives null without asking the format table; FormatChanged
    // takes that as unsupported.
    return FindFormat(format) ? TRV_ReportFormatExtension(format, 0) : nullptr;
}

int TRV_SaveReportDlgBase::ResetReportOptions(uint32_t format, uint32_t type)
{
    // The form supplies the function, so each kind of report sets its own defaults for a format
    // and type. It works on m_Options in place.
    m_Form.Reset(format, type, &m_Options);
    return 1;
}

// Sets the starting options. The limits are written first and Reset runs last, so the form can
// still adjust them to the format and type selected now.
void TRV_SaveReportDlgBase::InitFromReport(TRV_HbkReportInfo* report, uint32_t maxItems, uint32_t levels,
                                           uint32_t items)
{
    // Without a report the title is empty; a long one is limited to the size of the Title field.
    TRV_StrnCpy(m_Options.Title, report ? report->GetReportTitle() : "", sizeof(m_Options.Title));
    m_Options.MaxItems = maxItems;
    m_Options.Levels = levels;
    m_Options.ItemsPerLevel = items;
    m_Options.Compress = 0;
    ResetReportOptions(GetFormat(), GetType());
}

void TRV_SaveReportDlgBase::FormatChanged(int)
{
    const uint32_t format = GetFormat();
    const uint32_t type = GetType();
    if (m_Form.FixedLimits && m_FileName->text().isEmpty())
        return;
    const char* extension = FormatExtension(format);
    if (!extension) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::FormatChanged: unsupported report fromat - %lu", m_Form.ClassName,
                   static_cast<unsigned long>(format));
        return;
    }
    // An empty name stays empty; otherwise a bare extension would appear as the file name.
    if (!m_FileName->text().isEmpty()) {
        char path[TRV_MAX_PATH];
        TRV_NormalizePath(m_FileName->text().toUtf8().constData(), path, sizeof(path), 1);
        std::string name = path;
        const char* current = TRV_GetExtension(path);
        if (current && *current) {
            // current points just behind the dot, so the cut keeps it: "list.html" shrinks to
            // "list." and becomes "list.pdf" with the new extension.
            name.resize(static_cast<size_t>(current - path));
            name += extension;
        } else {
            // A name without an extension gets a dot first, "list" giving "list.pdf", but "list."
            // does not get a second one. The empty test has to come before back(), which needs a
            // character.
            if (name.empty() || name.back() != '.')
                name += ".";
            name += extension;
        }
        m_FileName->setText(QString::fromUtf8(name.c_str()));
    }
    // A format stored in a database asks for no file name.
    const bool toFile = !TRV_ReportFormatHas(format, TRV_RF_DATABASE);
    // Set on every change of format, so leaving the database format makes the name and the browse
    // button usable again.
    m_FileName->setEnabled(toFile);
    m_Browse->setEnabled(toFile);
    // The options are reset before the panel gets them, so an open panel shows the values for the
    // new format and not the old ones.
    ResetReportOptions(format, type);
    if (m_Panel)
        m_Panel->FormatChanged(format, type, &m_Options);
}

void TRV_SaveReportDlgBase::ModeChanged(int)
{
    // The type has no influence on the extension or the file name field, so only the options and
    // the panel are brought up to date.
    ResetReportOptions(GetFormat(), GetType());
    if (m_Panel)
        m_Panel->FormatChanged(GetFormat(), GetType(), &m_Options);
}

void TRV_SaveReportDlgBase::BrowseFileName()
{
    const uint32_t format = GetFormat();
    const FormatFile* file = FindFormat(format, m_Plain);
    // Catches a code that is not listed as well as the database format, whose filter is null.
    if (!file || !file->Filter) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::BrowseFileName: unsupported report fromat - %ld", m_Form.ClassName,
                   static_cast<long>(format));
        return;
    }
    QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(this, file->Caption,
                                                               QString::fromStdString(StartDirectory()), file->Filter);
    // An empty result means that the file dialog was cancelled; the name typed before stays.
    if (chosen.isEmpty())
        return;
    char path[TRV_MAX_PATH];
    TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 0);
    // The chosen name is taken over without a call to FormatChanged, so its extension stays as
    // picked until the format is changed.
    m_FileName->setText(QString::fromUtf8(path));
}

void TRV_SaveReportDlgBase::FixSize(int height)
{
    // The grid's hints are cached: a panel added or removed since is only
    // seen once they are dropped.
    m_Grid->invalidate();
    layout()->invalidate();
    // The width follows the contents but does not go below 380; the height is the caller's, as it
    // depends on whether the panel is shown.
    setFixedSize(std::max(380, minimumSizeHint().width()), height);
}

void TRV_SaveReportDlgBase::AdvancedOptions()
{
    // m_Panel itself tells whether the options are shown. Its values are stored before it is
    // deleted, or the user's edits would be lost, and the pointer is cleared because
    // FormatChanged, ModeChanged and GetData test it.
    if (m_Panel) {
        m_Panel->StoreOptions(GetFormat(), GetType(), &m_Options);
        delete m_Panel;
        m_Panel = nullptr;
        m_Advanced->setText("Show Advanced Options");
        m_Advanced->SetSmallIcon(":/images/arrow_down_16px.png");
        FixSize(158);
        return;
    }
    m_Panel = new TRV_SaveReportOptions(this, m_Form.SizePanel, m_Form.MaxItemsLabel, m_Form.MaxItemsSuffix,
                                        m_Form.FixedLimits, m_Form.BoundedMaxItems);
    m_Grid->addWidget(m_Panel, static_cast<int>(m_Rows), 0, 2, 3);
    FixSize(m_Form.PanelHeight);
    m_Advanced->setText("Hide Advanced Options");
    m_Advanced->SetSmallIcon(":/images/arrow_up_16px.png");
    // Loading from m_Options brings back what was stored when the panel was last hidden, as long
    // as no change of format or type has reset it since.
    m_Panel->LoadOptions(GetFormat(), GetType(), &m_Options);
}

void TRV_SaveReportDlgBase::Accept()
{
    const uint32_t format = GetFormat();
    const bool toFile = !TRV_ReportFormatHas(format, TRV_RF_DATABASE);
    // A database format needs no file name, so an empty field stops only the formats saved to a
    // file.
    if (m_FileName->text().isEmpty() && toFile) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Message",
                                              "Please, specify a report file name.", QMessageBox::Ok);
        return;
    }
    // The report is written here once the dialog closed; a file that cannot
    // be made would only end in "Operation Failed" without a reason.
    if (toFile) {
        char path[TRV_MAX_PATH] = {};
        char directory[TRV_MAX_PATH] = {};
        TRV_NormalizePath(m_FileName->text().toUtf8().constData(), path, sizeof(path), 1);
        const char* problem = nullptr;
        // The path itself is tested first, because an existing directory has an existing parent
        // and would pass the second test. When TRV_GetDirName yields no directory, the second test
        // is skipped.
        if (TRV_IsDirExists(path))
            problem = "The report file name is the name of a directory:\n\n%1";
        else if (TRV_GetDirName(path, directory, sizeof(directory)) && !TRV_IsDirExists(directory))
            problem = "The directory of the report file does not exist:\n\n%1";
        if (problem) {
            // directory is still empty when the path itself is a directory, so the message then
            // shows the path; in the other case it shows the missing directory.
            TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Message",
                                                  QString::fromUtf8(problem).arg(QString::fromUtf8(
                                                      *directory ? directory : path)),
                                                  QMessageBox::Ok);
            return;
        }
    }
    // Stored only after the checks have passed, so a cancelled or refused dialog leaves the
    // remembered choice alone. The type kept is the one shown in the box, even where GetData
    // reports 5 instead.
    if (m_UserConfig) {
        m_UserConfig->SetLastRepFormat(format);
        m_UserConfig->SetLastRepMode(GetType());
    }
    accept();
}

// Hands the final choice to the caller. Outside the plain dialogs a format with TRV_RF_WHOLE is
// reported as type 5 whatever the type box shows.
int TRV_SaveReportDlgBase::GetData(uint32_t* format, uint32_t* type, char* path, uint32_t size)
{
    *format = GetFormat();
    *type = !m_Plain && TRV_ReportFormatHas(*format, TRV_RF_WHOLE) ? 5 : GetType();
    if (path && size) {
        // Cleared first, so an empty name, as a database format allows, gives an empty path and
        // not the buffer's old contents.
        path[0] = '\0';
        if (!m_FileName->text().isEmpty())
            TRV_NormalizePath(m_FileName->text().toUtf8().constData(), path, size, 1);
    }
    // An open panel may hold edits that m_Options does not have yet. They are fetched before the
    // compress test below, which would otherwise be undone by them: a flag set for type 1 is
    // cleared when type 0 is the final choice.
    if (m_Panel)
        m_Panel->StoreOptions(GetFormat(), GetType(), &m_Options);
    // A flag stored while the panel showed another choice follows the
    // format and type finally chosen.
    if (!CanCompress(GetFormat(), GetType()))
        m_Options.Compress = 0;
    return 1;
}
