#include "search/TRV_SearchResultDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cinttypes>
#include <cstring>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_ShellExecute.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

TRV_SearchResultDlg::TRV_SearchResultDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, TRV_SearchReport* report,
                                         tagTRV_FILE_FIND_RESULT* result)
    : QDialog(parent), m_UserConfig(userConfig), m_Report(report), m_Result(result)
{
    auto* layout = new QVBoxLayout(this);
    setWindowTitle(QString::fromUtf8(result->Name) + " - Search Result Properties");
    m_Tree = new QTreeWidget(this);
    m_Tree->setRootIsDecorated(false);
    m_Tree->setUniformRowHeights(true);
    m_Tree->setSortingEnabled(false);
    m_Tree->setItemsExpandable(false);
    m_Tree->setAllColumnsShowFocus(true);
    m_Tree->setColumnCount(3);
    m_Tree->setHeaderLabels({"", "Property", "Value"});
    m_Tree->header()->setSectionsMovable(false);
    m_Tree->setColumnWidth(0, 22);
    m_Tree->setColumnWidth(1, 160);
    layout->addWidget(m_Tree, 1);
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout();
    if (result->ResultType == TRV_SEARCH_RESULT_FILE) {
        m_OpenFile = new TRV_ToolButton(this, "Open File", 82);
        m_OpenFile->SetSmallIcon(":/images/link_16px.png");
        connect(m_OpenFile, &QToolButton::clicked, this, &TRV_SearchResultDlg::OpenFile);
        buttons->addWidget(m_OpenFile);
    }
    auto* directory = new TRV_ToolButton(this, "Open Directory ...", 60);
    directory->SetSmallIcon(":/images/folder_16px.png");
    connect(directory, &QToolButton::clicked, this, &TRV_SearchResultDlg::OpenDirectory);
    buttons->addWidget(directory);
    buttons->addStretch(1);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    close->setFocus();
    setMinimumSize(480, 280);
    resize(480, 280);
    setSizeGripEnabled(true);
}

std::string TRV_SearchResultDlg::DirectoryPath() const
{
    const char* path = m_Report->GetPathHash()->GetPath(m_Result->DirId);
    return path ? path : "";
}

std::string TRV_SearchResultDlg::DateText(uint64_t time) const
{
    tagTRV_DATE date{};
    tagTRV_TIME clock{};
    TRV_ConvertAbsTime(time, &date, &clock);
    char day[64] = {};
    char hour[64] = {};
    TRV_HbkFormatDateStringND(&date, m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0, day, sizeof(day));
    TRV_HbkBuildTimeString(&clock, hour, sizeof(hour));
    return std::string(day) + " " + hour;
}

int TRV_SearchResultDlg::AddProperty(const char* icon, const char* name, const char* value, QTreeWidgetItem** item)
{
    auto* row = new (std::nothrow) QTreeWidgetItem(m_Tree);
    if (!row) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchResultDlg::AddProperty: Cannot create QTreeWidgetItem");
        return 0;
    }
    row->setIcon(0, QIcon(icon));
    row->setText(1, QString::fromUtf8(name));
    row->setText(2, QString::fromUtf8(value));
    if (item)
        *item = row;
    return 1;
}

int TRV_SearchResultDlg::FillDialog()
{
    const tagTRV_FILE_FIND_RESULT* r = m_Result;
    const char* const info = ":/images/file_inf_16px.png";
    const char* const attr = ":/images/file_attr_16px.png";
    const char* const date = ":/images/date_16px.png";
    const char* pathText = m_Report->GetPathHash()->GetPath(r->DirId);
    const std::string directory = DirectoryPath();
    AddProperty(info, "Type", r->ResultType != TRV_SEARCH_RESULT_FILE ? "Directory" : "File", nullptr);
    AddProperty(attr, "Name", r->Name ? r->Name : "", nullptr);
    AddProperty(":/images/folder_16px.png", "Directory", pathText ? pathText : "NA", nullptr);
    std::string size;
    if (r->Size < 1024) {
        size = TRV_FormatString("%" PRIu64 " Bytes", r->Size);
    } else {
        char text[64];
        TRV_FormatSize(r->Size, text, sizeof(text));
        size = TRV_FormatString("%s (%" PRIu64 " Bytes)", text, r->Size);
    }
    AddProperty(":/images/hard_disk_16px.png", "Size", size.c_str(), nullptr);
    AddProperty(date, "Creation Date", DateText(r->CreationTime).c_str(), nullptr);
    AddProperty(date, "Last Modification Date", DateText(r->ModificationTime).c_str(), nullptr);
    AddProperty(date, "Last Access Date", DateText(r->AccessTime).c_str(), nullptr);
    TRV_UserInfo* user = nullptr;
    const bool known = m_Report->GetShowUsers() && r->UserId &&
                       m_Report->GetUserList()->GetUserInfo(r->UserId, &user) && user;
    AddProperty(":/images/user_16px.png", "User Name", known ? user->GetUserName() : "NA", nullptr);
    char attributes[260] = {};
    TRV_BuildFileAttributesString(r->Attributes, attributes, sizeof(attributes));
    AddProperty(attr, "Attributes", attributes, nullptr);
    if (pathText && r->Name) {
        const unsigned long length = static_cast<unsigned long>(strlen(pathText) + 1 + strlen(r->Name));
        AddProperty(attr, "Name Length", TRV_FormatString("%lu", length).c_str(), nullptr);
    }
    if (r->RuleName && *r->RuleName)
        AddProperty(info, "Search Rule", r->RuleName, nullptr);
    if (r->MatchData && *r->MatchData)
        AddProperty(info, "Search Data", r->MatchData, nullptr);
    return 1;
}

void TRV_SearchResultDlg::OpenFile()
{
    std::string directory = DirectoryPath();
    std::string path = directory.empty() || directory.back() == '/' ? directory + m_Result->Name
                                                                    : directory + "/" + m_Result->Name;
    if (!TRV_ShellExecute(path.c_str())) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                              "No application associated with this file type.", QMessageBox::Ok);
    }
}

void TRV_SearchResultDlg::OpenDirectory()
{
    std::string path = DirectoryPath();
    if (m_Result->ResultType != TRV_SEARCH_RESULT_FILE) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        path = path == "/" ? path + m_Result->Name : path + "/" + m_Result->Name;
    }
    if (!TRV_ShellExecute(path.c_str())) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Message",
                                              "Cannot open search result location.", QMessageBox::Ok);
    }
}
