// Enters or changes one text pattern of a pattern set: the text to look
// for, an optional display name, whether it must or must not occur, and
// whether letter case matters. The text is stored as typed; its special
// forms ("$CSV", "$RGX", "$FILE") are read by the pattern when a search
// starts. The pattern belongs to the caller. GUI thread only.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TRV_SearchPattern;

class TRV_SearchPatternDlg : public QDialog {
public:
    TRV_SearchPatternDlg(QWidget* parent, const char* title);

    int FillDialog(TRV_SearchPattern* pattern);
    // 0 (pattern unchanged) when the search text is empty.
    int UpdatePattern(TRV_SearchPattern* pattern);

    QLineEdit* GetTextEdit() const { return m_Text; }
    QLineEdit* GetNameEdit() const { return m_Name; }
    QComboBox* GetOperatorBox() const { return m_Operator; }
    QComboBox* GetModeBox() const { return m_Mode; }

private:
    QLineEdit* m_Text;
    QLineEdit* m_Name;
    QComboBox* m_Operator;
    QComboBox* m_Mode;
};
