// Asks for one directory or file of a saved command's inputs: a label, an
// entry of at most 2048 characters, an optional "...", "Ok" and "Cancel".
// In file mode "..." closes the dialog as accepted with accept mode 1, so
// that the caller opens a chooser of its own. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class TRV_ToolButton;

// Accept modes: not closed yet or cancelled, the typed value, "..." in file
// mode.
constexpr uint32_t TRV_INPUT_ACCEPT_NONE = UINT32_MAX;
constexpr uint32_t TRV_INPUT_ACCEPT_VALUE = 0;
constexpr uint32_t TRV_INPUT_ACCEPT_BROWSE = 1;

class TRV_CommandInputDlg : public QDialog {
    Q_OBJECT

public:
    TRV_CommandInputDlg(QWidget* parent, const char* title, int directory, int browse);

    int FillDialog(const char* text);
    // The entry's text, normalised as a path when normalise is set. 1.
    int GetInputValue(char* buffer, uint32_t size, int normalise) const;
    uint32_t GetAcceptMode() const { return m_AcceptMode; }

    QLineEdit* GetEntry() const { return m_Entry; }
    TRV_ToolButton* GetBrowseButton() const { return m_BrowseButton; }

public slots:
    void Accept();
    void BrowseInput();

private:
    QLineEdit* m_Entry;
    TRV_ToolButton* m_BrowseButton = nullptr;
    int m_Directory;
    uint32_t m_AcceptMode = TRV_INPUT_ACCEPT_NONE;
};
