/*
 * Edits how a sync operation copies, verifies, buffers and retries. FillTab loads the controls
 * from the operation and UpdateOperation stores them. The copy mode travels as a plain item index,
 * while verification, buffer and alignment go through code combos that map items to stored values.
 * Validate combines the buffer chosen on the page with the thread count stored in the operation,
 * so that count has to be current when it is called.
 */
#include "opdialogs/TRV_SyncOptionsTabA.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "text/TRV_String.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// FillTab and UpdateOperation use the item position as the copy mode, so each entry must stand at
// the position equal to its code.
constexpr TRV_ComboItem kCopyModes[] = {
    {"Active File Copy Mode", nullptr, 0},
    {"Regular, Buffered File Copy", nullptr, 1},
    {"Fault-Tolerant File Copy Mode", nullptr, 2},
    {"Operating System Native File Copy", nullptr, 3},
};
// Codes do not follow the item order: the second item carries 7. The position must therefore never
// be stored as the verification mode.
constexpr TRV_ComboItem kVerifyModes[] = {
    {"Compare SHA-256 Signature", nullptr, 0}, {"Compare SHA-512 Signature", nullptr, 7},
    {"Compare SHA-1 Signature", nullptr, 1},   {"Compare MD5 Signature", nullptr, 2},
    {"Compare CRC64 Checksum", nullptr, 3},    {"Compare CRC32 Checksum", nullptr, 4},
    {"Compare BLAKE2-S Signature", nullptr, 5}, {"Compare BLAKE2-B Signature", nullptr, 6},
};
// The item values are bytes: 256 KB is 256 * 1024 = 262144. Validate multiplies them directly.
constexpr TRV_ComboItem kBuffers[] = {
    {"256 KB", nullptr, 262144},   {"512 KB", nullptr, 524288},   {"1024 KB", nullptr, 1048576},
    {"2048 KB", nullptr, 2097152}, {"4096 KB", nullptr, 4194304},
};
constexpr TRV_ComboItem kAlignments[] = {
    {"512 Bytes", nullptr, 512}, {"1024 Bytes", nullptr, 1024}, {"2048 Bytes", nullptr, 2048},
    {"4096 Bytes", nullptr, 4096},
};
// 100 MB in bytes, 100 * 1024 * 1024. A total of exactly this size passes without a question.
constexpr uint64_t kLargeBuffers = 104857600;

QComboBox* NewSyncAdvancedCombo(QWidget* page, const TRV_ComboItem* items, size_t count)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    TRV_FillCombo(box, items, count);
    return box;
}

QSpinBox* NewSyncRetryBox(QWidget* page, int maximum, const char* suffix)
{
    auto* box = new QSpinBox(page);
    box->setFixedHeight(24);
    box->setRange(0, maximum);
    box->setValue(0);
    if (suffix)
        box->setSuffix(suffix);
    return box;
}

// The label in row 0 sets the column's base width: at least 120 pixels, or more if its text needs
// it, so a longer text is not cut.
void AddSyncAdvancedRow(QWidget* page, QGridLayout* grid, int row, const char* text, QWidget* control)
{
    auto* label = new QLabel(text, page);
    if (row == 0)
        label->setFixedSize(std::max(120, label->sizeHint().width()), 24);
    else
        label->setFixedHeight(24);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

}  // namespace

TRV_SyncOptionsTabA::TRV_SyncOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SyncOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_CopyModeBox = NewSyncAdvancedCombo(this, kCopyModes, std::size(kCopyModes));
    m_VerifyBox = NewSyncAdvancedCombo(this, kVerifyModes, std::size(kVerifyModes));
    m_BufferBox = NewSyncAdvancedCombo(this, kBuffers, std::size(kBuffers));
    m_AlignmentBox = NewSyncAdvancedCombo(this, kAlignments, std::size(kAlignments));
    m_Verify.Bind(m_VerifyBox);
    m_Buffer.Bind(m_BufferBox);
    m_Alignment.Bind(m_AlignmentBox);
    m_RetryCountBox = NewSyncRetryBox(this, 100, nullptr);
    m_RetryDelayBox = NewSyncRetryBox(this, 60000, " ms.");
    AddSyncAdvancedRow(this, m_Layout, 0, "File Copy Mode:", m_CopyModeBox);
    AddSyncAdvancedRow(this, m_Layout, 1, "Verification Mode:", m_VerifyBox);
    AddSyncAdvancedRow(this, m_Layout, 2, "Memory Buffer:", m_BufferBox);
    AddSyncAdvancedRow(this, m_Layout, 3, "Memory Alignment:", m_AlignmentBox);
    AddSyncAdvancedRow(this, m_Layout, 4, "Copy Retry Count:", m_RetryCountBox);
    AddSyncAdvancedRow(this, m_Layout, 5, "Copy Retry Delay:", m_RetryDelayBox);
    m_Layout->setRowStretch(6, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_SyncOptionsTabA::FillTab(TRV_SyncOperation* operation)
{
    // Capped before the cast to keep a large unsigned value from turning negative; the spin box
    // then limits it to its own maximum of 100, or 60000 for the delay below.
    m_RetryCountBox->setValue(static_cast<int>(std::min<uint32_t>(operation->GetRetryCount(), INT_MAX)));
    m_RetryDelayBox->setValue(static_cast<int>(std::min<uint32_t>(operation->GetRetryDelay(), INT_MAX)));
    uint32_t copyMode = operation->GetCopyMode();
    // A mode without an item selects nothing. A stored 7 is not below 4, so the index becomes -1.
    m_CopyModeBox->setCurrentIndex(copyMode < std::size(kCopyModes) ? static_cast<int>(copyMode) : -1);
    m_Verify.Show(operation->GetVerifyMode(), 0);
    m_Buffer.Show(operation->GetBufferSize(), 0);
    m_Alignment.Show(operation->GetBufferAlignment(), 0);
    return 1;
}

int TRV_SyncOptionsTabA::UpdateOperation(TRV_SyncOperation* operation)
{
    operation->SetRetryCount(static_cast<uint32_t>(m_RetryCountBox->value()));
    operation->SetRetryDelay(static_cast<uint32_t>(m_RetryDelayBox->value()));
    // With no item selected the operation keeps its stored copy mode, so opening and saving the
    // page does not replace an unknown one.
    if (m_CopyModeBox->currentIndex() >= 0)
        operation->SetCopyMode(static_cast<uint32_t>(m_CopyModeBox->currentIndex()));
    operation->SetBufferSize(m_Buffer.Read());
    operation->SetBufferAlignment(m_Alignment.Read());
    operation->SetVerifyMode(m_Verify.Read());
    return 1;
}

// Returns 1 when the buffers fit the limit or the user answers Yes, and 0 for any other answer.
// With 4096 KB buffers, 25 threads give 104857600 bytes and pass; 26 give 109051904 and ask.
int TRV_SyncOptionsTabA::Validate(TRV_SyncOperation* operation)
{
    // Widened before multiplying, since 32 bits would wrap: 4194304 bytes times 1024 threads is
    // exactly 2^32 and would come out as 0.
    uint64_t total = static_cast<uint64_t>(m_Buffer.Read()) * operation->GetProcessOptions()->GetStreamCount();
    if (total <= kLargeBuffers)
        return 1;
    char size[260];
    TRV_FormatSize(total, size, sizeof(size));
    std::string text = std::string("You have configured the sync operation to use ") + size +
                       " of memory\nas file copy I/O buffers. Are you sure you would like to continue?";
    return TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", text.c_str(),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
               ? 1
               : 0;
}
