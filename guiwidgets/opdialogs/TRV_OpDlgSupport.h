// Small helpers the operation dialogs share: combo boxes filled from a table
// of items, the search for an item by its code, the directory chooser of
// the browse buttons and the bounded copy of an edit's text. Free
// functions; GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QString;
class QWidget;
class TRV_HbkConfig;
class TRV_ToolButton;

// One item of a combo box: its text, its icon (may be null) and the code it
// carries as item data.
struct TRV_ComboItem {
    const char* Text;
    const char* Icon;
    int Code;
};

// Appends the items, each with its code under the user role. 1.
int TRV_FillCombo(QComboBox* combo, const TRV_ComboItem* items, size_t count);
template <size_t N>
int TRV_FillCombo(QComboBox* combo, const TRV_ComboItem (&items)[N])
{
    return TRV_FillCombo(combo, items, N);
}

// The inputs mode list of a dialog that edits a saved command (24 pixels
// high): "Process Specified Inputs" (0), "Process External Inputs" (1,
// not on a server product) and "Read Inputs From Files" (3), each with its
// mode as item data.
QComboBox* TRV_NewInputsModeBox(QWidget* parent, const TRV_HbkConfig* config);

// The index of the item carrying exactly this code, -1 when none.
int TRV_FindComboCode(const QComboBox* combo, int64_t code);

// Combo boxes whose item index is the stored value: a value without an item
// shows none, and reading a box without a choice gives the stored value back.
void TRV_ShowComboIndex(QComboBox* combo, uint32_t index);
uint32_t TRV_ReadComboIndex(const QComboBox* combo, uint32_t stored);

// A combo box that shows a stored code and gives it back: the item of the
// code is selected; a code without an item selects none (or keeps the
// current item with keepCurrent) and is remembered, so that reading the box
// before the user picks another item gives the stored code back.
class TRV_CodeCombo {
public:
    TRV_CodeCombo() = default;
    TRV_CodeCombo(const TRV_CodeCombo&) = delete;
    TRV_CodeCombo& operator=(const TRV_CodeCombo&) = delete;

    // Follows the combo box: a choice of the user forgets the stored code.
    void Bind(QComboBox* combo);
    void Show(uint32_t code, int keepCurrent);
    uint32_t Read() const;
    // The stored code no longer counts (the box's item does).
    void Forget() { m_Unmatched = false; }

private:
    QComboBox* m_Combo = nullptr;
    uint32_t m_Stored = 0;
    bool m_Unmatched = false;
};

// The browse button of a path entry: "...", or an icon, 24 x 24.
TRV_ToolButton* TRV_NewBrowseButton(QWidget* parent, const char* icon, int styled);

// Asks for a directory, starting in the user's directory (the system disk
// when there is none), and puts the chosen path, normalised, into the edit.
// 1 when one was chosen.
int TRV_BrowseDirectoryInto(QWidget* parent, const char* title, QLineEdit* edit);

// One mail address as a message header takes it: no blanks or line breaks
// (which would let the value write headers of its own), no list, a local
// part and a domain.
bool TRV_IsMailAddress(const QString& text);
constexpr const char* TRV_BAD_MAIL_ADDRESS = "The E-Mail address is not valid: enter one address, like name@example.com.";

// An information box titled "Message" with an Ok button.
void TRV_Inform(QWidget* parent, const char* text);

// Makes a name usable as one file name on any system, in place: separators,
// the characters < > : " | ? * and control characters become '_'. 0 when even that does not give a usable name
// ("", "." or "..").
int TRV_MakeSafeFileName(char* name);

// Asks for a name in a one-line entry dialog (at most 260 characters); the
// name, made safe as a file name, in a buffer of TRV_MAX_NAME bytes. 0
// when cancelled, or when the entry is empty or unusable (emptyMessage
// shown).
int TRV_AskSafeName(QWidget* parent, const char* title, const char* label, const char* initial,
                    const char* emptyMessage, char* name);

// Copies the edit's text as UTF-8 into a field of the capacity (terminator
// counted), cut at a character boundary. 1 when it fitted.
int TRV_CopyEditText(const QLineEdit* edit, char* buffer, uint32_t capacity);
