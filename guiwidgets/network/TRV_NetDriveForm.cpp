#include "network/TRV_NetDriveForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"

TRV_NetDriveForm::TRV_NetDriveForm(QDialog* dialog, QVBoxLayout* layout, int maxLength)
{
    auto* top = new QHBoxLayout();
    auto* picture = new QLabel(dialog);
    picture->setFixedSize(50, 50);
    // The drive picture is drawn at 48 pixels from the 32-pixel image.
    picture->setPixmap(QPixmap(":/images/network_drive_32px.png").scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    top->addWidget(picture);
    auto* text = new QLabel("Select the mount point, specify the network share name (//server/share)\nto connect to and "
                            "enter (optionally) the user name and password.",
                            dialog);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setWordWrap(true);
    top->addWidget(text, 1);
    layout->addLayout(top);
    layout->addWidget(TRV_GuiNewLine(dialog, 14));
    auto* grid = new QGridLayout();
    // A share is connected at a mount point (there are no drive letters).
    LocalDisk = new QCheckBox("Mount Point:", dialog);
    LocalDisk->setChecked(true);
    LocalDisk->setFixedHeight(24);
    Letters = new QComboBox(dialog);
    Letters->setFixedHeight(24);
    auto* shareLabel = new QLabel("Share Name:", dialog);
    shareLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shareLabel->setFixedHeight(24);
    ShareName = new QLineEdit(dialog);
    ShareName->setFixedHeight(24);
    UseLogin = new QCheckBox("User Name:", dialog);
    UseLogin->setFixedHeight(24);
    UserName = new QLineEdit(dialog);
    UserName->setFixedHeight(24);
    UserName->setEnabled(false);
    auto* passwordLabel = new QLabel("Password:", dialog);
    passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    passwordLabel->setFixedHeight(24);
    Password = new QLineEdit(dialog);
    Password->setFixedHeight(24);
    Password->setEchoMode(QLineEdit::Password);
    Password->setEnabled(false);
    if (maxLength > 0) {
        ShareName->setMaxLength(maxLength);
        UserName->setMaxLength(maxLength);
        Password->setMaxLength(maxLength);
    }
    grid->addWidget(LocalDisk, 0, 0);
    grid->addWidget(Letters, 0, 1);
    grid->addWidget(shareLabel, 0, 2);
    grid->addWidget(ShareName, 0, 3);
    grid->addWidget(UseLogin, 1, 0);
    grid->addWidget(UserName, 1, 1);
    grid->addWidget(passwordLabel, 1, 2);
    grid->addWidget(Password, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(dialog, 14));
}

int TRV_NetDriveForm::SetLetters(TRV_ConfigObj* letters)
{
    Letters->clear();
    if (!letters)
        return 1;
    // Each name shows as the directory it mounts at where the list gives
    // one ("A" = "/mnt/harbrook/A"); the name is what is kept.
    for (const TRV_Field* field = letters->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->GetName())
            continue;
        const QString name = QString::fromUtf8(field->GetName());
        const char* point = field->IsConfigObj() ? nullptr : field->GetValue();
        Letters->addItem(point && *point ? QString::fromUtf8(point) : name, name);
    }
    return 1;
}

int TRV_NetDriveForm::SelectLetter(const char* letter)
{
    const int index = Letters->findData(QString::fromUtf8(letter ? letter : ""), Qt::UserRole,
                                        Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return 0;
    Letters->setCurrentIndex(index);
    return 1;
}

QString TRV_NetDriveForm::SelectedLetter() const
{
    const QVariant data = Letters->currentData();
    return (data.isValid() ? data.toString() : Letters->currentText()).trimmed();
}

void TRV_NetDriveForm::EnableLocalName()
{
    Letters->setEnabled(LocalDisk->isChecked());
}

void TRV_NetDriveForm::EnableUserName()
{
    UserName->setEnabled(UseLogin->isChecked());
    Password->setEnabled(UseLogin->isChecked());
}

QString TRV_NetDriveForm::Refusal() const
{
    if (LocalDisk->isChecked() && SelectedLetter().isEmpty())
        return "Mount point is missing.";
    if (ShareName->text().trimmed().isEmpty())
        return "Network share name is missing.";
    return QString();
}
