// A small modal dialog that asks for one directory or one file: a label, an
// entry, an optional "..." chooser, "Ok" and "Cancel". It checks only that
// the entry is not empty; the caller reads the value after Accepted. GUI
// thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class TRV_ToolButton;

class TRV_InputDlg : public QDialog {
    Q_OBJECT

public:
    // directory: 1 asks for a directory, 0 for a file; browse: show "...".
    TRV_InputDlg(QWidget* parent, const char* title, int directory, int browse);

    int FillDialog(const char* text);
    // The entry's text (UTF-8), as a normalised path when normalise is set,
    // else as typed, cut to the buffer. 1.
    int GetInputValue(char* buffer, uint32_t size, int normalise) const;
    void SetFileFilter(const char* filter) { m_FileFilter = filter ? std::string(filter).substr(0, 259) : ""; }
    const char* GetFileFilter() const { return m_FileFilter.c_str(); }

    QLineEdit* GetEntry() const { return m_Entry; }
    TRV_ToolButton* GetBrowseButton() const { return m_BrowseButton; }

    // The chooser behind the "..." of the input dialogs: a directory (or,
    // with directory 0, a file matching the filter), starting in the user's
    // directory (the system disk without one); the choice goes normalised
    // into the entry. 0 when the chooser was cancelled (the entry unchanged).
    static int ChooseInto(QWidget* parent, QLineEdit* entry, const char* caption, int directory,
                          const char* filter);

public slots:
    void Accept();
    void BrowseInput();

private:
    QLabel* m_Label;
    QLineEdit* m_Entry;
    TRV_ToolButton* m_BrowseButton = nullptr;
    int m_Directory;
    int m_Browse;
    std::string m_FileFilter;
};
