#include "savereport/TRV_SaveReportOptions.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <climits>

#include "common/TRV_GuiStyle.h"
#include "savereport/TRV_SaveReportDlgBase.h"
#include "text/TRV_String.h"

namespace {

QLabel* RowLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    // At least the dialog's label column, wider for a longer text.
    label->setFixedSize(std::max(100, label->sizeHint().width() + 4), 24);
    return label;
}

QSpinBox* RowSpin(QWidget* parent, int minimum, int maximum, const char* suffix)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setFixedHeight(24);
    if (suffix)
        spin->setSuffix(suffix);
    return spin;
}

}  // namespace

TRV_SaveReportOptions::TRV_SaveReportOptions(QWidget* parent, int sizePanel, const char* label, const char* suffix,
                                             int fixedLimits, int bounded)
    : QWidget(parent), m_FixedLimits(fixedLimits), m_Bounded(bounded)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    if (sizePanel) {
        m_Levels = RowSpin(this, 1, 1000000, nullptr);
        grid->addWidget(RowLabel(this, "Maximum Levels:"), row, 0);
        grid->addWidget(m_Levels, row++, 1);
        m_Items = RowSpin(this, 0, 1000000, nullptr);
        grid->addWidget(RowLabel(this, "Items Per Level:"), row, 0);
        grid->addWidget(m_Items, row++, 1);
    } else {
        m_MaxItems = RowSpin(this, 0, 1000000, label ? suffix : " File Search Results");
        grid->addWidget(RowLabel(this, label ? label : "Max Results:"), row, 0);
        grid->addWidget(m_MaxItems, row++, 1);
    }
    m_Title = new QLineEdit(this);
    m_Title->setMaxLength(130);
    m_Title->setFixedHeight(24);
    grid->addWidget(RowLabel(this, "Report Title"), row, 0);
    grid->addWidget(m_Title, row++, 1);
    m_Compress = new QCheckBox("Save Compressed Report File", this);
    m_Compress->setFixedHeight(24);
    grid->addWidget(RowLabel(this, "Compression:"), row, 0);
    grid->addWidget(m_Compress, row, 1);
}

int TRV_SaveReportOptions::LoadOptions(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options)
{
    m_Title->setText(QString::fromUtf8(options->Title));
    m_Compress->setChecked(options->Compress != 0);
    if (m_FixedLimits && m_MaxItems)
        m_MaxItems->setValue(static_cast<int>(std::min<uint32_t>(options->MaxItems, 1000000)));
    return FormatChanged(format, type, options);
}

int TRV_SaveReportOptions::StoreOptions(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options)
{
    if (m_MaxItems)
        options->MaxItems = static_cast<uint32_t>(m_MaxItems->value());
    if (m_Levels) {
        options->Levels = static_cast<uint32_t>(m_Levels->value());
        options->ItemsPerLevel = static_cast<uint32_t>(m_Items->value());
    }
    // At most 130 bytes, cut at a character boundary.
    if (!m_Title->text().isEmpty())
        TRV_GuiCopyUtf8(m_Title->text(), options->Title, 131);
    options->Compress = TRV_SaveReportDlgBase::CanCompress(format, type) && m_Compress->isChecked() ? 1 : 0;
    return 1;
}

int TRV_SaveReportOptions::FormatChanged(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options)
{
    m_Compress->setEnabled(TRV_SaveReportDlgBase::CanCompress(format, type) != 0);
    if (m_FixedLimits)
        return 1;
    if (m_MaxItems) {
        // The all-results value reads as the largest the box can take.
        if (!m_Bounded)
            m_MaxItems->setMaximum(INT_MAX);
        m_MaxItems->setValue(options->MaxItems > static_cast<uint32_t>(INT_MAX) ? INT_MAX
                                                                                 : static_cast<int>(options->MaxItems));
    }
    if (m_Levels) {
        m_Levels->setValue(static_cast<int>(options->Levels));
        m_Items->setValue(static_cast<int>(options->ItemsPerLevel));
    }
    return 1;
}
