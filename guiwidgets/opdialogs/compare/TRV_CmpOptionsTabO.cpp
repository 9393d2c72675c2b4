/*
 * Edits the report title, the change limit, the thread count and the two mode settings of a
 * directory compare. FillTab copies them from the operation into the controls and UpdateOperation
 * copies them back; the thread count and the performance mode live in the operation's process
 * options. The two combo boxes work differently: the performance mode is the item's position,
 * while the compare mode is a code attached to the item.
 */
#include "opdialogs/compare/TRV_CmpOptionsTabO.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// The third value is the stored code and differs from the position: SHA-512 is second in the list
// but has code 7. Items may be moved as long as each keeps its code.
constexpr TRV_ComboItem kCmpCompareModes[] = {
    {"Compare SHA-256 Signatures", nullptr, 0},  {"Compare SHA-512 Signatures", nullptr, 7},
    {"Compare SHA-1 Signatures", nullptr, 1},    {"Compare MD5 Signatures", nullptr, 2},
    {"Compare CRC64 Checksums", nullptr, 3},     {"Compare CRC32 Checksums", nullptr, 4},
    {"Compare BLAKE2-S Signatures", nullptr, 5}, {"Compare BLAKE2-B Signatures", nullptr, 6},
};

}  // namespace

TRV_CmpOptionsTabO::TRV_CmpOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_CmpOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_TitleEdit = new QLineEdit(this);
    m_TitleEdit->setFixedHeight(24);
    m_TitleEdit->setMaxLength(130);
    m_MaxChangeBox = TRV_NewSettingSpin<TRV_CmpOperation>(this, "MaxChangeCount", 1000);
    // The range comes from the stream count's row, capped for this page at kMaxThreads, 16.
    m_ThreadsBox = TRV_NewSpinOfRange(this, TRV_PROCESS_STREAM_COUNT,
                                      TRV_ProcessOptions::RangeOf(TRV_PROCESS_STREAM_COUNT).Capped(kMaxThreads), 1);
    m_PerfModeBox = new QComboBox(this);
    m_PerfModeBox->setFixedHeight(24);
    // The positions 0, 1 and 2 are the stored values, so the order of these items must not change.
    m_PerfModeBox->addItems({"Full Speed", "Medium Speed", "Low Speed"});
    // Has to follow addItems, because binding only takes items out.
    TRV_BindCombo(m_PerfModeBox, TRV_PROCESS_PERF_MODE);
    m_CompareModeBox = new QComboBox(this);
    m_CompareModeBox->setFixedHeight(24);
    TRV_FillCombo(m_CompareModeBox, kCmpCompareModes);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Default Report Title:", 148), 0, 0);
    m_Layout->addWidget(m_TitleEdit, 0, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Max Change Count:", 0), 1, 0);
    m_Layout->addWidget(m_MaxChangeBox, 1, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Compare Threads:", 0), 2, 0);
    m_Layout->addWidget(m_ThreadsBox, 2, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Performance Mode:", 0), 3, 0);
    m_Layout->addWidget(m_PerfModeBox, 3, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "File Compare Mode:", 0), 4, 0);
    m_Layout->addWidget(m_CompareModeBox, 4, 1);
    // The empty row 5 takes the spare height, which keeps the filled rows together at the top.
    m_Layout->setRowStretch(5, 1);
}

int TRV_CmpOptionsTabO::FillTab(TRV_CmpOperation* operation)
{
    m_TitleEdit->setText(QString::fromUtf8(operation->GetReportTitle()));
    TRV_ShowSpinValue(m_MaxChangeBox, operation->GetMaxChangeCount());
    const uint32_t mode = operation->GetProcessOptions()->GetPerfMode();
    // A mode of 3 or more leaves the box without a selection: a stored 5 shows as blank and is
    // still 5 after UpdateOperation, unless the user picks an item.
    m_PerfModeBox->setCurrentIndex(mode < 3 ? static_cast<int>(mode) : -1);
    TRV_ShowSpinValue(m_ThreadsBox, operation->GetProcessOptions()->GetStreamCount());
    // Looks the item up by its code, so a stored 7 selects position 1.
    m_CompareModeBox->setCurrentIndex(TRV_FindComboCode(m_CompareModeBox, operation->GetFileCompareMode()));
    return 1;
}

int TRV_CmpOptionsTabO::UpdateOperation(TRV_CmpOperation* operation)
{
    char title[260];
    TRV_GuiCopyUtf8(m_TitleEdit->text(), title, sizeof(title));
    operation->SetReportTitle(title);
    operation->SetMaxChangeCount(static_cast<uint32_t>(m_MaxChangeBox->value()));
    // A stored mode the box does not offer is kept.
    if (m_PerfModeBox->currentIndex() >= 0)
        operation->GetProcessOptions()->SetPerfMode(TRV_ComboPosition(m_PerfModeBox));
    operation->GetProcessOptions()->SetStreamCount(static_cast<uint32_t>(m_ThreadsBox->value()));
    // Reads the code of the chosen item, not its position: the second item stores 7.
    operation->SetFileCompareMode(TRV_ComboCode(m_CompareModeBox));
    return 1;
}
