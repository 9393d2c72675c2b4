/*
 * Lists the records of a log that reach a chosen level, and lets the user clear the log or save it
 * as text. The filter box sets m_Threshold, and UpdateLogView rebuilds the whole list from the log
 * with it. The buttons and the list's context menu lead to the same two slots. The log is used by
 * pointer and not deleted here; without one the list stays empty.
 */
#include "dialogs/TRV_HbkLogDlg.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "common/TRV_UserMessage.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_ErrorDescr.h"
#include "dialogs/TRV_LogSaveTarget.h"
#include "logs/TRV_HbkLog.h"
#include "controls/TRV_DialogRows.h"

namespace {

struct LogFilterEntry {
    const char* Text;
    const char* Icon;
    int Threshold;
};

// The order is fixed: the position here is the combo box index, which ThresholdChanged maps to a
// threshold with numbers of its own. A new or moved entry needs a change there and in the
// constructor's loop bound of 3.
const LogFilterEntry kLogFilters[] = {
    {"Show Errors", ":/images/error_16px.png", 5},
    {"Show Messages", ":/images/ready_16px.png", 3},
    {"Show All", ":/images/filter_all_16px.png", 0},
};

// Any level outside 2 to 4 gets the error icon.
const char* LevelIcon(uint32_t level)
{
    switch (level) {
    case 2:
    case 3:
        return ":/images/ready_16px.png";
    case 4:
        return ":/images/warning_16px.png";
    default:
        return ":/images/error_16px.png";
    }
}

}  // namespace

TRV_HbkLogDlg::TRV_HbkLogDlg(QWidget* parent, const char* title, TRV_HbkLog* log, unsigned long threshold)
    : QDialog(parent), m_Threshold(static_cast<int>(threshold)), m_Log(log)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);

    m_List = new QTreeWidget(this);
    m_List->setColumnCount(4);
    m_List->setHeaderLabels({"", "Date", "Time", "Message"});
    m_List->setColumnWidth(0, 22);
    m_List->setColumnWidth(1, 82);
    m_List->setColumnWidth(2, 72);
    TRV_GuiSetupList(m_List, 1);
    // With this policy Qt builds the right-click menu from the actions added to the list below.
    m_List->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* save = new QAction(QIcon(":/images/floppy_disk_16px.png"), "Save Text Report", m_List);
    QAction* clear = new QAction(QIcon(":/images/close_16px.png"), "Clear Message Log", m_List);
    connect(save, &QAction::triggered, this, &TRV_HbkLogDlg::SaveTextReport);
    connect(clear, &QAction::triggered, this, &TRV_HbkLogDlg::ClearAll);
    m_List->addAction(save);
    m_List->addAction(clear);
    m_Layout->addWidget(m_List, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    QHBoxLayout* row = new QHBoxLayout();
    m_Filter = new QComboBox(this);
    // Stays at "Show Errors" when no entry has the requested threshold: a caller passing 4 ends up
    // with 5.
    int current = 0;
    for (int i = 0; i < 3; ++i) {
        m_Filter->addItem(QIcon(kLogFilters[i].Icon), kLogFilters[i].Text);
        if (kLogFilters[i].Threshold == m_Threshold)
            current = i;
    }
    // Called once the entries are in, because the width depends on the longest of them.
    TRV_FixComboSize(m_Filter, 132, 24);
    m_Filter->setCurrentIndex(current);
    // A threshold that is none of the entries' would list nothing under
    // "Show Errors": the box and the list agree on the entry shown.
    m_Threshold = kLogFilters[current].Threshold;
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Clear = new TRV_ToolButton(this, "Clear", 60);
    m_Clear->SetSmallIcon(":/images/close_16px.png");
    m_Close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(m_Filter);
    row->addWidget(m_Save);
    row->addWidget(m_Clear);
    row->addStretch();
    row->addWidget(m_Close);
    m_Layout->addLayout(row);
    // Connected after the index is set, so the set-up does not run ThresholdChanged; the first
    // fill is the UpdateLogView call at the end.
    connect(m_Filter, &QComboBox::currentIndexChanged, this, &TRV_HbkLogDlg::ThresholdChanged);
    connect(m_Save, &QToolButton::clicked, this, &TRV_HbkLogDlg::SaveTextReport);
    connect(m_Clear, &QToolButton::clicked, this, &TRV_HbkLogDlg::ClearAll);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    m_Close->setFocus();
    resize(640, 320);
    setMinimumSize(640, 320);
    UpdateLogView();
    SetObjectValid(1);
}

void TRV_HbkLogDlg::ThresholdChanged(int index)
{
    m_Threshold = index == 0 ? 5 : index == 2 ? 0 : 3;
    UpdateLogView();
}

int TRV_HbkLogDlg::UpdateLogView()
{
    m_List->clear();
    if (!m_Log)
        return 1;
    // Remembers the newest row shown, not the newest record; it stays null when the filter lets
    // nothing through, and then there is no scrolling.
    QTreeWidgetItem* last = nullptr;
    tagTRV_ERROR_DESCR record{};
    // Positions are read from 0 until the log has no record there, so no count is needed
    // beforehand.
    for (uint32_t position = 0; m_Log->GetMessageByPos(position, &record); ++position) {
        // The threshold is the lowest level shown: with 3, levels 3, 4 and 5 are listed and 2 is
        // skipped. A skipped record still advances the position.
        if (static_cast<int64_t>(record.Level) < m_Threshold)
            continue;
        last = new QTreeWidgetItem(m_List);
        last->setIcon(0, QIcon(LevelIcon(record.Level)));
        last->setText(1, QString::fromUtf8(record.Date));
        last->setText(2, QString::fromUtf8(record.Time));
        // The user's words; the message as reported in the tooltip (and in
        // the saved text report).
        const QString reported = QString::fromUtf8(record.Message);
        const QString words = TRV_UserMessage(reported);
        last->setText(3, words);
        // The tooltip is set only where the wording differs, as it would otherwise repeat the
        // cell.
        if (words != reported)
            last->setToolTip(3, reported);
    }
    if (last)
        m_List->scrollToItem(last);
    return 1;
}

// Empties the log itself and not just the view, so changing the filter afterwards does not bring
// the records back.
void TRV_HbkLogDlg::ClearAll()
{
    if (m_Log)
        m_Log->Clear();
    m_List->clear();
}

void TRV_HbkLogDlg::SaveTextReport()
{
    // An empty path means there is no target, and nothing is written. The report comes from the
    // log, not from the rows, and the threshold chosen here is not passed on.
    std::string path = TRV_AskLogSavePath(this, "Save Text Report", "*.txt");
    if (!path.empty() && m_Log)
        m_Log->SaveTextReport(path.c_str());
}
