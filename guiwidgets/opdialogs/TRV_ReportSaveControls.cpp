/*
 * Builds one row of report-saving controls on a page and converts between them and plain setting
 * values. The checkbox and the format together decide which of the other controls can be used. The
 * class is no widget and connects no signals, so the page has to call ApplySave, ApplyFormat and
 * BrowseFile from its own slots.
 */
#include "opdialogs/TRV_ReportSaveControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

namespace {

// The last number is the stored format code; the SQL entry must keep the value of kSqlFormat,
// which ApplyFormat compares against.
constexpr TRV_ComboItem kFormats[] = {
    {"HTML", ":/images/file_html_16px.png", 0}, {"PDF", ":/images/file_pdf_16px.png", 6},
    {"Excel", ":/images/file_excel_16px.png", 16}, {"Text", ":/images/file_text_16px.png", 1},
    {"CSV", ":/images/file_csv_16px.png", 2},     {"XML", ":/images/file_xml_16px.png", 5},
    {"JSON", ":/images/file_json_16px.png", 21},  {"SQL", ":/images/database_16px.png", 4},
};

constexpr TRV_ComboItem kModes[] = {
    {"Summary", ":/images/select_16px.png", 0},
    {"Compact", ":/images/chart_16px.png", 1},
    {"Detailed", ":/images/reports_16px.png", 5},
};

}  // namespace

TRV_ReportSaveControls::TRV_ReportSaveControls(QWidget* page, QGridLayout* grid, int row,
                                               const TRV_ComboItem* modes, size_t modeCount)
    : m_Page(page)
{
    m_Save = new QCheckBox("Save", page);
    m_Save->setFixedHeight(24);
    m_Format = new QComboBox(page);
    m_Format->setFixedHeight(24);
    TRV_FillCombo(m_Format, kFormats);
    m_Mode = new QComboBox(page);
    m_Mode->setFixedHeight(24);
    m_Mode->setMaxVisibleItems(20);
    // The count is used only with a list from the caller; the built-in list brings its own size.
    if (modes)
        TRV_FillCombo(m_Mode, modes, modeCount);
    else
        TRV_FillCombo(m_Mode, kModes);
    m_File = new QLineEdit(page);
    m_File->setFixedHeight(24);
    m_File->setMaxLength(2048);
    m_Browse = TRV_NewBrowseButton(page, ":/images/dir_16px.png", !TRV_IsGuiThemed());
    m_Browse->setToolTip("Select Destination Directory or File Name");
    // One row of its own across the grid: the labels above leave the
    // narrow columns too little room for a file name.
    auto* line = new QHBoxLayout();
    line->addWidget(m_Save);
    line->addWidget(m_Format);
    line->addWidget(m_Mode);
    line->addWidget(m_File, 1);
    line->addWidget(m_Browse);
    // The row spans five grid columns, so it needs a grid row that no other control uses.
    grid->addLayout(line, row, 0, 1, 5);
    // Both bindings come before ApplySave, which reads the format through them.
    m_FormatCode.Bind(m_Format);
    m_ModeCode.Bind(m_Mode);
    ApplySave();
}

int TRV_ReportSaveControls::Fill(int32_t save, uint32_t format, uint32_t mode, const char* file)
{
    m_Save->setChecked(save != 0);
    m_FormatCode.Show(format, 1);
    m_ModeCode.Show(mode, 1);
    // A null file name shows as an empty field.
    m_File->setText(QString::fromUtf8(file ? file : ""));
    ApplySave();
    ApplyFormat();
    return 1;
}

// Disabled controls are read as well, so format, mode and file are still returned while "Save" is
// off.
int TRV_ReportSaveControls::Read(int32_t* save, uint32_t* format, uint32_t* mode, char* file,
                                 uint32_t capacity) const
{
    *save = m_Save->isChecked() ? 1 : 0;
    *format = m_FormatCode.Read();
    *mode = m_ModeCode.Read();
    TRV_CopyEditText(m_File, file, capacity);
    return 1;
}

void TRV_ReportSaveControls::ApplySave()
{
    m_Format->setEnabled(m_Save->isChecked());
    ApplyFormat();
}

void TRV_ReportSaveControls::ApplyFormat()
{
    // With "Save" on, format 6 (PDF) enables mode, file and browse, while format 4 disables them.
    // With it off, they are disabled whatever the format.
    bool file = m_Save->isChecked() && m_FormatCode.Read() != kSqlFormat;
    m_Mode->setEnabled(file);
    m_File->setEnabled(file);
    m_Browse->setEnabled(file);
}

void TRV_ReportSaveControls::BrowseFile()
{
    TRV_BrowseDirectoryInto(m_Page, "Select Destination Directory", m_File);
}
