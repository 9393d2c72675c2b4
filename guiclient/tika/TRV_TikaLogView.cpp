/*
 * Keeps every fetched message twice: as a row in the list and as a record in m_Log. AddMessage
 * feeds both, and UpdateLog calls it for each message of a fetched log. The rows are only for
 * display; SaveLogFile writes from m_Log, so the two must be filled and cleared together. The
 * context menu runs SaveLogFile and ClearAll.
 */
#include "tika/TRV_TikaLogView.h"

#include <QAction>
#include <QHeaderView>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "core/TRV_ErrorDescr.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "host/TRV_TikaLog.h"
#include "shell/TRV_ClientLogView.h"
#include "text/TRV_Time.h"

namespace {

// One bound for both stores: it is passed to m_Log and caps the visible rows.
constexpr int kTikaLogRows = 500;

}  // namespace

TRV_TikaLogView::TRV_TikaLogView(QWidget* parent)
    : QTreeWidget(parent), m_Log(std::make_unique<TRV_TikaLog>(kTikaLogRows, 0))
{
    setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(this, 1);
    setColumnCount(4);
    setHeaderLabels({"", "Date", "Time", "Message"});
    header()->resizeSection(0, 24);
    header()->resizeSection(1, 80);
    header()->resizeSection(2, 80);
    auto* save = new QAction(QIcon(":/images/floppy_disk_16px.png"), "Save Log File", this);
    auto* clear = new QAction(QIcon(":/images/close_16px.png"), "Clear Log", this);
    connect(save, &QAction::triggered, this, &TRV_TikaLogView::SaveLogFile);
    connect(clear, &QAction::triggered, this, &TRV_TikaLogView::ClearAll);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(save);
    addAction(clear);
    SetObjectValid(1);
}

TRV_TikaLogView::~TRV_TikaLogView() = default;

int TRV_TikaLogView::AddMessage(const tagTRV_ERROR_DESCR* record, uint32_t id)
{
    m_Log->AddMessage(record, id, 0);
    auto* item = new QTreeWidgetItem(this);
    item->setIcon(0, QIcon(TRV_ClientLogView::LevelIcon(record->Level)));
    item->setText(1, QString::fromUtf8(record->Date));
    item->setText(2, QString::fromUtf8(record->Time));
    item->setText(3, QString::fromUtf8(record->Message));
    // The row was added before this test, so the 501st message brings the count to 501 and the
    // oldest row, at index 0, goes. takeTopLevelItem gives up ownership, hence the delete.
    if (topLevelItemCount() > kTikaLogRows)
        delete takeTopLevelItem(0);
    scrollToItem(item);
    return 1;
}

// Stops with 0 at the first message that cannot be read or added; rows appended before it stay.
int TRV_TikaLogView::UpdateLog(TRV_TikaLog* log, uint32_t* lastMessageId)
{
    const uint32_t count = log->GetMessageCount();
    tagTRV_ERROR_DESCR record;
    for (uint32_t i = 0; i < count; ++i) {
        if (!log->GetMessageByPos(i, &record) || !AddMessage(&record, 0xFFFFFFFFu))
            return 0;
    }
    // The id moves on only after all messages were appended, and an empty log leaves the caller's
    // position alone.
    if (count > 0)
        *lastMessageId = log->GetLastMessageId();
    return 1;
}

int TRV_TikaLogView::ResetLog()
{
    m_Log->Clear();
    clear();
    return 1;
}

// Empties the local copies first, then signals the owner, whose slot deals with the remote log.
void TRV_TikaLogView::ClearAll()
{
    ResetLog();
    emit ClearLog();
}

void TRV_TikaLogView::SaveLogFile()
{
    char directory[4096] = {};
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));
    char stamp[64] = {};
    TRV_GetDateStringEx("-", stamp, sizeof(stamp));
    char proposed[4096] = {};
    const std::string name = std::string("Harbrook Log File ") + stamp + ".txt";
    TRV_PathJoin(directory, name.c_str(), proposed, sizeof(proposed));
    const QString chosen =
        TRV_GuiPrompt::Current()->GetSaveFileName(this, "Save Log File", QString::fromUtf8(proposed), "*.txt");
    // An empty name means that the prompt was cancelled.
    if (chosen.isEmpty())
        return;
    char path[4096] = {};
    if (TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 0))
        m_Log->SaveTextReport(path);
}
