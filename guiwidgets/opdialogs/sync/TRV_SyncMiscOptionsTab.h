// The Misc page of the synchronization dialogs, on any page base whose
// operation has the sync logs and commands (file sync, secure sync): the
// tasks, errors and actions logs (on/off, their directories and their log
// file options) and the commands run before and after the synchronization.
// Each row's entry (and options button) is enabled while its box is
// checked; unchecked rows keep and store their text. The log options are
// edited on the page's own copies, written into the operation only by
// WriteRows. The page classes give the row texts and declare the commands
// as their slots; a page of an operation without the commands (real-time
// sync) builds the three log rows only. GUI thread only.
#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_LogOptionsDlg.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "options/TRV_LogOptions.h"

// The texts of one row: the check box, the message when it is checked
// with an empty entry, and (log rows) the options button's tool tip and
// dialog title.
struct TRV_SyncMiscRow {
    const char* Label;
    const char* Missing;
    const char* Options;
};

template <typename Base>
class TRV_SyncMiscOptionsTab : public Base {
public:
    enum Row { kTaskLog, kErrorLog, kSyncLog, kPreSync, kPostSync };
    static constexpr int kRows = 5;
    static constexpr int kLogRows = 3;

    // rows: rowCount texts in Row order (kRows, or kLogRows for the logs
    // alone). editLength: the entries' limit, the command rows' own (0: the
    // same).
    TRV_SyncMiscOptionsTab(QWidget* parent, const TRV_SyncMiscRow* rows, int editLength, int commandLength,
                           int rowCount = kRows)
        : Base(parent), m_Texts(rows), m_RowCount(rowCount == kLogRows ? kLogRows : kRows)
    {
        m_Layout = new QGridLayout(this);
        m_Layout->setContentsMargins(0, 0, 0, 0);
        for (int row = 0; row < m_RowCount; ++row) {
            m_Boxes[row] = new QCheckBox(rows[row].Label, this);
            m_Boxes[row]->setFixedHeight(24);
            m_Edits[row] = new QLineEdit(this);
            m_Edits[row]->setFixedHeight(24);
            m_Edits[row]->setMaxLength(row < kLogRows || !commandLength ? editLength : commandLength);
            m_Layout->addWidget(m_Boxes[row], row, 0);
            if (row < kLogRows) {
                m_Layout->addWidget(m_Edits[row], row, 1);
                m_Buttons[row] = TRV_NewBrowseButton(this, ":/images/profile_16px.png", 1);
                m_Buttons[row]->setToolTip(rows[row].Options);
                m_Layout->addWidget(m_Buttons[row], row, 2);
                QObject::connect(m_Buttons[row], &QToolButton::clicked, this, [this, row] { OptionsClicked(row); });
            } else {
                m_Layout->addWidget(m_Edits[row], row, 1, 1, 2);
            }
            QObject::connect(m_Boxes[row], &QCheckBox::clicked, this, [this, row] { BoxClicked(row); });
        }
        m_Layout->setRowStretch(m_RowCount, 1);
        m_Layout->setColumnStretch(1, 1);
    }

    int GetRowCount() const { return m_RowCount; }
    QCheckBox* GetBox(int row) const { return m_Boxes[row]; }
    QLineEdit* GetEdit(int row) const { return m_Edits[row]; }
    // The options buttons of the three log rows.
    TRV_ToolButton* GetOptionsButton(int row) const { return m_Buttons[row]; }
    const TRV_LogOptions* GetLogOptions(int row) const { return &m_LogOptions[row]; }

    // The commands of a row's check box and options button, which the page
    // classes make their slots.
    virtual void BoxClicked(int row) { ApplyRow(row); }
    virtual void OptionsClicked(int row) { EditLogOptions(row); }

protected:
    void ApplyRow(int row)
    {
        m_Edits[row]->setEnabled(m_Boxes[row]->isChecked());
        if (row < kLogRows)
            m_Buttons[row]->setEnabled(m_Boxes[row]->isChecked());
    }

    void EditLogOptions(int row)
    {
        TRV_LogOptionsDlg dialog(this, m_Texts[row].Options);
        dialog.FillDialog(&m_LogOptions[row]);
        if (dialog.exec() == QDialog::Accepted)
            dialog.GetOptions(&m_LogOptions[row]);
    }

    template <class Op>
    int FillRows(Op* operation)
    {
        struct {
            int32_t On;
            const char* Text;
        } values[kRows] = {
            {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory()},
            {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory()},
            {operation->GetSaveSyncLog(), operation->GetSyncLogDirectory()},
            {0, nullptr},
            {0, nullptr},
        };
        if constexpr (HasCommands<Op>) {
            values[kPreSync] = {operation->GetExecutePreSyncAction(), operation->GetPreSyncAction()};
            values[kPostSync] = {operation->GetExecutePostSyncAction(), operation->GetPostSyncAction()};
        }
        m_LogOptions[kTaskLog].SetContent(operation->GetTaskLogOptions());
        m_LogOptions[kErrorLog].SetContent(operation->GetErrorLogOptions());
        m_LogOptions[kSyncLog].SetContent(operation->GetSyncLogOptions());
        for (int row = 0; row < m_RowCount; ++row) {
            m_Boxes[row]->setChecked(values[row].On != 0);
            m_Edits[row]->setText(QString::fromUtf8(values[row].Text ? values[row].Text : ""));
            ApplyRow(row);
        }
        return 1;
    }

    // The first row (in Row order) checked with an empty entry is told in a
    // "Warning" box; 0 then.
    int CheckRows()
    {
        for (int row = 0; row < m_RowCount; ++row) {
            if (m_Boxes[row]->isChecked() && m_Edits[row]->text().isEmpty()) {
                TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", m_Texts[row].Missing);
                return 0;
            }
        }
        return 1;
    }

    template <class Op>
    int WriteRows(Op* operation)
    {
        char text[TRV_MAX_PATH];
        auto on = [this](int row) { return m_Boxes[row]->isChecked() ? 1 : 0; };
        operation->SetSaveTaskLog(on(kTaskLog));
        TRV_CopyEditText(m_Edits[kTaskLog], text, sizeof(text));
        operation->SetTaskLogDirectory(text);
        operation->SetSaveErrorLog(on(kErrorLog));
        TRV_CopyEditText(m_Edits[kErrorLog], text, sizeof(text));
        operation->SetErrorLogDirectory(text);
        operation->SetSaveSyncLog(on(kSyncLog));
        TRV_CopyEditText(m_Edits[kSyncLog], text, sizeof(text));
        operation->SetSyncLogDirectory(text);
        operation->GetTaskLogOptions()->SetContent(&m_LogOptions[kTaskLog]);
        operation->GetErrorLogOptions()->SetContent(&m_LogOptions[kErrorLog]);
        operation->GetSyncLogOptions()->SetContent(&m_LogOptions[kSyncLog]);
        if constexpr (HasCommands<Op>) {
            if (m_RowCount == kRows) {
                operation->SetExecutePreSyncAction(on(kPreSync));
                TRV_CopyEditText(m_Edits[kPreSync], text, sizeof(text));
                operation->SetPreSyncAction(text);
                operation->SetExecutePostSyncAction(on(kPostSync));
                TRV_CopyEditText(m_Edits[kPostSync], text, sizeof(text));
                operation->SetPostSyncAction(text);
            }
        }
        return 1;
    }

private:
    template <class Op>
    static constexpr bool HasCommands = requires(Op* op) { op->GetPreSyncAction(); };

    const TRV_SyncMiscRow* m_Texts;
    int m_RowCount;
    QGridLayout* m_Layout;
    QCheckBox* m_Boxes[kRows] = {};
    QLineEdit* m_Edits[kRows] = {};
    TRV_ToolButton* m_Buttons[kLogRows] = {};
    TRV_LogOptions m_LogOptions[kLogRows];
};
