// Support of the report database window tests: a report database per server
// (SQLite, and PostgreSQL where one runs) filled with disk space reports of
// several hosts, inputs, labels and owners, and a watcher that answers the modal
// windows the slots run with exec() (progress dialogs closed once ready,
// other windows handed to a handler).
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/TRV_ProgressDlg.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileTask.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"

namespace reportdb_test {

struct OwnedFile {
    const char* Owner;
    uint64_t Size;
};

struct StoredSpace {
    const char* Host;
    const char* Signature;
    const char* Label;
    const char* Date;
    const char* Time;
    std::vector<OwnedFile> Files;
};

// The stored disk space reports most cases read (newest first: R6 R5 R2 R3
// R1 R4; the newest of each host and input: R2 and R3 of hostA, R6 of hostB).
inline const std::vector<StoredSpace>& SpaceRows()
{
    static const std::vector<StoredSpace> rows = {
        {"hostA", "s1", "L", "2024/03/05", "10:00:00", {{"alice", 100}, {"bob", 50}}},    // R1
        {"hostA", "s1", "L", "2024/03/05", "11:00:00", {{"alice", 200}}},                 // R2
        {"hostA", "s2", "L", "2024/03/05", "10:30:00", {{"bob", 7}}},                     // R3
        {"hostB", "s1", "M", "2024/03/05", "09:00:00", {{"carol", 1000}, {"alice", 1}}},  // R4
        {"hostB", "s1", "M", "2024/03/05", "12:00:00", {{"carol", 2000}}},                // R5
        {"hostB", "s1", "L", "2024/03/05", "12:30:00", {{"carol", 5}}},                   // R6
    };
    return rows;
}

// Stores a disk space report of the row; its id.
inline uint32_t StoreSpace(TRV_SqlManager* sql, const StoredSpace& row)
{
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    report.GetUserList()->AddUser("Unknown", nullptr);
    int n = 0;
    for (const OwnedFile& file : row.Files) {
        FillFileTask(&task, std::string("/d/") + row.Signature, "f" + std::to_string(n++), file.Size, file.Owner);
        EXPECT_EQ(report.AddFile(&operation, &task), 1);
    }
    report.SetTotalFiles(report.GetSizeTree()->GetTotalFiles());
    report.SetTotalSpace(report.GetSizeTree()->GetTotalSpace());
    report.SetDate(row.Date);
    report.SetTime(row.Time);
    report.SetHostName(row.Host);
    report.SetLabel(row.Label);
    report.SetInputSignature(row.Signature);
    report.SetInputDescription((std::string("/d/") + row.Signature).c_str());
    report.SetReportTitle((std::string("Space ") + row.Time).c_str());
    EXPECT_EQ(report.Save(sql, nullptr), 1);
    return report.GetReportId();
}

// While it lives: closes every progress dialog once its Close button is
// enabled, and hands any other modal window to the handler (which closes it).
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> handler = nullptr) : m_Handler(std::move(handler))
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Tick(); });
        m_Timer.start(20);
    }
    std::vector<std::string> Titles;

private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            m_Seen = nullptr;
            return;
        }
        if (modal == m_Seen)
            return;
        if (auto* progress = dynamic_cast<TRV_ProgressDlg*>(modal)) {
            if (progress->GetButton()->isEnabled() && !progress->IsPolling()) {
                Titles.push_back(progress->windowTitle().toStdString());
                m_Seen = modal;
                progress->GetButton()->click();
            }
            return;
        }
        m_Seen = modal;
        Titles.push_back(modal->windowTitle().toStdString());
        if (m_Handler)
            m_Handler(modal);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
    std::function<void(QWidget*)> m_Handler;
    QTimer m_Timer;
    // Cleared when the window is destroyed: a later one at the same address
    // is another window.
    QPointer<QWidget> m_Seen;
};

}  // namespace reportdb_test
