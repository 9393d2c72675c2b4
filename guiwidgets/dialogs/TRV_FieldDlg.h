// A modal dialog showing one value read-only, so that it can be selected and
// copied. The caller constructs it and calls exec(). GUI thread only.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class TRV_ToolButton;

class TRV_FieldDlg : public QDialog {
    Q_OBJECT
public:
    TRV_FieldDlg(QWidget* parent, const char* title, const char* label, const char* value);

    QLineEdit* GetValueEdit() const { return m_Value; }

private:
    QVBoxLayout* m_Layout;
    QLineEdit* m_Value;
    QLabel* m_Label;
    TRV_ToolButton* m_Close;
};
