/*
 * Runs in a fixed order: the stored analysis commands are read, the user picks from them, a batch
 * object is filled with commands, hosts and shares, and only then is the server called. Any
 * failure before that call leaves the server untouched. The batch name ties the last steps
 * together, as it is the key for storing, starting and following the batch.
 */
#include "netbatch/TRV_NetBatchStart.h"

#include <QComboBox>
#include <QDateTime>

#include "commands/TRV_CommandList.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "netbatch/TRV_BatchProcessDlg.h"
#include "network/TRV_NetReportFile.h"
#include "network/TRV_SelectCommandDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "remote/TRV_BatchCommand.h"
#include "remote/TRV_BatchHost.h"
#include "remote/TRV_BatchTaskList.h"

int TRV_NetStartBatch(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                      TRV_HarbrookInterface* server,
                      const std::vector<std::pair<std::string, std::vector<std::string>>>& hosts, int withServerMode,
                      const tagTRV_NET_BATCH_TEXTS& texts)
{
    TRV_BatchCommand batch;
    TRV_BatchTaskList tasks;
    TRV_List<uint32_t> commands;
    if (!userConfig || !userConfig->GetCommandList()->GetAnalysisCommands(&commands)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: cannot get list of analysis commands", texts.Method);
        return 0;
    }
    if (!commands.Count()) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message",
                               "Pre-configure one or more analysis or search commands and try again.");
        return 0;
    }
    // Lives outside the block below because the picks are needed after the selection dialog is
    // destroyed.
    TRV_List<uint32_t> picked;
    uint32_t reportMode = 1;
    {
        TRV_SelectCommandDlg dialog(parent, "Select Commands To Execute", ":/images/play_16px.png", "Start", 1);
        // The server entry goes in before the share entry, so in a box with just these two the
        // index is 0 for a report per server and 1 for a report per share.
        if (withServerMode)
            dialog.GetSelectModeControl()->addItem("Save Individual Report For Each Network Server");
        dialog.GetSelectModeControl()->addItem("Save Individual Report For Each Network Share");
        dialog.FillDialog(&commands, nullptr);
        if (dialog.exec() != QDialog::Accepted || !dialog.GetSelectedCommands(&picked) || !picked.Count())
            return 0;
        // Without the server entry the share entry would not be at index 1, so the index is read
        // only when both are offered; otherwise the initial 1 stands.
        if (withServerMode)
            reportMode = static_cast<uint32_t>(dialog.GetSelectModeControl()->currentIndex());
    }
    batch.SetProcessMode(reportMode);
    for (auto* node = picked.GetHead(); node; node = node->m_Next) {
        if (!batch.AddCommand(node->m_Item, node->m_Id, node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot add command to the batch command - %s", texts.Method,
                       node->m_Name ? node->m_Name : "");
            return 0;
        }
    }
    for (const auto& [name, shares] : hosts) {
        TRV_BatchHost* host = nullptr;
        // The shares below are added through the host object handed back here, so success without
        // a host counts as a failure too.
        if (!batch.AddHost(name.c_str(), &host) || !host) {
            TRV_REPORT(TRV_LEVEL_ERROR, texts.HostError, name.c_str());
            return 0;
        }
        for (const std::string& share : shares) {
            if (!host->AddShare(share.c_str())) {
                TRV_REPORT(TRV_LEVEL_ERROR, texts.ShareError, share.c_str());
                return 0;
            }
        }
    }
    char stamp[260];
    TRV_NetReportTimeStamp(stamp, sizeof(stamp));
    // The name is built once and used for all later calls. StartBatchCommand gets nothing but this
    // name, so the batch has to be added under it first.
    const std::string batchName = std::string("Batch Command (") + stamp + ")";
    batch.SetCommandName(batchName.c_str());
    if (!server || !server->AddBatchCommand(batchName.c_str(), &batch)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot add batch command", texts.Method);
        return 0;
    }
    if (!server->StartBatchCommand(batchName.c_str(), &tasks)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot start batch disk space analysis command", texts.Method);
        return 0;
    }
    // By now the batch is started, so the result is 1 even when this window cannot be filled and
    // is not shown.
    TRV_BatchProcessDlg process(parent, config, userConfig, server, batchName.c_str());
    if (process.UpdateDialog())
        process.exec();
    return 1;
}
