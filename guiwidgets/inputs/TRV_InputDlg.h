// A small modal dialog that asks for one directory or one file: a label, an
// entry, an optional "..." chooser, "Ok" and "Cancel". It checks only that
// the entry is not empty; the caller reads the value after Accepted. GUI
// thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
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

    // The form the one-path dialogs share: "Directory:" or "File:", the entry
    // (Return accepts), with browse the "..." button, a line, "Ok" (accept)
    // and "Cancel" (reject); the dialog's fixed 360 x 100. The entry; the
    // label and the "..." button (null without browse) through the pointers.
    template <class Dialog>
    static QLineEdit* BuildForm(Dialog* dialog, int directory, int browse, QLabel** label,
                                TRV_ToolButton** browseButton)
    {
        return BuildForm(dialog, directory, browse, label, browseButton, [dialog] { dialog->Accept(); },
                         [dialog] { dialog->BrowseInput(); });
    }

public slots:
    void Accept();
    void BrowseInput();

private:
    static QLineEdit* BuildForm(QDialog* dialog, int directory, int browse, QLabel** label,
                                TRV_ToolButton** browseButton, std::function<void()> accept,
                                std::function<void()> chooser);

    QLabel* m_Label;
    QLineEdit* m_Entry;
    TRV_ToolButton* m_BrowseButton = nullptr;
    int m_Directory;
    int m_Browse;
    std::string m_FileFilter;
};
