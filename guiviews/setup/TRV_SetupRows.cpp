/*
 * Creates the fixed-height controls that option pages put in their form rows; each belongs to the
 * parent it is given, which deletes it through Qt's object tree.
 */
#include "setup/TRV_SetupRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

QCheckBox* TRV_NewCheckRow(QWidget* parent, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setFixedHeight(24);
    return box;
}

QComboBox* TRV_NewComboRow(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    return box;
}

QLineEdit* TRV_NewEditRow(QWidget* parent, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}
