/*
 * Takes a stored report from its info record to a result window. OpenReport drives the steps: the
 * type picks a creator, LoadReport fills the new object, CheckReportInputs may refuse it, and the
 * window opener shows it. The table of input readers connects a report type to the class that
 * holds its input list. The first step that fails ends the opening with 0.
 */
#include "reportsbrowser/TRV_ClientReportOpener.h"

#include <memory>
#include <string>

#include <QString>

#include "classify/TRV_ClsReport.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupReport.h"
#include "fs/TRV_DirAccess.h"
#include "monitor/TRV_MonReport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "results/TRV_StoredReportWindows.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_ReportKinds.h"
#include "reportsbrowser/TRV_ClientLoaderRun.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "results/TRV_ResultWindowOpener.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_Operation.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"

namespace {

// The cast is not checked at run time, so the report must really be of the class named here. The
// Type column of kInputs guarantees that as long as each row pairs a type with its own class.
template <typename Report>
TRV_List<uint32_t>* InputsAs(TRV_HbkReport* report)
{
    return static_cast<Report*>(report)->GetInputs();
}

// A row for each kind whose report row has TRV_RK_INPUTS.
struct InputsRow {
    uint32_t Type;
    TRV_List<uint32_t>* (*Inputs)(TRV_HbkReport* report);
};

constexpr InputsRow kInputs[] = {
    {TRV_REPORT_TYPE_DUPLICATES, &InputsAs<TRV_DupReport>},
    {TRV_REPORT_TYPE_DISK_SPACE, &InputsAs<TRV_SizeReport>},
    {TRV_REPORT_TYPE_CLASSIFICATION, &InputsAs<TRV_ClsReport>},
    {TRV_REPORT_TYPE_CHANGE_MONITOR, &InputsAs<TRV_MonReport>},
    {TRV_REPORT_TYPE_SEARCH, &InputsAs<TRV_SearchReport>},
};

// The input list of a report of a tested type; null for the others.
TRV_List<uint32_t>* InputsOf(uint32_t reportType, TRV_HbkReport* report)
{
    // The kind's flag decides first and the table second. A kind that newly gets TRV_RK_INPUTS
    // needs a row in kInputs as well, because null means to CheckReportInputs that there is
    // nothing to test.
    if (!TRV_ReportKindHas(reportType, TRV_RK_INPUTS))
        return nullptr;
    for (const InputsRow& row : kInputs) {
        if (row.Type == reportType)
            return row.Inputs(report);
    }
    return nullptr;
}

}  // namespace

TRV_ClientReportOpener::TRV_ClientReportOpener(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                               TRV_ConfigObj* params, TRV_HarbrookInterface* server)
    : m_Parent(parent), m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Server(server)
{
}

int TRV_ClientReportOpener::HasInputsRow(uint32_t reportType)
{
    for (const InputsRow& row : kInputs) {
        if (row.Type == reportType)
            return 1;
    }
    return 0;
}

int TRV_ClientReportOpener::IsInputTested(uint32_t reportType)
{
    return TRV_ReportKindHas(reportType, TRV_RK_INPUTS);
}

int TRV_ClientReportOpener::LoadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report)
{
    // A report of 99999 files is fetched directly, and one of 100000 goes through the loader. The
    // route is noted before the download, so it is known after a failed load too.
    if (info->GetTotalFiles() < TRV_CLIENT_REPORT_LOADER_FILES) {
        m_LastLoadWithLoader = 0;
        if (!m_Server->GetReport(info->GetReportId(), report)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::LoadReport: Cannot download report - %lu",
                       static_cast<unsigned long>(info->GetReportId()));
            return 0;
        }
        return 1;
    }
    m_LastLoadWithLoader = 1;
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    // The "%lu" is left in place for TRV_ClientLoaderRun to fill: report 42 gives "Cannot download
    // report - 42 (ERR:%lu)". The string must outlive the run, as texts holds only a pointer to
    // it.
    const std::string failure = "Cannot download report - " + std::to_string(info->GetReportId()) + " (ERR:%lu)";
    const TRV_ClientLoaderRun::Texts texts = {"LoadReport", "Loading Disk Space Analysis Report ...",
                                              "Cannot start download operation", failure.c_str(), 0};
    // A cancel comes back as -1, which would count as true, so everything but TRV_LOADER_RUN_DONE
    // is mapped to 0.
    return TRV_ClientLoaderRun::Run(m_Parent, &loader, texts, [&] { return loader.DownloadReport(info, report); }) ==
                   TRV_LOADER_RUN_DONE
               ? 1
               : 0;
}

int TRV_ClientReportOpener::CheckReportInputs(uint32_t reportType, TRV_HbkReport* report)
{
    TRV_List<uint32_t>* inputs = InputsOf(reportType, report);
    if (!inputs)
        return 1;
    // The first directory that cannot be opened ends the test, so the user gets one box however
    // many are out of reach. Entries without a name are skipped like files.
    for (auto* node = inputs->GetHead(); node; node = node->m_Next) {
        if (node->m_Item == TRV_INPUT_FILE || !node->m_Name)
            continue;
        uint32_t error = 0;
        if (TRV_IsDirAccessible(node->m_Name, &error))
            continue;
        char shortName[260] = "";
        TRV_BuildShortName(node->m_Name, 40, shortName, sizeof(shortName));
        char reason[260] = "";
        TRV_GetErrorDescr(error, reason, sizeof(reason));
        // Both texts go into one arg() call, which fills the places in a single pass, so a "%1" or
        // "%2" inside a path is not replaced.
        TRV_GuiPrompt::Message(m_Parent, QMessageBox::Critical, "Error",
                               QString("Cannot open report.\n%1 - is not accessible (%2).")
                                   .arg(QString::fromUtf8(shortName), QString::fromUtf8(reason)));
        return 0;
    }
    return 1;
}

int TRV_ClientReportOpener::OpenReport(TRV_HbkReportInfo* info, TRV_SearchRuleSet* ruleSet,
                                       const std::function<void(QWidget*)>& place)
{
    const uint32_t type = info->GetReportType();
    TRV_HbkReportCreator create = TRV_HbkFindReportCreator(type);
    if (!create)
        return 0;
    // The report is owned here and destroyed on return, so the window has to be finished with it
    // when ShowReport comes back.
    std::unique_ptr<TRV_HbkReport> report(create(m_Config, m_UserConfig, m_Params));
    if (!report || !LoadReport(info, report.get()))
        return 0;
    // The test comes after the load because the inputs are read from the loaded report.
    if (IsInputTested(type) && m_Config->GetCheckClientRepsPermissions() && !CheckReportInputs(type, report.get()))
        return 0;
    const tagTRV_STORED_REPORT_WINDOW window = {m_Parent, m_Config, m_UserConfig, m_Params, ruleSet, 0};
    return TRV_ResultWindowOpener::ShowReport(window, type, report.get(), place);
}
