/*
 * Shows log options in two combo boxes and a spin box and reads them back. The combo items carry
 * the option codes as data, so FillDialog searches by code and GetOptions returns the code of the
 * chosen item, not its position. Accepting the dialog writes nothing by itself; the caller has to
 * call GetOptions.
 */
#include "opdialogs/TRV_LogOptionsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "options/TRV_LogOptions.h"

namespace {

constexpr TRV_ComboItem kLogModes[] = {
    {"Save New Log File For Each Operation", nullptr, 0},
    {"Save Consolidated Hourly Log Files", nullptr, 1},
    {"Save Consolidated Daily Log Files", nullptr, 2},
    {"Save Consolidated Monthly Log Files", nullptr, 3},
};

// Codes start at 1 but positions at 0: CSV is item 1 with code 2, so an index must not be stored
// as the format.
constexpr TRV_ComboItem kLogFormats[] = {
    {"Text Log Files", nullptr, 1},
    {"Excel CSV Log Files", nullptr, 2},
};

}  // namespace

TRV_LogOptionsDlg::TRV_LogOptionsDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    m_ModeLabel = TRV_NewRowLabel(this, "Log Files Mode:", 92);
    m_FormatLabel = TRV_NewRowLabel(this, "Log Files Format:", 92);
    m_HistoryLabel = TRV_NewRowLabel(this, "Log Files History:", 92);
    m_ModeBox = new QComboBox(this);
    m_ModeBox->setFixedHeight(24);
    TRV_FillCombo(m_ModeBox, kLogModes);
    m_FormatBox = new QComboBox(this);
    m_FormatBox->setFixedHeight(24);
    TRV_FillCombo(m_FormatBox, kLogFormats);
    m_HistoryBox = TRV_NewRowSpin(this, 1, 100, 10, "Keep Last ", " Log Files");
    grid->addWidget(m_ModeLabel, 0, 0);
    grid->addWidget(m_ModeBox, 0, 1);
    grid->addWidget(m_FormatLabel, 1, 0);
    grid->addWidget(m_FormatBox, 1, 1);
    grid->addWidget(m_HistoryLabel, 2, 0);
    grid->addWidget(m_HistoryBox, 2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    TRV_AddOkCancelRow(this, layout, 0, &m_OkButton, &m_CancelButton);
    TRV_FixDialogSize(this, 340, 160);
}

int TRV_LogOptionsDlg::FillDialog(const TRV_LogOptions* options)
{
    // A code without an item selects nothing. Mode 4, for example, gives index -1, and unless the
    // user picks an item, GetOptions then writes 0 and not the 4 that was loaded.
    m_ModeBox->setCurrentIndex(TRV_FindComboCode(m_ModeBox, options->GetMode()));
    m_FormatBox->setCurrentIndex(TRV_FindComboCode(m_FormatBox, options->GetFormat()));
    TRV_ShowSpinValue(m_HistoryBox, options->GetHistory());
    return 1;
}

int TRV_LogOptionsDlg::GetOptions(TRV_LogOptions* options) const
{
    options->SetMode(TRV_ComboCode(m_ModeBox));
    options->SetFormat(TRV_ComboCode(m_FormatBox));
    options->SetHistory(static_cast<uint32_t>(m_HistoryBox->value()));
    return 1;
}
