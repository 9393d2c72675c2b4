/*
 * Moves five copy settings between an operation and the page's controls: FillTab reads them in,
 * UpdateOperation writes them back. Copy mode and verify mode belong to the operation itself, the
 * other three to its process options. The copy and performance lists use the row index as the
 * stored value, while the overwrite and verify lists are searched by the code kept with each item.
 * FillTab should run before UpdateOperation, since the latter writes whatever the controls show.
 */
#include "opdialogs/sync/TRV_CopyOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// Rows are not in code order: code 3 sits at index 2 and code 2 at index 3. The index therefore
// cannot stand for the code, and both directions go through the item data.
constexpr TRV_ComboItem kOverwriteModes[] = {
    {"Always Overwrite Existing Files", nullptr, 0},
    {"Always Skip Existing Files", nullptr, 1},
    {"Overwrite If Source Is Newer", nullptr, 3},
    {"Generate Unique File Names", nullptr, 2},
};
// Each code equals its row index, and FillTab and UpdateOperation rely on that by using the index
// as the mode. Reordering or inserting a row in the middle would change the meaning of stored
// values.
constexpr TRV_ComboItem kCopyGeneralModes[] = {
    {"Active File Copy Mode", nullptr, 0},
    {"Regular, Buffered File Copy", nullptr, 1},
    {"Fault-Tolerant File Copy Mode", nullptr, 2},
    {"Operating System Native File Copy", nullptr, 3},
};
// Code 7 is shown second, so from there on index and code differ: index 2 holds code 1. Look
// entries up by code, never by position.
constexpr TRV_ComboItem kCopyVerifyModes[] = {
    {"Compare SHA-256 Signature", nullptr, 0}, {"Compare SHA-512 Signature", nullptr, 7},
    {"Compare SHA-1 Signature", nullptr, 1},   {"Compare MD5 Signature", nullptr, 2},
    {"Compare CRC64 Checksum", nullptr, 3},    {"Compare CRC32 Checksum", nullptr, 4},
    {"Compare BLAKE2-S Signature", nullptr, 5}, {"Compare BLAKE2-B Signature", nullptr, 6},
};
// As with the copy modes, the row index is the stored value, so the order is fixed.
constexpr TRV_ComboItem kCopyPerfModes[] = {
    {"Full Speed", nullptr, 0}, {"Medium Speed", nullptr, 1}, {"Low Speed", nullptr, 2}};

QComboBox* NewCopyGeneralCombo(QWidget* page, const TRV_ComboItem* items, size_t count)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    TRV_FillCombo(box, items, count);
    return box;
}

// Row 0 alone fixes a label width, at least 148 pixels and more if its text needs it; the other
// labels fix only their height.
void AddCopyGeneralRow(QWidget* page, QGridLayout* grid, int row, const char* text, QWidget* control)
{
    auto* label = new QLabel(text, page);
    if (row == 0)
        label->setFixedSize(std::max(148, label->sizeHint().width()), 24);
    else
        label->setFixedHeight(24);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

// With no selection the result is 0, which is also the code of the first entry in both lists read
// this way.
uint32_t CodeOf(const QComboBox* box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toUInt();
}

}  // namespace

TRV_CopyOptionsTabG::TRV_CopyOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_CopyOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_OverwriteBox = NewCopyGeneralCombo(this, kOverwriteModes, std::size(kOverwriteModes));
    m_CopyModeBox = NewCopyGeneralCombo(this, kCopyGeneralModes, std::size(kCopyGeneralModes));
    m_VerifyBox = NewCopyGeneralCombo(this, kCopyVerifyModes, std::size(kCopyVerifyModes));
    m_PerfModeBox = NewCopyGeneralCombo(this, kCopyPerfModes, std::size(kCopyPerfModes));
    m_ThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_STREAM_COUNT);
    AddCopyGeneralRow(this, m_Layout, 0, "File Overwrite Mode:", m_OverwriteBox);
    AddCopyGeneralRow(this, m_Layout, 1, "File Copy Mode:", m_CopyModeBox);
    AddCopyGeneralRow(this, m_Layout, 2, "Verification Mode:", m_VerifyBox);
    AddCopyGeneralRow(this, m_Layout, 3, "Performance Mode:", m_PerfModeBox);
    AddCopyGeneralRow(this, m_Layout, 4, "File Copy Threads:", m_ThreadsBox);
    // Row 5 is empty and takes the spare height, which keeps the five rows together at the top.
    m_Layout->setRowStretch(5, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_CopyOptionsTabG::FillTab(TRV_CopyOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    const uint32_t copyMode = operation->GetCopyMode();
    // A mode outside the table clears the selection instead of picking a wrong entry;
    // UpdateOperation then leaves the stored mode alone.
    m_CopyModeBox->setCurrentIndex(copyMode < std::size(kCopyGeneralModes) ? static_cast<int>(copyMode) : -1);
    const uint32_t perfMode = options->GetPerfMode();
    m_PerfModeBox->setCurrentIndex(perfMode < std::size(kCopyPerfModes) ? static_cast<int>(perfMode) : -1);
    // The count is unsigned, so it is capped before the cast: 4294967295 becomes 2147483647 rather
    // than -1. The spin box then applies its own range.
    m_ThreadsBox->setValue(static_cast<int>(std::min<uint32_t>(options->GetStreamCount(), INT_MAX)));
    m_OverwriteBox->setCurrentIndex(TRV_FindComboCode(m_OverwriteBox, options->GetOverwriteMode()));
    m_VerifyBox->setCurrentIndex(TRV_FindComboCode(m_VerifyBox, operation->GetVerifyMode()));
    return 1;
}

int TRV_CopyOptionsTabG::UpdateOperation(TRV_CopyOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    // An empty selection writes nothing, so a copy mode of 9, which FillTab shows as blank, is
    // still 9 afterwards unless the user picks an entry.
    if (m_CopyModeBox->currentIndex() >= 0)
        operation->SetCopyMode(static_cast<uint32_t>(m_CopyModeBox->currentIndex()));
    if (m_PerfModeBox->currentIndex() >= 0)
        options->SetPerfMode(static_cast<uint32_t>(m_PerfModeBox->currentIndex()));
    options->SetStreamCount(static_cast<uint32_t>(m_ThreadsBox->value()));
    // Unlike the two modes above, these codes are written even without a selection, as 0.
    options->SetOverwriteMode(CodeOf(m_OverwriteBox));
    operation->SetVerifyMode(CodeOf(m_VerifyBox));
    return 1;
}
