/*
 * Builds the controls for stream count, performance mode and delays, and moves their values to and
 * from the process options. The mode box drives both delay boxes through a signal, so loading sets
 * the mode before the stored delays. Saving reads the controls as they stand, the greyed delay
 * boxes included.
 */
#include "opdialogs/TRV_ProcessOptionsTabP.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

#include <iterator>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

struct PerfModeRow {
    const char* Text;
    int FileDelay;
    int BlockDelay;
};

// The position is the mode code.
constexpr PerfModeRow kPerfModes[] = {
    {"Full Speed", 0, 0},
    {"Medium Speed", 5, 1},
    {"Low Speed", 50, 10},
};

}  // namespace

TRV_ProcessOptionsTabP::TRV_ProcessOptionsTabP(QWidget* parent, TRV_HbkConfig* config,
                                               TRV_HbkConfigUser* userConfig)
    : TRV_ProcessOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_StreamBox = TRV_NewSpinOfRange(this, TRV_PROCESS_STREAM_COUNT,
                                     TRV_ProcessOptions::RangeOf(TRV_PROCESS_STREAM_COUNT).Capped(kMaxStreams), 1);
    m_ModeBox = new QComboBox(this);
    m_ModeBox->setFixedHeight(24);
    for (const PerfModeRow& mode : kPerfModes)
        m_ModeBox->addItem(mode.Text);
    TRV_BindCombo(m_ModeBox, TRV_PROCESS_PERF_MODE);
    m_FileDelayBox = TRV_NewSettingSpin(this, "FileDelay", 0, nullptr, " ms.");
    m_BlockDelayBox = TRV_NewSettingSpin(this, "BlockDelay", 0, nullptr, " ms.");
    m_Layout->addWidget(TRV_NewRowLabel(this, "Stream Count:", 0), 0, 0);
    m_Layout->addWidget(m_StreamBox, 0, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Performance Mode:", 0), 1, 0);
    m_Layout->addWidget(m_ModeBox, 1, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "File Delay:", 0), 2, 0);
    m_Layout->addWidget(m_FileDelayBox, 2, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Block Delay:", 0), 3, 0);
    m_Layout->addWidget(m_BlockDelayBox, 3, 1);
    m_Layout->setColumnStretch(1, 1);
    m_Layout->setRowStretch(4, 1);
    // Connected only after the list is filled and both delay boxes exist: adding the first item
    // can move the index from -1 to 0, and the mode slot writes to those boxes.
    connect(m_StreamBox, &QSpinBox::valueChanged, this, &TRV_ProcessOptionsTabP::StreamCountChanged);
    connect(m_ModeBox, &QComboBox::currentIndexChanged, this, &TRV_ProcessOptionsTabP::PerfModeChanged);
    // The selection made while filling the list reached no slot, so its delays are set by a direct
    // call.
    PerfModeChanged(m_ModeBox->currentIndex());
}

int TRV_ProcessOptionsTabP::FillTab(TRV_ProcessOptions* options)
{
    uint32_t mode = options->GetPerfMode();
    // Codes 0 to 2 are positions in the table; a code of 3 or more selects nothing (-1).
    m_ModeBox->setCurrentIndex(mode < std::size(kPerfModes) ? static_cast<int>(mode) : -1);
    TRV_ShowSpinValue(m_StreamBox, options->GetStreamCount());
    // Must follow the mode: with mode 1 and a stored file delay of 7, the slot may first put 5 in
    // the box, and this line then shows the 7.
    TRV_ShowSpinValue(m_FileDelayBox, options->GetFileDelay());
    TRV_ShowSpinValue(m_BlockDelayBox, options->GetBlockDelay());
    return 1;
}

int TRV_ProcessOptionsTabP::GetData(TRV_ProcessOptions* options)
{
    options->SetPerfMode(TRV_ComboPosition(m_ModeBox));
    options->SetStreamCount(static_cast<uint32_t>(m_StreamBox->value()));
    // A disabled spin box still returns its value, so the delays shown are stored although they
    // cannot be typed.
    options->SetFileDelay(static_cast<uint32_t>(m_FileDelayBox->value()));
    options->SetBlockDelay(static_cast<uint32_t>(m_BlockDelayBox->value()));
    return 1;
}

void TRV_ProcessOptionsTabP::PerfModeChanged(int)
{
    int index = m_ModeBox->currentIndex();
    // The index is -1 without a selection, so it is checked before it is used on the table.
    bool known = index >= 0 && index < static_cast<int>(std::size(kPerfModes));
    m_FileDelayBox->setValue(known ? kPerfModes[index].FileDelay : 0);
    m_BlockDelayBox->setValue(known ? kPerfModes[index].BlockDelay : 0);
    m_FileDelayBox->setEnabled(false);
    m_BlockDelayBox->setEnabled(false);
}

void TRV_ProcessOptionsTabP::StreamCountChanged(int)
{
}
