/*
 * Shows log records as tree rows and keeps the same records in a message log for the text report.
 * UpdateLog feeds each fetched record through AddMessage, which writes to both places, and
 * ResetLog empties both together. The session id remembered here decides whether a fetched log
 * continues the rows shown or replaces them.
 */
#include "shell/TRV_ClientLogView.h"

#include <QAction>
#include <QHeaderView>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_UserMessage.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_ErrorDescr.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_HbkLog.h"

namespace {

// Limits the tree rows in AddMessage and is also handed to the message log, so the two are set up
// with the same size.
constexpr int kServerLogRows = 1000;

}  // namespace

TRV_ClientLogView::TRV_ClientLogView(QWidget* parent, TRV_HbkConfigUser* userConfig)
    : QTreeWidget(parent), m_Log(std::make_unique<TRV_HbkLog>(userConfig, kServerLogRows, 0))
{
    setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(this, 1);
    setColumnCount(4);
    setHeaderLabels({"", "Date", "Time", "Message"});
    header()->resizeSection(0, 24);
    header()->resizeSection(1, 80);
    header()->resizeSection(2, 80);
    auto* save = new QAction(QIcon(":/images/floppy_disk_16px.png"), "Save Text Report", this);
    auto* clear = new QAction(QIcon(":/images/close_16px.png"), "Clear All", this);
    connect(save, &QAction::triggered, this, &TRV_ClientLogView::SaveTextReport);
    connect(clear, &QAction::triggered, this, &TRV_ClientLogView::ClearAll);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(save);
    addAction(clear);
    SetObjectValid(1);
}

TRV_ClientLogView::~TRV_ClientLogView() = default;

// Any level other than 2, 3 or 4 gets the error icon, 0 and unknown values included.
const char* TRV_ClientLogView::LevelIcon(uint32_t level)
{
    switch (level) {
    case 2:
        return ":/images/led_blue_16px.png";
    case 3:
        return ":/images/ready_16px.png";
    case 4:
        return ":/images/warning_16px.png";
    default:
        return ":/images/error_16px.png";
    }
}

int TRV_ClientLogView::AddMessage(const tagTRV_ERROR_DESCR* record, uint32_t id)
{
    m_Log->AddMessage(record, id, 0);
    auto* item = new QTreeWidgetItem(this);
    item->setIcon(0, QIcon(LevelIcon(record->Level)));
    item->setText(1, QString::fromUtf8(record->Date));
    item->setText(2, QString::fromUtf8(record->Time));
    // The user's words; the server's own text in the tooltip (and in the
    // saved text report).
    const QString reported = QString::fromUtf8(record->Message);
    const QString words = TRV_UserMessage(reported);
    item->setText(3, words);
    if (words != reported)
        item->setToolTip(3, reported);
    // Row 1001 pushes out the oldest one at index 0. takeTopLevelItem passes ownership to the
    // caller, so the row must be deleted here.
    if (topLevelItemCount() > kServerLogRows)
        delete takeTopLevelItem(0);
    scrollToItem(item);
    return 1;
}

int TRV_ClientLogView::UpdateLog(TRV_HbkLog* log, uint32_t sessionId, uint32_t* lastMessageId)
{
    // The new id is stored after ResetLog, because ResetLog sets m_SessionId back to 0xFFFFFFFF;
    // in the other order every update would look like a new session and clear the view.
    if (sessionId != m_SessionId) {
        ResetLog();
        m_SessionId = sessionId;
    }
    const uint32_t count = log->GetMessageCount();
    tagTRV_ERROR_DESCR record;
    for (uint32_t i = 0; i < count; ++i) {
        if (!log->GetMessageByPos(i, &record) || !AddMessage(&record, 0xFFFFFFFFu))
            return 0;
    }
    // An empty log has no last message, so the caller keeps the id it had.
    if (count > 0)
        *lastMessageId = log->GetLastMessageId();
    return 1;
}

int TRV_ClientLogView::ResetLog()
{
    m_Log->Clear();
    m_SessionId = 0xFFFFFFFFu;
    clear();
    return 1;
}

// The view is already empty when ClearLog is emitted, so a connected slot sees no old rows.
void TRV_ClientLogView::ClearAll()
{
    ResetLog();
    emit ClearLog();
}

void TRV_ClientLogView::SaveTextReport()
{
    char directory[4096] = {};
    TRV_GetUserDir(directory, sizeof(directory));
    const QString chosen =
        TRV_GuiPrompt::Current()->GetSaveFileName(this, "Save Text Report", QString::fromUtf8(directory), "*.txt");
    // An empty name means that the dialog was cancelled, and nothing is written.
    if (chosen.isEmpty())
        return;
    char path[4096] = {};
    if (TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 0))
        m_Log->SaveTextReport(path);
}
