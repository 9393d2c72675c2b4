// The "Enter HEX Data" dialog of the binary editor: the selected bytes
// read-only beside an editable copy; Save accepts only two-digit HEX bytes of
// the same text length. Writing them is the editor's business. Made for one
// edit; GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class TRV_ToolButton;

class TRV_BinEditDlg : public QDialog {
    Q_OBJECT

public:
    explicit TRV_BinEditDlg(QWidget* parent);

    // Both entries get the bytes' HEX text ("41 0A FF"). 1.
    int SetHexData(const unsigned char* bytes, uint32_t count);
    // The new entry's bytes (at most capacity); 0 when a token is not a
    // two-digit HEX byte.
    int GetHexData(unsigned char* bytes, uint32_t capacity, uint32_t* count) const;

    // "41 0A FF" of the bytes.
    static QString HexText(const unsigned char* bytes, uint32_t count);
    // Every blank-separated token exactly two HEX digits; 1 with the bytes
    // (an empty text gives none), 0 otherwise.
    static int ParseHexText(const char* text, unsigned char* bytes, uint32_t capacity, uint32_t* count);

    QLineEdit* GetCurrentEdit() const { return m_Current; }
    QLineEdit* GetNewEdit() const { return m_New; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }

public slots:
    void Accept();

private:
    QLineEdit* m_Current;
    QLineEdit* m_New;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Cancel;
};
