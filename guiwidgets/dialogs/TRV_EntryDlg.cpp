/*
 * Builds a form that grows by one row per AddEntry call and is resized each time. The entry count
 * ties the parts together: it is the next array slot, the layout position of the next row and the
 * factor in the height. Ok and the Enter key both end in Accept, which checks required fields
 * before closing the dialog.
 */
#include "dialogs/TRV_EntryDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"

TRV_EntryDlg::TRV_EntryDlg(QWidget* parent, const char* title, int required) : QDialog(parent), m_Required(required)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    // The stretch, the line and the buttons stay last in the layout; entry rows are inserted above
    // them.
    m_Layout->addStretch();
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    QHBoxLayout* row = new QHBoxLayout();
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    row->addStretch();
    row->addWidget(m_Ok);
    row->addWidget(m_Cancel);
    m_Layout->addLayout(row);
    connect(m_Ok, &QToolButton::clicked, this, &TRV_EntryDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    if (m_Required)
        m_Cancel->setEnabled(false);
    SetGeometry();
}

int TRV_EntryDlg::AddEntry(const char* label, const char* text, unsigned long maxLength)
{
    if (m_Count >= TRV_ENTRY_DLG_MAX) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EntryDlg::AddEntry: The maximum number of entries reached.");
        return 0;
    }
    QHBoxLayout* row = new QHBoxLayout();
    QLabel* caption = new QLabel(QString::fromUtf8(label ? label : ""), this);
    caption->setFixedHeight(24);
    caption->setMinimumWidth(120);
    QLineEdit* edit = new QLineEdit(this);
    // Capped before the cast, as a large unsigned long may not fit an int; 100000 becomes 32767.
    // The limit is set before the text, so an initial text that is too long is cut as well.
    edit->setMaxLength(static_cast<int>(maxLength > 32767 ? 32767 : maxLength));
    edit->setFixedHeight(24);
    if (text)
        edit->setText(QString::fromUtf8(text));
    connect(edit, &QLineEdit::returnPressed, this, &TRV_EntryDlg::Accept);
    row->addWidget(caption);
    row->addWidget(edit, 1);
    // The rows before this one fill positions 0 to m_Count - 1, so this position lies just below
    // them and above the stretch.
    m_Layout->insertLayout(static_cast<int>(m_Count), row);
    m_Labels[m_Count] = caption;
    m_Edits[m_Count] = edit;
    // Typing goes into the first field, and Tab walks the fields before the buttons.
    if (m_Count == 0)
        edit->setFocus();
    else
        setTabOrder(m_Edits[m_Count - 1], edit);
    // Relinked for each new field: after two entries the order is field 0, field 1, Ok.
    setTabOrder(edit, m_Ok);
    ++m_Count;
    return SetGeometry();
}

int TRV_EntryDlg::GetData(unsigned long index, char* buffer, unsigned long size)
{
    if (index >= m_Count) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EntryDlg::AddEntry: Invalid entry Id - %lu", index);
        return 0;
    }
    if (!buffer || !size)
        return 0;
    buffer[0] = '\0';
    // The size is limited before it is narrowed; a plain cast would turn 4294967296 into 0.
    TRV_GuiCopyUtf8(m_Edits[index]->text(), buffer, static_cast<uint32_t>(size > 0xFFFFFFFFul ? 0xFFFFFFFFul : size));
    return 1;
}

int TRV_EntryDlg::SetData(unsigned long index, const char* text)
{
    if (index >= m_Count) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EntryDlg::AddEntry: Invalid entry Id - %lu", index);
        return 0;
    }
    m_Edits[index]->setText(QString::fromUtf8(text ? text : ""));
    return 1;
}

int TRV_EntryDlg::SetGeometry()
{
    // Three entries give 3 * 34 + 64 = 166 pixels.
    m_Height = m_Count * 34 + 64;
    setFixedSize(static_cast<int>(m_Width), static_cast<int>(m_Height));
    return 1;
}

void TRV_EntryDlg::Accept()
{
    // Only a truly empty text is missing; a single space passes. The first empty field stops the
    // loop, and the dialog stays open with its texts intact.
    if (m_Required) {
        for (uint32_t i = 0; i < m_Count; ++i) {
            if (m_Edits[i]->text().isEmpty()) {
                TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Some required fields are missing.");
                return;
            }
        }
    }
    accept();
}
