#include "tika/TRV_TikaConfigDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cinttypes>
#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "control/TRV_TikaInterface.h"
#include "controls/TRV_Label.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "remote/TRV_HarbrookInterface.h"
#include "settings/TRV_TikaService.h"
#include "settings/TRV_TikaServiceList.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tika/TRV_TikaOptionsDlg.h"
#include "tika/TRV_TikaServiceDlg.h"
#include "tika/TRV_TikaServicesView.h"
#include "tika/TRV_TikaStatusDlg.h"

namespace {

const char* Plural(uint64_t count)
{
    return count == 1 ? "" : "s";
}

// The row's state: what its icon and text are computed from.
uint32_t ServiceStateKey(const TRV_TikaService* service)
{
    return (service->GetEnabled() ? 1u : 0u) | (service->GetErrorServers() ? 2u : 0u) |
           (service->GetProcessStatus() << 2);
}

}  // namespace

const char* TRV_TikaConfigDlg::ModeName(uint32_t mode)
{
    switch (mode) {
    case 0:
        return "Disabled";
    case 1:
        return "Enabled";
    case 2:
        return "Optional";
    default:
        return "Error";
    }
}

TRV_TikaConfigDlg::TRV_TikaConfigDlg(QWidget* parent, TRV_HarbrookInterface* remote)
    : QDialog(parent), m_Remote(remote)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Tika Servers Configuration");
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusStringEx(7, "Tika %s - No Services Configured", ModeName(0));
    layout->addWidget(m_Status);
    m_View = new TRV_TikaServicesView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(8);
    m_View->setHeaderLabels({"", "Host Name", "Status", "Servers", "Active", "Errors", "Memory", "Up Time"});
    // The state column fits "Disconnected" (the longest state text).
    const int widths[] = {24, 118, 96, 60, 60, 60, 80};
    for (int i = 0; i < 7; ++i)
        m_View->header()->resizeSection(i, widths[i]);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_TikaConfigDlg::ItemClicked);
    layout->addWidget(m_View, 1);
    auto* statistics = new QHBoxLayout;
    // Before the first poll (and while the server sends no figure): zero.
    const char* captions[] = {"Clients: 0", "Ready: 0", "Requests: 0", "Files: 0", "Sent: 0 Bytes", "Recv: 0 Bytes"};
    for (int i = 0; i < 6; ++i) {
        m_Statistics[i] = new TRV_Label(this);
        m_Statistics[i]->setText(captions[i]);
        m_Statistics[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_Statistics[i]->setFixedHeight(22);
        statistics->addWidget(m_Statistics[i], 1);
    }
    layout->addLayout(statistics);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    auto* add = new TRV_ToolButton(this, "Add", 60);
    add->SetSmallIcon(":/images/add_16px.png");
    auto* edit = new TRV_ToolButton(this, "Edit", 60);
    edit->SetSmallIcon(":/images/options_16px.png");
    auto* remove = new TRV_ToolButton(this, "Delete", 68);
    remove->SetSmallIcon(":/images/close_16px.png");
    auto* options = new TRV_ToolButton(this, "Advanced Options ...", 128);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(options);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(add, &QToolButton::clicked, this, &TRV_TikaConfigDlg::AddService);
    connect(edit, &QToolButton::clicked, this, &TRV_TikaConfigDlg::EditService);
    connect(remove, &QToolButton::clicked, this, &TRV_TikaConfigDlg::DeleteService);
    connect(options, &QToolButton::clicked, this, &TRV_TikaConfigDlg::ViewOptions);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    setMinimumSize(680, 360);
    resize(680, 360);
    close->setFocus();
}

TRV_TikaConfigDlg::~TRV_TikaConfigDlg()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

int TRV_TikaConfigDlg::Init()
{
    if (!UpdateStatus(1))
        return 0;
    m_TimerId = startTimer(1000);
    return 1;
}

int TRV_TikaConfigDlg::UpdateStatus(int full)
{
    TRV_ConfigObj* status = nullptr;
    TRV_ConfigObj* services = nullptr;
    if (!m_Remote->GetTikaStatusEx(&status, &services)) {
        delete status;
        delete services;
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> statusObject(status), servicesObject(services);
    if (status) {
        status->GetField("Tika Mode", &m_Mode);
        uint32_t number = 0;
        uint64_t bytes = 0;
        char size[260];
        if (status->GetField("Total Clients", &number))
            m_Statistics[0]->SetText("Clients: %" PRIu32, number);
        if (status->GetField("Ready Clients", &number))
            m_Statistics[1]->SetText("Ready: %" PRIu32, number);
        if (status->GetField("Pending Requests", &number))
            m_Statistics[2]->SetText("Requests: %" PRIu32, number);
        if (status->GetField("Total Files", &number))
            m_Statistics[3]->SetText("Files: %" PRIu32, number);
        if (status->GetField("Data Sent", &bytes)) {
            TRV_FormatSize(bytes, size, sizeof(size));
            m_Statistics[4]->SetText("Sent: %s", size);
        }
        if (status->GetField("Data Recv", &bytes)) {
            TRV_FormatSize(bytes, size, sizeof(size));
            m_Statistics[5]->SetText("Recv: %s", size);
        }
    }
    TRV_TikaServiceList list;
    if (!services || !list.Deserialize(services, 1))
        return 0;
    const uint32_t count = list.Count();
    const uint32_t errors = list.GetErrorServers();
    const uint32_t active = list.GetActiveServers();
    if (count == 0)
        m_Status->SetStatusStringEx(7, "Tika %s - No Services Configured", ModeName(m_Mode));
    else if (errors > 0)
        m_Status->SetStatusStringEx(4, "Tika %s - %" PRIu32 " Service%s - %" PRIu32 " Failed Server%s",
                                    ModeName(m_Mode), count, Plural(count), errors, Plural(errors));
    else
        m_Status->SetStatusStringEx(active > 0 && m_Mode != 0 ? 3 : 7,
                                    "Tika %s - %" PRIu32 " Service%s - %" PRIu32 " Active Server%s",
                                    ModeName(m_Mode), count, Plural(count), active, Plural(active));
    if (full || list.GetServicesStatusId() != m_ServicesStatusId) {
        FillServiceList(&list);
        m_ServicesStatusId = list.GetServicesStatusId();
    } else {
        UpdateServiceList(&list);
    }
    return 1;
}

void TRV_TikaConfigDlg::SetRowState(QTreeWidgetItem* item, const TRV_TikaService* service)
{
    const char* icon = ":/images/idle_16px.png";
    const char* text = "Enabled";
    const uint32_t process = service->GetProcessStatus();
    const char* processText = process == 0 ? "Error" : process == 10 ? "Disconnected" : process == 11 ? "Connected"
                                                                                                     : "Enabled";
    if (!service->GetEnabled()) {
        text = "Disabled";
    } else if (service->GetErrorServers()) {
        icon = ":/images/error_16px.png";
        text = processText;
    } else {
        icon = process == 0 ? ":/images/error_16px.png" : process == 11 ? ":/images/ready_16px.png"
                                                                        : ":/images/idle_16px.png";
        text = processText;
    }
    item->setIcon(0, QIcon(icon));
    item->setText(2, text);
    item->setData(1, Qt::UserRole, ServiceStateKey(service));
}

void TRV_TikaConfigDlg::SetRowFigures(QTreeWidgetItem* item, const TRV_TikaService* service)
{
    char text[260];
    item->setText(3, QString::number(service->GetNumOfServers()));
    item->setText(4, QString::number(service->GetActiveServers()));
    item->setText(5, QString::number(service->GetErrorServers()));
    if (service->GetMemoryUsage()) {
        TRV_FormatSize(service->GetMemoryUsage(), text, sizeof(text));
        item->setText(6, QString::fromUtf8(text));
    } else {
        item->setText(6, "---");
    }
    if (service->GetUpTime()) {
        TRV_FormatTime(service->GetUpTime(), text, sizeof(text));
        item->setText(7, QString::fromUtf8(text));
    } else {
        item->setText(7, "---");
    }
}

int TRV_TikaConfigDlg::FillServiceList(TRV_TikaServiceList* list)
{
    m_View->clear();
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        const TRV_TikaService* service = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setData(0, Qt::UserRole, service->GetServiceId());
        item->setText(1, QString::fromUtf8(service->GetHostName()));
        SetRowState(item, service);
        SetRowFigures(item, service);
    }
    return 1;
}

int TRV_TikaConfigDlg::UpdateServiceList(TRV_TikaServiceList* list)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_TikaService* service = nullptr;
        if (!list->GetService(item->data(0, Qt::UserRole).toUInt(), &service) || !service)
            continue;
        SetRowFigures(item, service);
        // The state is recomputed whenever what it is made of changed (the
        // enabled flag and the failed servers too, not only the process).
        if (item->data(1, Qt::UserRole).toUInt() != ServiceStateKey(service))
            SetRowState(item, service);
    }
    return 1;
}

void TRV_TikaConfigDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId)
        return;
    if (!UpdateStatus(0)) {
        killTimer(m_TimerId);
        m_TimerId = -1;
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot communicate with the Harbrook service.");
        reject();
    }
}

void TRV_TikaConfigDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/plus_16px.png"), "Add Service ...", this, &TRV_TikaConfigDlg::AddService);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/options_16px.png"), "Edit Service ...", this, &TRV_TikaConfigDlg::EditService);
    menu.addAction(QIcon(":/images/display_16px.png"), "View Status ...", this,
                   &TRV_TikaConfigDlg::ViewServiceStatus);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/sync_16px.png"), "Restart Servers", this, &TRV_TikaConfigDlg::RestartServers);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/close_16px.png"), "Delete Service", this, &TRV_TikaConfigDlg::DeleteService);
    menu.exec(event->globalPos());
}

int TRV_TikaConfigDlg::SelectedService(uint32_t* id) const
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return 0;
    *id = item->data(0, Qt::UserRole).toUInt();
    return 1;
}

void TRV_TikaConfigDlg::ItemClicked(QTreeWidgetItem*, int)
{
    EditService();
}

void TRV_TikaConfigDlg::AddService()
{
    TRV_TikaService service;
    TRV_TikaServiceDlg editor(this, "Add Tika Service");
    editor.FillDialog(&service);
    if (editor.exec() != QDialog::Accepted)
        return;
    editor.GetData(&service);
    uint32_t status = 0;
    if (m_Remote->IsTikaServiceExists(service.GetHostName(), &status) && status == 1) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The specified Tika service already exists.");
        return;
    }
    uint32_t id = 0;
    if (m_Remote->AddTikaService(&service, &id, &status))
        UpdateStatus(1);
}

void TRV_TikaConfigDlg::EditService()
{
    uint32_t id = 0;
    if (!SelectedService(&id))
        return;
    TRV_TikaService service;
    if (!m_Remote->GetTikaService(id, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigDlg::EditService: invalid service Id - %" PRIu32, id);
        return;
    }
    TRV_TikaServiceDlg editor(this, "Edit Tika Service");
    editor.FillDialog(&service);
    if (editor.exec() != QDialog::Accepted)
        return;
    editor.GetData(&service);
    uint32_t status = 0;
    if (m_Remote->SetTikaService(id, &service, &status))
        UpdateStatus(1);
}

void TRV_TikaConfigDlg::RestartServers()
{
    uint32_t id = 0;
    if (!SelectedService(&id))
        return;
    m_Remote->RestartTikaServers(id);
    UpdateStatus(1);
}

void TRV_TikaConfigDlg::DeleteService()
{
    uint32_t id = 0;
    if (!SelectedService(&id))
        return;
    // A deletion is not undone: asked first.
    if (TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Are you sure you want to delete the selected Tika service?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_Remote->DeleteTikaService(id);
    UpdateStatus(1);
}

void TRV_TikaConfigDlg::ViewServiceStatus()
{
    uint32_t id = 0;
    if (!SelectedService(&id))
        return;
    TRV_TikaService service;
    if (!m_Remote->GetTikaService(id, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigDlg::ConnectService: invalid service Id - %" PRIu32, id);
        return;
    }
    TRV_TikaInterface connection;
    uint32_t error = 0;
    if (!connection.Connect(service.GetHostName(), service.GetControlPort(), 1000, &error)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "Cannot connect to the selected Tika service.");
        return;
    }
    TRV_TikaStatusDlg dialog(this, &service, &connection);
    if (dialog.Init())
        dialog.exec();
}

void TRV_TikaConfigDlg::ViewOptions()
{
    uint32_t mode = 0, timeout = 0, pending = 0, parseErrors = 0;
    char javaOptions[260] = {}, extensions[520] = {};
    if (!m_Remote->GetTikaConfig(&mode, &timeout, &pending, javaOptions, extensions, &parseErrors))
        return;
    TRV_TikaOptionsDlg dialog(this);
    dialog.FillDialog(mode, timeout, pending, javaOptions, extensions, static_cast<int>(parseErrors));
    if (dialog.exec() != QDialog::Accepted)
        return;
    unsigned long newMode = 0, newTimeout = 0, newPending = 0;
    int newParseErrors = 0;
    dialog.GetData(&newMode, &newTimeout, &newPending, javaOptions, sizeof(javaOptions), extensions,
                   sizeof(extensions), &newParseErrors);
    if (!*extensions) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, specify one or more file extensions to process.");
        return;
    }
    m_Remote->SetTikaConfig(static_cast<uint32_t>(newMode), static_cast<uint32_t>(newTimeout),
                            static_cast<uint32_t>(newPending), javaOptions, extensions,
                            static_cast<uint32_t>(newParseErrors));
}
