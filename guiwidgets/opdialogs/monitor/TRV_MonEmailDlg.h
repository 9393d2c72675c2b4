// The subject and the format of a disk change monitor's notification
// e-mail. Works on the values passed to FillDialog and GetData. Nothing is
// validated; an empty subject is stored as the default subject. GUI thread
// only.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class TRV_ToolButton;

class TRV_MonEmailDlg : public QDialog {
    Q_OBJECT

public:
    TRV_MonEmailDlg(QWidget* parent, const char* title);

    // Shows the format (no item when it is not in the list) and the
    // subject. 1.
    int FillDialog(unsigned long format, const char* subject);
    // Writes the format (0 when none is chosen) and the subject, zero-
    // terminated and never beyond size bytes. 1.
    int GetData(unsigned long* format, char* subject, unsigned long size) const;

    QComboBox* GetFormatBox() const { return m_FormatBox; }
    QLineEdit* GetSubjectEdit() const { return m_SubjectEdit; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

private:
    QLabel* m_SubjectLabel;
    QLineEdit* m_SubjectEdit;
    QLabel* m_FormatLabel;
    QComboBox* m_FormatBox;
    TRV_ToolButton* m_OkButton = nullptr;
    TRV_ToolButton* m_CancelButton = nullptr;
};
