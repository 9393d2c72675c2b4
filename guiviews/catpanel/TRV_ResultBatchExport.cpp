/*
 * Writes reports for the categories selected in a classification panel, as one batch in a format
 * and directory the user picks. Run turns the selection into named rule lists, one per category,
 * through the panel's filter builder and hands them to the caller's start callback. It then waits
 * in a modal progress dialog and takes the outcome from the reporter's status. The filter list is
 * working space here, so it is emptied before the rules are built and cleared again afterwards.
 */
#include "catpanel/TRV_ResultBatchExport.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "engine/TRV_HbkBatchReporter.h"
#include "results/TRV_ResultDlgFrame.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "savereport/TRV_SaveReportBatchDlg.h"

namespace {

// The modes with a category builder (extension, type, size, user, the
// times and dates, custom rules, attributes, top directory, years, hours).
constexpr uint32_t kBuilderModes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 16, 17, 18, 19, 20, 22, 23, 24};

}  // namespace

// Returns 1 when the mode has a builder and the window has not excluded it: mode 10 gives 0, and
// mode 13 gives 1 unless excluded holds 13.
int TRV_ResultBatchExport::IsBatchMode(uint32_t mode, const std::vector<uint32_t>& excluded)
{
    return std::find(std::begin(kBuilderModes), std::end(kBuilderModes), mode) != std::end(kBuilderModes) &&
                   std::find(excluded.begin(), excluded.end(), mode) == excluded.end()
               ? 1
               : 0;
}

// Returns 1 only when the reporter ends as completed; nothing to export, a cancel or a failure
// gives 0.
int TRV_ResultBatchExport::Run(TRV_ResultDlgFrame* window, TRV_ClsSidePanel* panel, TRV_SearchRuleList* filter,
                               TRV_HbkBatchReporter* reporter, const tagTRV_BATCH_EXPORT& setup,
                               const std::function<int(uint32_t, uint32_t, TRV_SearchRuleSet*, const char*)>& start)
{
    const uint32_t mode = panel->GetMode();
    TRV_SearchRuleSet rules(window->GetUserConfig());
    if (!setup.TotalFiles)
        return 0;
    const QModelIndex current = panel->GetView()->currentIndex();
    // The current index can stay valid after its row is deselected, so both are checked.
    if (!current.isValid() || !panel->GetView()->selectionModel()->isRowSelected(current.row(), current.parent())) {
        TRV_GuiPrompt::Message(window, QMessageBox::Information, "Message", kNoCategory);
        return 0;
    }
    uint32_t format = 0;
    uint32_t type = 0;
    char directory[260] = {};
    {
        TRV_SaveReportBatchDlg dialog(window, window->GetConfig(), window->GetUserConfig(), "Export Reports", 1);
        if (dialog.exec() != QDialog::Accepted || !dialog.GetData(&format, &type, directory, sizeof(directory)))
            return 0;
    }
    // The returns above leave an active filter untouched; from here on it is lost, even if the
    // export fails.
    filter->ClearAll();
    int done = 0;
    // An unsupported mode or a failed build skips the export without a message.
    if (IsBatchMode(mode, setup.ExcludedModes) && panel->ClsBuildFilters(&rules)) {
        reporter->SetStatusString("%s", "Please Wait, Exporting Reports ...");
        if (!start(format, type, &rules, directory)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", setup.StartFailure);
            TRV_GuiPrompt::Message(window, QMessageBox::Critical, "Error", "Cannot export the reports.");
        } else {
            int shown = 0;
            {
                TRV_ProgressDlgEx progress(window, reporter, 1, 1);
                if (progress.StartProcess()) {
                    progress.exec();
                    shown = 1;
                }
            }
            const uint32_t status = reporter->GetProcessStatus();
            // A reporter still running after the dialog closes means the user cancelled. If the
            // dialog never started, the reporter is stopped silently.
            if (!shown || status == TRV_STATUS_RUNNING) {
                reporter->StopAll();
                if (shown)
                    TRV_GuiPrompt::Message(window, QMessageBox::Information, "Message", "Operation Canceled");
            } else if (status != TRV_STATUS_COMPLETED) {
                const QByteArray line =
                    QString::asprintf(setup.ExportFailure, static_cast<unsigned long>(reporter->GetStatusCode()))
                        .toUtf8();
                TRV_REPORT(TRV_LEVEL_ERROR, "%s", line.constData());
                TRV_GuiPrompt::Message(window, QMessageBox::Critical, "Error", "Cannot export the reports.");
            } else {
                done = 1;
            }
        }
    }
    panel->ClsClearFilters();
    return done;
}
