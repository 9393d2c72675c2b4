// The widgets that the network drive dialogs share: the picture and the
// explanation, the "Local Disk:" check box with its drive letter list, the
// share name, and the "User Name:" check box with user name and (masked)
// password, built into a dialog's layout. Owned by the dialog; GUI thread
// only.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QVBoxLayout;
class TRV_ConfigObj;

class TRV_NetDriveForm {
public:
    // maxLength: the edits' limit (0: none).
    TRV_NetDriveForm(QDialog* dialog, QVBoxLayout* layout, int maxLength);

    // One entry per field of the object (its name). 1.
    int SetLetters(TRV_ConfigObj* letters);
    // Makes the entry of exactly that text current; 0 when there is none.
    int SelectLetter(const char* letter);
    // The chosen name (what is stored), "" when none.
    QString SelectedLetter() const;
    void EnableLocalName();
    void EnableUserName();
    // The refusal of the form as it stands ("" when it can be accepted).
    QString Refusal() const;

    QCheckBox* LocalDisk;
    QComboBox* Letters;
    QLineEdit* ShareName;
    QCheckBox* UseLogin;
    QLineEdit* UserName;
    QLineEdit* Password;
};
