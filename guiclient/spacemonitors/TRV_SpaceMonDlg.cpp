#include "spacemonitors/TRV_SpaceMonDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_Path.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "spacemonitors/TRV_SpaceMonActionsDlg.h"

namespace {

// A spin box bound to the monitor setting's row (its key).
QSpinBox* NewSpin(QWidget* parent, const char* key, const char* suffix)
{
    auto* box = new QSpinBox(parent);
    TRV_BindSpin<TRV_SpaceMon>(box, key);
    box->setSuffix(suffix);
    box->setFixedHeight(24);
    return box;
}

QCheckBox* NewCheck(QWidget* parent, const char* text)
{
    auto* box = new QCheckBox(text, parent);
    box->setFixedSize(196, 24);
    return box;
}

// A value shown in a spin box: the nearest bound when it is outside.
int Clamped(uint32_t value, const QSpinBox* box)
{
    const int64_t v = value;
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, box->minimum()), box->maximum()));
}

}  // namespace

TRV_SpaceMonDlg::TRV_SpaceMonDlg(QWidget* parent, TRV_HbkConfig* config) : QDialog(parent), m_Config(config)
{
    setModal(true);
    setWindowTitle("Disk Space Monitor");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_Name = new QLineEdit(this);
    m_Name->setMaxLength(260);
    m_Path = new QLineEdit(this);
    m_Path->setMaxLength(260);
    m_Enabled = NewCheck(this, "Monitor Disk Space Every:");
    m_Frequency = NewSpin(this, "Frequency", " Seconds");
    m_AutoDisable = NewCheck(this, "Disable Monitor After:");
    m_ErrorCount = NewSpin(this, "MaxErrorCount", " Errors");
    m_Analyze = NewCheck(this, "Analyze Disk Usage Every:");
    m_AnalyzeFrequency = NewSpin(this, "AnalyzeFrequency", " Hours");
    m_ThresholdLabel = new QLabel("Disk Usage Delta Threshold:", this);
    m_ThresholdLabel->setFixedSize(196, 24);
    m_Threshold = NewSpin(this, "AnalyzeDeltaThreshold", " MB");
    m_LabelLabel = new QLabel("Disk Analysis Report Label:", this);
    m_LabelLabel->setFixedSize(196, 24);
    m_Label = new QLineEdit(this);
    m_Label->setMaxLength(130);
    for (QLineEdit* edit : {m_Name, m_Path, m_Label})
        edit->setFixedHeight(24);
    auto* nameLabel = new QLabel("Disk Space Monitor Name:", this);
    auto* pathLabel = new QLabel("Disk, Share or Directory Name:", this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_Name, 0, 1);
    grid->addWidget(pathLabel, 1, 0);
    grid->addWidget(m_Path, 1, 1);
    grid->addWidget(m_Enabled, 2, 0);
    grid->addWidget(m_Frequency, 2, 1);
    grid->addWidget(m_AutoDisable, 3, 0);
    grid->addWidget(m_ErrorCount, 3, 1);
    grid->addWidget(m_Analyze, 4, 0);
    grid->addWidget(m_AnalyzeFrequency, 4, 1);
    grid->addWidget(m_ThresholdLabel, 5, 0);
    grid->addWidget(m_Threshold, 5, 1);
    grid->addWidget(m_LabelLabel, 6, 0);
    grid->addWidget(m_Label, 6, 1);
    layout->addLayout(grid, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10), 1);
    auto* buttons = new QHBoxLayout;
    m_Actions = new TRV_ToolButton(this, "Monitor Actions ...", 60);
    m_Actions->SetSmallIcon(":/images/advanced_options_16px.png");
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_Actions);
    buttons->addStretch(1);
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    connect(m_Name, &QLineEdit::returnPressed, this, &TRV_SpaceMonDlg::Accept);
    connect(m_Path, &QLineEdit::returnPressed, this, &TRV_SpaceMonDlg::Accept);
    connect(m_Enabled, &QCheckBox::clicked, this, &TRV_SpaceMonDlg::EnabledClicked);
    connect(m_AutoDisable, &QCheckBox::clicked, this, &TRV_SpaceMonDlg::AutoDisableClicked);
    connect(m_Analyze, &QCheckBox::clicked, this, &TRV_SpaceMonDlg::AnalyzeDiskSpaceClicked);
    connect(m_Actions, &QToolButton::clicked, this, &TRV_SpaceMonDlg::EditActions);
    connect(m_Ok, &QToolButton::clicked, this, &TRV_SpaceMonDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(400, 280);
    m_Cancel->setFocus();
}

int TRV_SpaceMonDlg::FillDialog(const TRV_SpaceMon* monitor)
{
    if (!monitor || !m_Monitor.SetContent(monitor))
        return 0;
    m_Enabled->setChecked(m_Monitor.IsEnabled() != 0);
    m_Frequency->setValue(Clamped(m_Monitor.GetFrequency(), m_Frequency));
    m_Name->setText(QString::fromUtf8(m_Monitor.GetName()));
    m_Path->setText(QString::fromUtf8(m_Monitor.GetPath()));
    m_AutoDisable->setChecked(m_Monitor.GetAutoDisable() != 0);
    m_ErrorCount->setValue(Clamped(m_Monitor.GetMaxErrorCount(), m_ErrorCount));
    m_Analyze->setChecked(m_Monitor.GetAnalyzeDiskSpace() != 0);
    m_AnalyzeFrequency->setValue(Clamped(m_Monitor.GetAnalyzeFrequency(), m_AnalyzeFrequency));
    m_Threshold->setValue(Clamped(m_Monitor.GetAnalyzeDeltaThreshold(), m_Threshold));
    m_Label->setText(QString::fromUtf8(m_Monitor.GetAnalyzeReportLabel()));
    EnabledClicked();
    return 1;
}

int TRV_SpaceMonDlg::GetData(TRV_SpaceMon* monitor)
{
    m_Monitor.SetEnabled(m_Enabled->isChecked() ? 1 : 0);
    m_Monitor.SetFrequency(static_cast<uint32_t>(m_Frequency->value()));
    m_Monitor.SetAutoDisable(m_AutoDisable->isChecked() ? 1 : 0);
    m_Monitor.SetMaxErrorCount(static_cast<uint32_t>(m_ErrorCount->value()));
    m_Monitor.SetAnalyzeDiskSpace(m_Analyze->isChecked() ? 1 : 0);
    m_Monitor.SetAnalyzeFrequency(static_cast<uint32_t>(m_AnalyzeFrequency->value()));
    m_Monitor.SetAnalyzeDeltaThreshold(static_cast<uint32_t>(m_Threshold->value()));
    char text[260] = "";
    TRV_GuiCopyUtf8(m_Label->text(), text, sizeof(text));
    m_Monitor.SetAnalyzeReportLabel(text);
    TRV_GuiCopyUtf8(m_Name->text(), text, sizeof(text));
    m_Monitor.SetName(text);
    char path[4096] = "";
    if (TRV_NormalizePath(m_Path->text().toUtf8().constData(), path, sizeof(path), 1))
        m_Monitor.SetPath(path);
    return monitor && monitor->SetContent(&m_Monitor) ? 1 : 0;
}

void TRV_SpaceMonDlg::Accept()
{
    if (m_Name->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, specify a disk space monitor name.\n");
        return;
    }
    if (m_Path->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, specify a directory or network share to monitor.\n");
        return;
    }
    accept();
}

void TRV_SpaceMonDlg::EnabledClicked()
{
    const bool on = m_Enabled->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_Frequency, m_Path, m_AutoDisable, m_Analyze, m_Actions})
        widget->setEnabled(on);
    m_ErrorCount->setEnabled(on && m_AutoDisable->isChecked());
    const bool analyze = on && m_Analyze->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_AnalyzeFrequency, m_Threshold, m_Label})
        widget->setEnabled(analyze);
}

void TRV_SpaceMonDlg::AutoDisableClicked()
{
    m_ErrorCount->setEnabled(m_AutoDisable->isChecked());
}

void TRV_SpaceMonDlg::AnalyzeDiskSpaceClicked()
{
    const bool analyze = m_Analyze->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_AnalyzeFrequency, m_Threshold, m_Label})
        widget->setEnabled(analyze);
}

void TRV_SpaceMonDlg::EditActions()
{
    TRV_SpaceMonActionsDlg actions(this, m_Config);
    if (!actions.FillDialog(&m_Monitor))
        return;
    if (actions.exec() == QDialog::Accepted)
        actions.GetData(&m_Monitor);
}
