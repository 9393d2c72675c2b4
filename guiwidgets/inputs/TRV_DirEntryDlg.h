// Asks for a destination directory that must exist: "Directory:", an entry,
// "...", "Ok" and "Cancel". OK stays open with a message while the entry is
// empty or names no directory. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class TRV_ToolButton;

class TRV_DirEntryDlg : public QDialog {
    Q_OBJECT

public:
    // value: kept for the caller, not read by the dialog.
    TRV_DirEntryDlg(QWidget* parent, const char* title, const char* initialDirectory, int value);

    // The entry normalised as a path; 0 when the entry is empty.
    int GetData(char* buffer, uint32_t size) const;
    int GetValue() const { return m_Value; }

    QLineEdit* GetEntry() const { return m_Entry; }
    TRV_ToolButton* GetBrowseButton() const { return m_BrowseButton; }

public slots:
    void Accept();
    void BrowseDirectory();

private:
    int m_Value;
    QLineEdit* m_Entry;
    TRV_ToolButton* m_BrowseButton;
};
