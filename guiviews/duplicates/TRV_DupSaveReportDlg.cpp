#include "duplicates/TRV_DupSaveReportDlg.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dup/TRV_DupReport.h"
#include "duplicates/TRV_DupSaveReportOptions.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"

namespace {

struct SaveFormat {
    const char* Text;
    uint32_t Code;
    const char* Icon;
    const char* Extension;
    const char* Filter;
    const char* Caption;
};

constexpr SaveFormat kSaveFormats[] = {
    {"HTML Format", 0, ":/images/file_html_16px.png", "html", "HTML Files (*.html)", "Save HTML Report"},
    {"PDF Format", 6, ":/images/file_pdf_16px.png", "pdf", "PDF Files (*.pdf)", "Save PDF Report"},
    {"Excel Format", 16, ":/images/file_excel_16px.png", "xlsx", "Excel Files (*.xlsx)", "Save Excel Report"},
    {"Text Format", 1, ":/images/file_text_16px.png", "txt", "Text Files (*.txt)", "Save Text Report"},
    {"CSV Format", 2, ":/images/file_csv_16px.png", "csv", "CSV Files (*.csv)", "Save CSV Report"},
    {"XML Format", 5, ":/images/file_xml_16px.png", "xml", "XML Files (*.xml)", "Save XML Report"},
    {"QRP Format", 3, ":/images/harbrook_16px.png", "qrp", "Report Files (*.qrp)", "Save Harbrook Report"},
    {"SQL Database", 4, ":/images/database_16px.png", "sql", nullptr, nullptr},
};

struct SaveType {
    const char* Text;
    uint32_t Code;
    const char* Icon;
};

constexpr SaveType kSaveTypes[] = {
    {"Compact Duplicate Files Report", 1, ":/images/chart_16px.png"},
    {"Detailed Duplicate Files Report", 5, ":/images/reports_16px.png"},
    {"Statistics Summary Report", 0, ":/images/select_16px.png"},
};

const SaveFormat* FindFormat(uint32_t code)
{
    for (const SaveFormat& format : kSaveFormats) {
        if (format.Code == code)
            return &format;
    }
    return nullptr;
}

QString UserDirectory()
{
    char directory[4096] = {};
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        return "/";
    return QString::fromUtf8(directory);
}

QString Normalised(const QString& text, int flag)
{
    char path[4096] = {};
    if (!TRV_NormalizePath(text.toUtf8().constData(), path, sizeof(path), static_cast<uint32_t>(flag)))
        return text;
    return QString::fromUtf8(path);
}

}  // namespace

TRV_DupSaveReportDlg::TRV_DupSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           int database)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig)
{
    setModal(true);
    setWindowTitle("Save Duplicate Files Report");
    auto* layout = new QVBoxLayout(this);
    m_Grid = new QGridLayout();
    layout->addLayout(m_Grid);

    auto* nameLabel = new QLabel("File Name:", this);
    nameLabel->setFixedSize(100, 24);
    m_FileName = new QLineEdit(this);
    m_FileName->setFixedHeight(24);
    m_FileName->setMaxLength(2048);
    m_Browse = new TRV_ToolButton(this, "...", 24);
    m_Browse->setFixedSize(24, 24);
    m_Browse->setToolTip("Browse Report File Name");
    QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HH-mm-ss");
    m_FileName->setText(UserDirectory() + "/Duplicate Files Report " + stamp + ".html");
    m_Grid->addWidget(nameLabel, 0, 0);
    m_Grid->addWidget(m_FileName, 0, 1);
    m_Grid->addWidget(m_Browse, 0, 2);

    auto* formatLabel = new QLabel("Report Format:", this);
    formatLabel->setFixedHeight(24);
    m_Format = new QComboBox(this);
    m_Format->setFixedHeight(24);
    m_Format->setMaxVisibleItems(20);
    for (const SaveFormat& format : kSaveFormats) {
        if (format.Code == 4 && !database)
            continue;
        m_Format->addItem(QIcon(format.Icon), format.Text, QVariant::fromValue(format.Code));
    }
    m_Grid->addWidget(formatLabel, 1, 0);
    m_Grid->addWidget(m_Format, 1, 1, 1, 2);

    auto* typeLabel = new QLabel("Report Type:", this);
    typeLabel->setFixedHeight(24);
    m_Type = new QComboBox(this);
    m_Type->setFixedHeight(24);
    for (const SaveType& type : kSaveTypes)
        m_Type->addItem(QIcon(type.Icon), type.Text, QVariant::fromValue(type.Code));
    m_Grid->addWidget(typeLabel, 2, 0);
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
    buttons->addWidget(m_Advanced);
    buttons->addStretch(1);
    buttons->addWidget(m_Save);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);

    connect(m_Browse, &QToolButton::clicked, this, &TRV_DupSaveReportDlg::BrowseFileName);
    connect(m_Format, &QComboBox::currentIndexChanged, this, &TRV_DupSaveReportDlg::FormatChanged);
    connect(m_Type, &QComboBox::currentIndexChanged, this, &TRV_DupSaveReportDlg::ModeChanged);
    connect(m_Advanced, &QToolButton::clicked, this, &TRV_DupSaveReportDlg::AdvancedOptions);
    connect(m_Save, &QToolButton::clicked, this, &TRV_DupSaveReportDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);

    if (m_UserConfig) {
        uint32_t last = m_UserConfig->GetLastRepFormat();
        int index = last == 0xFFFFFFFFu ? -1 : m_Format->findData(QVariant::fromValue(last));
        if (index >= 0) {
            m_Format->setCurrentIndex(index);
            FormatChanged(index);
        }
        last = m_UserConfig->GetLastRepMode();
        index = last == 0xFFFFFFFFu ? -1 : m_Type->findData(QVariant::fromValue(last));
        if (index >= 0) {
            m_Type->setCurrentIndex(index);
            ModeChanged(index);
        }
    }
    m_Save->setFocus();
    setFixedSize(380, 158);
}

uint32_t TRV_DupSaveReportDlg::GetFormat() const
{
    return m_Format->currentData().toUInt();
}

uint32_t TRV_DupSaveReportDlg::GetType() const
{
    return m_Type->currentData().toUInt();
}

int TRV_DupSaveReportDlg::InitDialog(TRV_DupReport* report)
{
    TRV_StrnCpy(m_Options.Title, report ? report->GetReportTitle() : "", sizeof(m_Options.Title));
    m_Options.Compress = 0;
    return ResetReportOptions(GetFormat(), GetType());
}

int TRV_DupSaveReportDlg::ResetReportOptions(uint32_t format, uint32_t type)
{
    if (type == 5)
        m_Options.MaxItems = format == 0 || format == 6 ? 5000 : 10000;
    else
        m_Options.MaxItems = 1000;
    return 1;
}

void TRV_DupSaveReportDlg::FormatChanged(int)
{
    uint32_t format = GetFormat();
    uint32_t type = GetType();
    QString name = m_FileName->text();
    const SaveFormat* row = FindFormat(format);
    if (!name.isEmpty() && row) {
        name = Normalised(name, 1);
        QByteArray utf8 = name.toUtf8();
        const char* extension = TRV_GetExtension(utf8.constData());
        if (extension)
            name = QString::fromUtf8(utf8.constData(), static_cast<int>(extension - utf8.constData()));
        else if (!name.endsWith('.'))
            name += '.';
        name += row->Extension;
        m_FileName->setText(name);
    }
    m_FileName->setEnabled(format != 4);
    m_Browse->setEnabled(format != 4);
    ResetReportOptions(format, type);
    if (m_Panel)
        m_Panel->FormatChanged(format, type, &m_Options);
}

void TRV_DupSaveReportDlg::ModeChanged(int)
{
    ResetReportOptions(GetFormat(), GetType());
    if (m_Panel)
        m_Panel->ModeChanged(GetFormat(), GetType(), &m_Options);
}

void TRV_DupSaveReportDlg::BrowseFileName()
{
    const SaveFormat* row = FindFormat(GetFormat());
    if (!row || !row->Filter)
        return;
    QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(this, row->Caption, UserDirectory(), row->Filter);
    if (!chosen.isEmpty())
        m_FileName->setText(Normalised(chosen, 0));
}

void TRV_DupSaveReportDlg::AdvancedOptions()
{
    if (m_Panel) {
        m_Panel->GetOptions(GetFormat(), GetType(), &m_Options);
        delete m_Panel;
        m_Panel = nullptr;
        m_Advanced->SetSmallIcon(":/images/arrow_down_16px.png");
        m_Advanced->setText("Show Advanced Options");
        setFixedSize(380, 158);
        return;
    }
    m_Panel = new TRV_DupSaveReportOptions(this);
    m_Grid->addWidget(m_Panel, static_cast<int>(m_Rows), 0, 2, 3);
    setFixedSize(380, 246);
    m_Advanced->SetSmallIcon(":/images/arrow_up_16px.png");
    m_Advanced->setText("Hide Advanced Options");
    m_Panel->SetOptions(GetFormat(), GetType(), &m_Options);
}

void TRV_DupSaveReportDlg::Accept()
{
    if (m_FileName->text().trimmed().isEmpty() && GetFormat() != 4) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "Please, specify a report file name.");
        return;
    }
    if (m_UserConfig) {
        m_UserConfig->SetLastRepFormat(GetFormat());
        m_UserConfig->SetLastRepMode(GetType());
    }
    accept();
}

int TRV_DupSaveReportDlg::GetData(unsigned long* format, unsigned long* type, char* path, unsigned long size)
{
    *format = GetFormat();
    *type = *format == 3 || *format == 4 ? 5 : GetType();
    if (path && size) {
        path[0] = '\0';
        if (!m_FileName->text().isEmpty())
            TRV_NormalizePath(m_FileName->text().toUtf8().constData(), path, static_cast<uint32_t>(size), 1);
    }
    if (m_Panel)
        m_Panel->GetOptions(GetFormat(), GetType(), &m_Options);
    // The compression switch follows the format and type finally chosen.
    if (!TRV_DupSaveReportOptions::CanCompress(GetFormat(), GetType()))
        m_Options.Compress = 0;
    return 1;
}
