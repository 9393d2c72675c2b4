/*
 * Fills the advanced-options panel from the dialog's options record and writes the user's values
 * back into it. SetOptions loads all three fields, FormatChanged follows a new format or type
 * while the panel is open, and GetOptions stores the result. The panel keeps no copy of the
 * record, so edits reach it only through GetOptions.
 */
#include "duplicates/TRV_DupSaveReportOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "text/TRV_String.h"

TRV_DupSaveReportOptions::TRV_DupSaveReportOptions(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* sets = new QLabel("Maximum Sets:", this);
    sets->setFixedHeight(24);
    m_MaxSets = new QSpinBox(this);
    // The spin box clamps what SetOptions loads: a MaxItems of 2000000 shows as 1000000, and
    // GetOptions then stores that.
    m_MaxSets->setRange(0, 1000000);
    m_MaxSets->setFixedHeight(24);
    auto* title = new QLabel("Report Title", this);
    title->setFixedSize(100, 24);
    m_Title = new QLineEdit(this);
    m_Title->setMaxLength(130);
    m_Title->setFixedHeight(24);
    auto* compression = new QLabel("Compression:", this);
    compression->setFixedHeight(24);
    m_Compress = new QCheckBox("Save Compressed Report File", this);
    m_Compress->setFixedHeight(24);
    grid->addWidget(sets, 0, 0);
    grid->addWidget(m_MaxSets, 0, 1);
    grid->addWidget(title, 1, 0);
    grid->addWidget(m_Title, 1, 1);
    grid->addWidget(compression, 2, 0);
    grid->addWidget(m_Compress, 2, 1);
}

// Both codes must fit: format 2 with type 5 gives 1, format 2 with type 2 gives 0, and format 6
// gives 0 for every type.
int TRV_DupSaveReportOptions::CanCompress(uint32_t format, uint32_t type)
{
    return (type == 1 || type == 5) && (format == 0 || format == 1 || format == 2 || format == 5) ? 1 : 0;
}

int TRV_DupSaveReportOptions::SetOptions(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options)
{
    m_MaxSets->setValue(static_cast<int>(options->MaxItems));
    m_Title->setText(QString::fromUtf8(options->Title));
    m_Compress->setChecked(options->Compress != 0);
    m_Compress->setEnabled(CanCompress(format, type));
    return 1;
}

int TRV_DupSaveReportOptions::GetOptions(uint32_t, uint32_t, tagTRV_HBK_REPORT_OPTIONS* options)
{
    options->MaxItems = static_cast<uint32_t>(m_MaxSets->value());
    // An empty title leaves the record's Title as it was.
    if (!m_Title->text().isEmpty()) {
        // Cut at a character boundary, never inside a UTF-8 sequence.
        QByteArray text = m_Title->text().toUtf8();
        int length = text.size() > 130 ? 130 : static_cast<int>(text.size());
        // For "a" followed by two-byte characters, byte 130 is a continuation byte, so the cut
        // moves back to 129.
        while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        TRV_StrnCpy(options->Title, text.left(length).constData(), sizeof(options->Title));
    }
    // A disabled box can still be checked, so both states count.
    options->Compress = m_Compress->isEnabled() && m_Compress->isChecked() ? 1 : 0;
    return 1;
}

// The typed maximum is replaced by the record's value, while the title stays.
int TRV_DupSaveReportOptions::FormatChanged(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options)
{
    m_Compress->setEnabled(CanCompress(format, type));
    m_MaxSets->setValue(static_cast<int>(options->MaxItems));
    return 1;
}
