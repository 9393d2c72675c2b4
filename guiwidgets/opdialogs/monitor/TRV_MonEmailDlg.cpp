/*
 * Edits two values, the format code and the subject of a notification e-mail, without touching a
 * settings object. FillDialog puts them into the controls and GetData copies them to the caller's
 * variables. The default subject comes in on reading only: an empty subject is shown as empty and
 * becomes the default in GetData.
 */
#include "opdialogs/monitor/TRV_MonEmailDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

// XML after PDF although its code is lower.
constexpr TRV_ComboItem kMonEmailFormats[] = {
    {"Inline HTML Report", nullptr, 0}, {"Inline Text Report", nullptr, 1}, {"Inline CSV Report", nullptr, 2},
    {"Attached PDF Report", nullptr, 6}, {"Attached XML Report", nullptr, 5},
};

// The subject the monitor settings start with.
constexpr const char* kMonDefaultSubject = "Harbrook Disk Monitor Notification";

}  // namespace

TRV_MonEmailDlg::TRV_MonEmailDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    m_SubjectLabel = TRV_NewRowLabel(this, "Notification E-Mail Subject:", 148);
    m_SubjectEdit = new QLineEdit(this);
    m_SubjectEdit->setFixedHeight(24);
    // The limit counts UTF-16 units, while GetData writes UTF-8 bytes: 130 letters of two bytes
    // each need 260 bytes plus the terminator. A longer subject set by FillDialog is cut to this
    // length as well.
    m_SubjectEdit->setMaxLength(130);
    m_FormatLabel = TRV_NewRowLabel(this, "Notification E-Mail Format:", 148);
    m_FormatBox = new QComboBox(this);
    m_FormatBox->setFixedHeight(24);
    TRV_FillCombo(m_FormatBox, kMonEmailFormats);
    grid->addWidget(m_SubjectLabel, 0, 0);
    grid->addWidget(m_SubjectEdit, 0, 1, 1, 2);
    grid->addWidget(m_FormatLabel, 1, 0);
    grid->addWidget(m_FormatBox, 1, 1, 1, 2);
    layout->addLayout(grid);
    layout->addStretch(1);
    TRV_AddOkCancelRow(this, layout, 0, &m_OkButton, &m_CancelButton);
    TRV_FixDialogSize(this, 400, 120);
}

int TRV_MonEmailDlg::FillDialog(unsigned long format, const char* subject)
{
    // Codes and rows differ: format 5 (XML) selects row 4, format 6 (PDF) row 3.
    m_FormatBox->setCurrentIndex(TRV_FindComboCode(m_FormatBox, static_cast<int64_t>(format)));
    m_SubjectEdit->setText(QString::fromUtf8(subject ? subject : ""));
    return 1;
}

int TRV_MonEmailDlg::GetData(unsigned long* format, char* subject, unsigned long size) const
{
    *format = TRV_ComboCode(m_FormatBox);
    // A caller that wants only the format can pass a null subject or a size of 0; the format is
    // already written here.
    if (!subject || size == 0)
        return 1;
    QString text = m_SubjectEdit->text();
    // Only a text without characters is replaced; spaces count as a subject.
    if (text.isEmpty())
        text = QString::fromUtf8(kMonDefaultSubject);
    TRV_GuiCopyUtf8(text, subject, static_cast<uint32_t>(size));
    return 1;
}
