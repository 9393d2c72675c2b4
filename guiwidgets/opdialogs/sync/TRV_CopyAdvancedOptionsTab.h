// The Advanced page of the copy-engine operations (file sync, real-time
// sync), on any page base whose operation has the copy settings: how files
// are copied and verified, the copy buffer and its alignment, and the copy
// retries. A stored value no item carries is shown as no item and kept.
// GUI thread only.
#pragma once

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <iterator>

#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"

// Here each code equals the item's position, and the page relies on it: FillTab and
// UpdateOperation use the combo index directly as the copy mode. Reordering the items, or
// inserting one before the end, would change what a stored mode means.
inline constexpr TRV_ComboItem kCopyEngineModes[] = {
    {"Active File Copy Mode", nullptr, 0},
    {"Regular, Buffered File Copy", nullptr, 1},
    {"Fault-Tolerant File Copy Mode", nullptr, 2},
    {"Operating System Native File Copy", nullptr, 3},
};
// The codes do not follow the positions: SHA-512 is the second item but has code 7, and SHA-1 is
// the third with code 1. The box therefore goes through a TRV_CodeCombo, never through its bare
// index.
inline constexpr TRV_ComboItem kCopyEngineVerifyModes[] = {
    {"Compare SHA-256 Signature", nullptr, 0}, {"Compare SHA-512 Signature", nullptr, 7},
    {"Compare SHA-1 Signature", nullptr, 1},   {"Compare MD5 Signature", nullptr, 2},
    {"Compare CRC64 Checksum", nullptr, 3},    {"Compare CRC32 Checksum", nullptr, 4},
    {"Compare BLAKE2-S Signature", nullptr, 5}, {"Compare BLAKE2-B Signature", nullptr, 6},
};
// The code is the buffer size in bytes, so 256 KB is 256 * 1024 = 262144. The text and the number
// have to be kept in step by hand.
inline constexpr TRV_ComboItem kCopyEngineBuffers[] = {
    {"256 KB", nullptr, 262144},   {"512 KB", nullptr, 524288},   {"1024 KB", nullptr, 1048576},
    {"2048 KB", nullptr, 2097152}, {"4096 KB", nullptr, 4194304},
};
// The code is the alignment in bytes, and each item is twice the one before it.
inline constexpr TRV_ComboItem kCopyEngineAlignments[] = {
    {"512 Bytes", nullptr, 512}, {"1024 Bytes", nullptr, 1024}, {"2048 Bytes", nullptr, 2048},
    {"4096 Bytes", nullptr, 4096},
};

// Base has to be a widget page that can be built from a parent, names its operation type as
// Operation and has virtual FillTab and UpdateOperation methods taking a pointer to it. That
// operation needs getters and setters for the copy mode, verify mode, buffer size, buffer
// alignment, retry count and retry delay. The controls hold the edits until UpdateOperation is
// called.
template <typename Base>
class TRV_CopyAdvancedOptionsTab : public Base {
public:
    explicit TRV_CopyAdvancedOptionsTab(QWidget* parent) : Base(parent)
    {
        m_Layout = new QGridLayout(this);
        m_Layout->setContentsMargins(0, 0, 0, 0);
        m_CopyModeBox = NewCombo(kCopyEngineModes, std::size(kCopyEngineModes));
        m_VerifyBox = NewCombo(kCopyEngineVerifyModes, std::size(kCopyEngineVerifyModes));
        m_BufferBox = NewCombo(kCopyEngineBuffers, std::size(kCopyEngineBuffers));
        m_AlignmentBox = NewCombo(kCopyEngineAlignments, std::size(kCopyEngineAlignments));
        // The three boxes whose items carry codes are bound here, so that FillTab can already use
        // Show and UpdateOperation can use Read on them.
        m_Verify.Bind(m_VerifyBox);
        m_Buffer.Bind(m_BufferBox);
        m_Alignment.Bind(m_AlignmentBox);
        m_RetryCountBox = TRV_NewSettingSpin<typename Base::Operation>(this, "RetryCount", 0);
        m_RetryDelayBox = TRV_NewSettingSpin<typename Base::Operation>(this, "RetryDelay", 0, nullptr, " ms.");
        AddRow(0, "File Copy Mode:", m_CopyModeBox);
        AddRow(1, "Verification Mode:", m_VerifyBox);
        AddRow(2, "Memory Buffer:", m_BufferBox);
        AddRow(3, "Memory Alignment:", m_AlignmentBox);
        AddRow(4, "Copy Retry Count:", m_RetryCountBox);
        AddRow(5, "Copy Retry Delay:", m_RetryDelayBox);
        // Row 6 is empty and takes up the spare height below the settings.
        m_Layout->setRowStretch(6, 1);
        m_Layout->setColumnStretch(1, 1);
    }

    int FillTab(typename Base::Operation* operation) override
    {
        // The unsigned values are capped at INT_MAX before the cast, as a spin box takes a signed
        // int: 4294967295 becomes 2147483647, not -1.
        m_RetryCountBox->setValue(static_cast<int>(std::min<uint32_t>(operation->GetRetryCount(), INT_MAX)));
        m_RetryDelayBox->setValue(static_cast<int>(std::min<uint32_t>(operation->GetRetryDelay(), INT_MAX)));
        uint32_t copyMode = operation->GetCopyMode();
        // The table has four modes, so 3 selects the last item and 4 selects none.
        m_CopyModeBox->setCurrentIndex(copyMode < std::size(kCopyEngineModes) ? static_cast<int>(copyMode) : -1);
        m_Verify.Show(operation->GetVerifyMode(), 0);
        m_Buffer.Show(operation->GetBufferSize(), 0);
        m_Alignment.Show(operation->GetBufferAlignment(), 0);
        return 1;
    }

    int UpdateOperation(typename Base::Operation* operation) override
    {
        operation->SetRetryCount(static_cast<uint32_t>(m_RetryCountBox->value()));
        operation->SetRetryDelay(static_cast<uint32_t>(m_RetryDelayBox->value()));
        // The copy mode has no TRV_CodeCombo to remember an unknown value, so with nothing
        // selected the setter is skipped. A stored mode of 4 stays 4.
        if (m_CopyModeBox->currentIndex() >= 0)
            operation->SetCopyMode(static_cast<uint32_t>(m_CopyModeBox->currentIndex()));
        operation->SetBufferSize(m_Buffer.Read());
        operation->SetBufferAlignment(m_Alignment.Read());
        operation->SetVerifyMode(m_Verify.Read());
        return 1;
    }

    QComboBox* GetCopyModeBox() const { return m_CopyModeBox; }
    QComboBox* GetVerifyBox() const { return m_VerifyBox; }
    QComboBox* GetBufferBox() const { return m_BufferBox; }
    QComboBox* GetAlignmentBox() const { return m_AlignmentBox; }
    QSpinBox* GetRetryCountBox() const { return m_RetryCountBox; }
    QSpinBox* GetRetryDelayBox() const { return m_RetryDelayBox; }

protected:
    // The buffer size the page shows (the stored one when no item matched).
    uint32_t GetShownBufferSize() const { return m_Buffer.Read(); }

private:
    // The count is passed separately because the table arrives as a plain pointer and its length
    // is no longer known here.
    QComboBox* NewCombo(const TRV_ComboItem* items, size_t count)
    {
        auto* box = new QComboBox(this);
        box->setFixedHeight(24);
        TRV_FillCombo(box, items, count);
        return box;
    }

    void AddRow(int row, const char* text, QWidget* control)
    {
        auto* label = new QLabel(text, this);
        // A grid column is as wide as its widest label needs, so fixing the first label at 120
        // pixels or more sets the least width for the whole label column. A wider text keeps its
        // own size hint and is not cut.
        if (row == 0)
            label->setFixedSize(std::max(120, label->sizeHint().width()), 24);
        else
            label->setFixedHeight(24);
        m_Layout->addWidget(label, row, 0);
        m_Layout->addWidget(control, row, 1);
    }

    QGridLayout* m_Layout;
    QComboBox* m_CopyModeBox;
    QComboBox* m_VerifyBox;
    QComboBox* m_BufferBox;
    QComboBox* m_AlignmentBox;
    QSpinBox* m_RetryCountBox;
    QSpinBox* m_RetryDelayBox;
    TRV_CodeCombo m_Verify;
    TRV_CodeCombo m_Buffer;
    TRV_CodeCombo m_Alignment;
};
