// One set of e-mail notification options: the format, the subject and the
// optional contents of the message. The options object decides which
// formats (read once, at construction) and contents are offered, so the
// one dialog serves every owner. The options are borrowed and change only
// in GetOptions. Calling order: construct, FillDialog, exec(), GetOptions
// only when exec() returned Accepted. GUI thread only.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class TRV_EmailOptions;
class TRV_ToolButton;

class TRV_EmailOptionsDlg : public QDialog {
public:
    TRV_EmailOptionsDlg(QWidget* parent, const char* title, TRV_EmailOptions* options);

    // Shows format, subject and content flags. 1.
    int FillDialog();
    // Writes format (0 when none is chosen), subject (cut to its field) and
    // the checked content flags, which replace the whole flag set. 1.
    int GetOptions();

    // Clears the list and adds a row for every offered flag. 1.
    int UpdateFlagList(unsigned long supported, unsigned long current);
    // Appends one user-checkable row, checked when the bit is in current. 1.
    int AddFlag(const char* text, unsigned long flag, unsigned long current);
    // The bits of the checked rows.
    unsigned long GetSelectedFlags() const;

    QComboBox* GetFormatBox() const { return m_FormatBox; }
    QLineEdit* GetSubjectEdit() const { return m_SubjectEdit; }
    QTreeWidget* GetFlagList() const { return m_FlagList; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

private:
    TRV_EmailOptions* m_Options;
    QLabel* m_FormatLabel;
    QComboBox* m_FormatBox;
    QLabel* m_SubjectLabel;
    QLineEdit* m_SubjectEdit;
    QTreeWidget* m_FlagList;
    TRV_ToolButton* m_OkButton = nullptr;
    TRV_ToolButton* m_CancelButton = nullptr;
};
