/*
 * Builds a small form of fixed size for a title and a number of days. FillDialog puts the values
 * in and GetReportData reads them out, the title through CopyUtf8, which repairs the end of a text
 * that did not fit.
 */
#include "summary/TRV_SummaryOptionsDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

#include "controls/TRV_ToolButton.h"
#include "text/TRV_String.h"

void TRV_SummaryOptionsDlg::CopyUtf8(char* buffer, const char* text, uint32_t size)
{
    // A nonzero result is taken to mean that the whole text fitted, so there is no end to repair.
    if (TRV_StrnCpy(buffer, text, size))
        return;
    size_t end = strlen(buffer);
    // Steps back over the continuation bytes (10xxxxxx) to reach the first byte of the last
    // character.
    size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0 && static_cast<unsigned char>(buffer[start - 1]) >= 0xC0) {
        const unsigned char lead = static_cast<unsigned char>(buffer[start - 1]);
        // The first byte tells how long the character should be. If the copy ended in "ab" and
        // 0xC3, the first half of a two-byte character, need is 2 but only 1 byte is there, so the
        // text is cut to "ab".
        const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (end - (start - 1) < need)
            buffer[start - 1] = '\0';
    }
}

TRV_SummaryOptionsDlg::TRV_SummaryOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Report Options");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* titleLabel = new QLabel("Report Title:", this);
    titleLabel->setFixedSize(100, 24);
    m_Title = new QLineEdit(this);
    m_Title->setFixedHeight(24);
    // The limit counts UTF-16 units, not bytes: 130 of them can take up to 390 bytes as UTF-8, so
    // a smaller buffer can still cut the title.
    m_Title->setMaxLength(130);
    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(m_Title, 0, 1);
    auto* daysLabel = new QLabel("Line Charts History:", this);
    daysLabel->setFixedHeight(24);
    m_Days = new QSpinBox(this);
    m_Days->setFixedHeight(24);
    m_Days->setRange(3, 3650);
    m_Days->setValue(30);
    m_Days->setSuffix(" Days");
    grid->addWidget(daysLabel, 1, 0);
    grid->addWidget(m_Days, 1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    connect(m_Ok, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_Ok);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    m_Cancel->setFocus();
    setFixedSize(360, 120);
}

int TRV_SummaryOptionsDlg::FillDialog(uint32_t historyDays, const char* title)
{
    // The spin box clamps to its range: 0 becomes 3 and 5000 becomes 3650.
    m_Days->setValue(static_cast<int>(historyDays));
    m_Title->setText(QString::fromUtf8(title ? title : ""));
    return 1;
}

// historyDays must not be null; a null title or a size of 0 skips the title only.
int TRV_SummaryOptionsDlg::GetReportData(uint32_t* historyDays, char* title, uint32_t size) const
{
    *historyDays = static_cast<uint32_t>(m_Days->value());
    if (title && size > 0)
        CopyUtf8(title, m_Title->text().toUtf8().constData(), size);
    return 1;
}
