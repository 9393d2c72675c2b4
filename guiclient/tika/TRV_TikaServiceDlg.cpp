/*
 * Edits one service definition through a record the caller supplies. FillDialog copies the record
 * into the controls, Accept checks the input when Ok is clicked and closes the dialog only if it
 * passes, and GetData then copies the controls back. The record is not touched before GetData, so
 * cancelling leaves it as it was. GetData does no checking of its own and relies on Accept having
 * run.
 */
#include "tika/TRV_TikaServiceDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ButtonRow.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_TikaService.h"

namespace {

// Creates a box limited to low through high, both included; a null suffix leaves the number bare.
QSpinBox* ServiceSpin(QWidget* parent, int low, int high, const char* suffix)
{
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    if (suffix)
        box->setSuffix(suffix);
    return box;
}

}  // namespace

TRV_TikaServiceDlg::TRV_TikaServiceDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_Host = new QLineEdit(this);
    m_File = new QLineEdit(this);
    m_ControlPort = ServiceSpin(this, 1, 65535, nullptr);
    m_DataPort = ServiceSpin(this, 1, 65535, nullptr);
    m_Servers = ServiceSpin(this, 1, 16, nullptr);
    m_Heap = ServiceSpin(this, 128, 4096, " MB");
    m_Pool = new QLineEdit(this);
    m_CustomExtensions = new QCheckBox("File Extensions:", this);
    m_Extensions = new QLineEdit(this);
    // 259 one-byte characters plus the terminator fill the 260-byte buffer that GetData copies
    // each text through.
    for (QLineEdit* edit : {m_Host, m_File, m_Pool, m_Extensions})
        edit->setMaxLength(259);
    const char* captions[] = {"Service Host Name:", "Server Jar File Name:", "Service Control Port:",
                              "Start Data Port:", "Number Of Servers:", "Max Server Memory:", "Server Pool Name:"};
    // Must stay in the same order as the captions, as the loop pairs them by index. The extensions
    // row is laid out separately because its label is a check box.
    QWidget* controls[] = {m_Host, m_File, m_ControlPort, m_DataPort, m_Servers, m_Heap, m_Pool};
    for (int row = 0; row < 7; ++row) {
        auto* label = new QLabel(captions[row], this);
        label->setFixedHeight(24);
        controls[row]->setFixedHeight(24);
        grid->addWidget(label, row, 0);
        grid->addWidget(controls[row], row, 1);
    }
    m_CustomExtensions->setFixedHeight(24);
    m_Extensions->setFixedHeight(24);
    grid->addWidget(m_CustomExtensions, 7, 0);
    grid->addWidget(m_Extensions, 7, 1);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* bottom = new TRV_ButtonRow(this);
    m_Enabled = new QCheckBox("Enable Service", this);
    bottom->addWidget(m_Enabled);
    bottom->addStretch(1);
    TRV_ToolButton* ok = bottom->Add("Ok", 60);
    TRV_ToolButton* cancel = bottom->Add("Cancel", 60);
    layout->addLayout(bottom);
    // Ok goes to the checking slot Accept, not straight to QDialog::accept; Cancel needs no check.
    connect(ok, &QToolButton::clicked, this, &TRV_TikaServiceDlg::Accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user's clicks and not from setChecked, which is why
    // FillDialog sets the enabled state of the extensions edit itself.
    connect(m_CustomExtensions, &QCheckBox::clicked, this, &TRV_TikaServiceDlg::FileExtensionsClicked);
    setFixedSize(460, 308);
    cancel->setFocus();
}

int TRV_TikaServiceDlg::FillDialog(TRV_TikaService* service)
{
    m_Enabled->setChecked(service->GetEnabled() != 0);
    m_Host->setText(QString::fromUtf8(service->GetHostName()));
    m_File->setText(QString::fromUtf8(service->GetFileName()));
    m_Pool->setText(QString::fromUtf8(service->GetPoolName()));
    // Spin boxes clamp to their range, and GetData returns what they show. A stored heap of 8192
    // appears as 4096 and is written back as 4096; 0 servers becomes 1.
    m_ControlPort->setValue(service->GetControlPort());
    m_DataPort->setValue(service->GetDataPort());
    m_Servers->setValue(static_cast<int>(service->GetNumOfServers()));
    m_Heap->setValue(static_cast<int>(service->GetHeapSize()));
    m_CustomExtensions->setChecked(service->GetProcessCustomExtensions() != 0);
    m_Extensions->setText(QString::fromUtf8(service->GetFileExtensions()));
    m_Extensions->setEnabled(service->GetProcessCustomExtensions() != 0);
    return 1;
}

// Writes every field, changed or not. The casts lose nothing, since the ranges keep ports within 1
// to 65535 and the other numbers positive.
int TRV_TikaServiceDlg::GetData(TRV_TikaService* service) const
{
    char text[260];
    service->SetEnabled(m_Enabled->isChecked() ? 1 : 0);
    TRV_GuiCopyUtf8(m_Host->text(), text, sizeof(text));
    service->SetHostName(text);
    TRV_GuiCopyUtf8(m_File->text(), text, sizeof(text));
    service->SetFileName(text);
    TRV_GuiCopyUtf8(m_Pool->text(), text, sizeof(text));
    service->SetPoolName(text);
    service->SetControlPort(static_cast<uint16_t>(m_ControlPort->value()));
    service->SetDataPort(static_cast<uint16_t>(m_DataPort->value()));
    service->SetNumOfServers(static_cast<uint32_t>(m_Servers->value()));
    service->SetHeapSize(static_cast<uint32_t>(m_Heap->value()));
    service->SetProcessCustomExtensions(m_CustomExtensions->isChecked() ? 1 : 0);
    // The extension text is stored even when its check box is off, so a list typed earlier is
    // still there when the box is ticked again.
    TRV_GuiCopyUtf8(m_Extensions->text(), text, sizeof(text));
    service->SetFileExtensions(text);
    return 1;
}

void TRV_TikaServiceDlg::FileExtensionsClicked()
{
    m_Extensions->setEnabled(m_CustomExtensions->isChecked());
}

void TRV_TikaServiceDlg::Accept()
{
    // The first failing test decides the message. The empty file name is tested before the
    // plain-name check so that it gets its own message, and an empty extension list matters only
    // while the box is ticked. Texts are not trimmed: a single space counts as filled in.
    const char* message = m_Host->text().isEmpty()   ? "Please, specify the Tika service host name"
                          : m_File->text().isEmpty() ? "Please, specify the Tika server file name"
                          : !TRV_ValidateSafeFileName(m_File->text().toUtf8().constData())
                              ? "The Tika server file name must be a plain file name, without a directory."
                          : m_CustomExtensions->isChecked() && m_Extensions->text().isEmpty()
                              ? "Please, specify one or more file extensions."
                              : nullptr;
    if (message) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", message);
        // The dialog stays open with the input intact, so the user can correct it.
        return;
    }
    accept();
}
