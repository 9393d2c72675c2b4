/*
 * Lays out one labelled, read-only value above a centred Close button, all in the constructor;
 * nothing changes the value afterwards.
 */
#include "dialogs/TRV_FieldDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

TRV_FieldDlg::TRV_FieldDlg(QWidget* parent, const char* title, const char* label, const char* value)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    QHBoxLayout* field = new QHBoxLayout();
    field->setSpacing(10);
    m_Label = new QLabel(QString::fromUtf8(label ? label : "") + ":", this);
    m_Label->setFixedHeight(24);
    m_Value = new QLineEdit(this);
    m_Value->setReadOnly(true);
    // Set before the text, so a value longer than 260 characters is shown, and copied, cut to 260.
    m_Value->setMaxLength(260);
    m_Value->setFixedHeight(24);
    m_Value->setText(QString::fromUtf8(value ? value : ""));
    field->addWidget(m_Label);
    field->addWidget(m_Value, 1);
    m_Layout->addLayout(field);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    QHBoxLayout* row = new QHBoxLayout();
    m_Close = new TRV_ToolButton(this, "Close", 60);
    row->addStretch();
    row->addWidget(m_Close);
    row->addStretch();
    m_Layout->addLayout(row);
    // Close makes exec() return Accepted, while Escape takes QDialog's reject path and gives
    // Rejected.
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    setFixedSize(400, 100);
}
