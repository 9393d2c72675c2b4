// A modal dialog asking for one to eight lines of text, each with a label.
// With the required flag every entry must be filled and Cancel is disabled.
// Callers construct it, add the entries, call exec() and, when it returns
// Accepted, read the entries with GetData. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class TRV_ToolButton;

constexpr uint32_t TRV_ENTRY_DLG_MAX = 8;

class TRV_EntryDlg : public QDialog {
    Q_OBJECT
public:
    TRV_EntryDlg(QWidget* parent, const char* title, int required);

    // Adds a labelled line (initial text optional); 0 (reported) when eight
    // entries exist already, else 1.
    int AddEntry(const char* label, const char* text, unsigned long maxLength);
    // The UTF-8 text of entry index (from 0), cut to the buffer at a
    // character boundary and always terminated; 0 for an unknown index or a
    // null buffer.
    int GetData(unsigned long index, char* buffer, unsigned long size);
    int SetData(unsigned long index, const char* text);
    // Fixed size 350 x (entries x 34 + 64). 1.
    int SetGeometry();

    uint32_t GetEntryCount() const { return m_Count; }
    QLineEdit* GetEdit(uint32_t index) const { return index < m_Count ? m_Edits[index] : nullptr; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

public slots:
    void Accept();

private:
    QVBoxLayout* m_Layout;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
    QLineEdit* m_Edits[TRV_ENTRY_DLG_MAX] = {};
    QLabel* m_Labels[TRV_ENTRY_DLG_MAX] = {};
    uint32_t m_Count = 0;
    uint32_t m_Width = 350;
    uint32_t m_Height = 64;
    int m_Required;
};
