/*
 * Keeps a table of window rows sorted by report type and sends each request to open a report
 * through the row of its type. Registration fills the table through Register. OpenReportFile reads
 * the type from the file, builds and loads the report, then calls the row's Run; ShowReport calls
 * Run on a report that is already loaded, and OpenWindow calls the row's Open instead. A row's Run
 * may come back to ShowModeless when the context names an owner, and lifetime then passes from the
 * call to the window.
 */
#include "results/TRV_ResultWindowOpener.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ReportInfoDlg.h"
#include "reports/TRV_HbkReport.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "results/TRV_ResultWindowRows.h"
#include "results/TRV_StoredReportWindows.h"

namespace {

// What a modeless window keeps alive until it is destroyed (a child object,
// destroyed after the window's own destructor has run).
class KeptWithWindow : public QObject {
public:
    KeptWithWindow(QObject* window, std::shared_ptr<void> kept) : QObject(window), m_Kept(std::move(kept)) {}

private:
    std::shared_ptr<void> m_Kept;
};

// The rows the windows' folders registered, in the order of their types
// (whatever the order the library's files were loaded in).
std::vector<TRV_ResultWindowRow>& Rows()
{
    // Built on first use, so a static registrar in another source file can add its row before this
    // file's own statics are set up.
    static std::vector<TRV_ResultWindowRow> rows;
    return rows;
}

// The pointer refers into the vector and holds only until the next Register, whose insert may move
// the rows.
const TRV_ResultWindowRow* FindRow(uint32_t type)
{
    for (const TRV_ResultWindowRow& row : Rows()) {
        if (row.ReportType == type)
            return &row;
    }
    return nullptr;
}

}  // namespace

int TRV_ResultWindowOpener::Register(const TRV_ResultWindowRow& row)
{
    // The duplicate test keeps one row per type, so FindRow has a single answer. EmptyText is not
    // checked here.
    if (!row.Run || !row.Open || FindRow(row.ReportType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ResultWindowOpener::Register: refused the window row of type %lu",
                   static_cast<unsigned long>(row.ReportType));
        return 0;
    }
    std::vector<TRV_ResultWindowRow>& rows = Rows();
    // Finds the first row with a larger type: with 2, 5 and 9 present, 7 goes in before 9, and 12
    // goes to the end.
    auto at = std::find_if(rows.begin(), rows.end(),
                           [&](const TRV_ResultWindowRow& other) { return other.ReportType > row.ReportType; });
    rows.insert(at, row);
    return 1;
}

int TRV_ResultWindowOpener::OpenWindow(uint32_t reportType, const TRV_ResultWindowCall& call)
{
    const TRV_ResultWindowRow* row = FindRow(reportType);
    if (!row) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ResultWindowOpener::OpenWindow: no window shows reports of type %lu",
                   static_cast<unsigned long>(reportType));
        return 0;
    }
    return row->Open(call);
}

void TRV_ResultWindowOpener::ShowModeless(QDialog* window, const TRV_ResultWindowOwner& owner)
{
    // The window is the QObject parent and deletes this object, so the plain new needs no matching
    // delete.
    new KeptWithWindow(window, owner.Keep);
    window->setModal(false);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Its own Close and Cancel end it as well as the title bar's.
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->show();
    if (owner.Opened)
        owner.Opened(window);
}

int TRV_ResultWindowOpener::HasWindow(uint32_t reportType)
{
    return FindRow(reportType) ? 1 : 0;
}

std::vector<uint32_t> TRV_ResultWindowOpener::WindowTypes()
{
    std::vector<uint32_t> types;
    for (const TRV_ResultWindowRow& row : Rows())
        types.push_back(row.ReportType);
    return types;
}

int TRV_ResultWindowOpener::OpenReportFile(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, const char* path,
                                           int quiet, const TRV_ResultWindowOwner* owner)
{
    auto say = [&](QMessageBox::Icon icon, const char* title, const QString& text) {
        if (!quiet)
            TRV_GuiPrompt::Message(parent, icon, title, text);
    };
    uint32_t type = 0;
    if (!TRV_HbkGetReportType(path, &type)) {
        say(QMessageBox::Critical, "Error", QString("Cannot read report file - %1").arg(QString::fromUtf8(path)));
        return 0;
    }
    const TRV_ResultWindowRow* row = FindRow(type);
    TRV_HbkReportCreator create = TRV_HbkFindReportCreator(type);
    if (!row || !create) {
        say(QMessageBox::Warning, "Warning", QString("No result window shows reports of this type (%1).").arg(type));
        return 0;
    }
    std::unique_ptr<TRV_HbkReport> report(create(config, userConfig, profile));
    uint32_t error = 0;
    // When the creator gives null, Load is skipped and the message shows ERR:0.
    if (!report || !report->Load(path, 1, nullptr, &error)) {
        say(QMessageBox::Critical, "Error",
            QString("Cannot load report file - %1 (ERR:%2)").arg(QString::fromUtf8(path)).arg(error));
        return 0;
    }
    TRV_ResultWindowContext context{parent, 0, config, userConfig, profile, ruleSet, nullptr, nullptr, {}};
    // Taken before the move below, which leaves the unique_ptr empty; Run needs the address in
    // both cases.
    TRV_HbkReport* loaded = report.get();
    if (owner) {
        // The window keeps the report, and what the owner gave, for its life.
        context.Owner = owner;
        // A pair destroys its second member first, so the report goes before the objects the owner
        // gave. If Run returns 0, the context drops its share on return.
        context.Keep = std::make_shared<std::pair<std::shared_ptr<void>, std::unique_ptr<TRV_HbkReport>>>(
            owner->Keep, std::move(report));
    }
    if (!row->Run(context, loaded)) {
        say(QMessageBox::Information, "Message", row->EmptyText);
        return 0;
    }
    return 1;
}

int TRV_ResultWindowOpener::ShowReport(const tagTRV_STORED_REPORT_WINDOW& window, uint32_t reportType,
                                       TRV_HbkReport* report, const std::function<void(QWidget*)>& place)
{
    const TRV_ResultWindowRow* row = FindRow(reportType);
    if (!row) {
        // A type without a window: the report's properties.
        TRV_ReportInfoDlg dialog(window.Parent, report->GetReportTitle(), 1);
        dialog.FillDialog(report->GetResults());
        dialog.exec();
        return 0;
    }
    // The context holds only the address of place, which is enough because no owner is set and the
    // window runs modally within this call.
    TRV_ResultWindowContext context{window.Parent, window.Detached, window.Config, window.UserConfig, window.Params,
                          window.RuleSet, &place, nullptr, {}};
    if (!row->Run(context, report)) {
        TRV_GuiPrompt::Message(window.Parent, QMessageBox::Information, "Message", row->EmptyText);
        return 0;
    }
    return 1;
}
