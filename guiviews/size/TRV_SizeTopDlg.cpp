#include "size/TRV_SizeTopDlg.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "charts/TRV_ChartFrame.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_RowSort.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdocs/TRV_SizeTopList.h"
#include "reports/TRV_ReportFormats.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_UserTableWriter.h"
#include "size/TRV_SizeTopView.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

const char* const kTopViewSheet =
    "QTreeView { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

struct ExportEntry {
    const char* Text;
    const char* Icon;
    void (TRV_SizeTopDlg::*Slot)();
};

const ExportEntry kExports[] = {
    {"HTML Report ...", ":/images/file_html_16px.png", &TRV_SizeTopDlg::SaveReportHtml},
    {"PDF Report ...", ":/images/file_pdf_16px.png", &TRV_SizeTopDlg::SaveReportPdf},
    {"Excel Report ...", ":/images/file_excel_16px.png", &TRV_SizeTopDlg::SaveReportXls},
    {"Text Report ...", ":/images/file_text_16px.png", &TRV_SizeTopDlg::SaveReportText},
    {"CSV Report ...", ":/images/file_csv_16px.png", &TRV_SizeTopDlg::SaveReportCsv},
};

}  // namespace

TRV_SizeTopDlg::TRV_SizeTopDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_ConfigObj* params, const tagTRV_SIZE_TOP_FORM& form)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Form(form)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(form.Title);
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, form.Title);
    layout->addWidget(m_Status);

    m_View = new TRV_SizeTopView(this, this);
    m_Verbs = new TRV_FileVerbs(this, [this] { return TRV_FileVerbs::TreeSelection(m_View, 1); }, config, userConfig,
                                params);
    m_Verbs->Bind("CopyDetails", [this] { CopyToClipboard(); });
    m_View->setStyleSheet(kTopViewSheet);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headers;
    int columns = 0;
    while (columns < 6 && form.Headers[columns])
        headers << form.Headers[columns++];
    m_View->setColumnCount(columns);
    m_View->setHeaderLabels(headers);
    for (int i = 0; i < columns; ++i)
        m_View->setColumnWidth(i, form.Widths[i]);
    TRV_GuiFitHeaderCaptions(m_View);
    // The path takes the width the window gives the list.
    TRV_GuiStretchPathColumns(m_View, {1});
    layout->addWidget(m_View, 1);
    layout->addSpacing(4);
    m_Progress = new TRV_ProgressBar(this);
    m_Progress->setFixedHeight(12);
    layout->addWidget(m_Progress);
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    layout->addWidget(line);

    m_Buttons = new QHBoxLayout();
    m_Export = new TRV_ToolButton(this, "Export", 70);
    m_Export->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_ExportMenu = new QMenu(this);
    for (const ExportEntry& entry : kExports)
        m_ExportMenu->addAction(QIcon(entry.Icon), entry.Text, this, entry.Slot);
    m_Export->setMenu(m_ExportMenu);
    m_Export->setPopupMode(QToolButton::InstantPopup);
    m_Buttons->addWidget(m_Export);
    m_Buttons->addStretch(1);
    m_Choice = new QComboBox(this);
    m_Choice->setFixedHeight(24);
    for (int count : {100, 200, 500, 1000}) {
        m_Choice->addItem(QIcon(form.ChoiceIcon), QString::asprintf("View Top %d %s", count, form.Things),
                          count);
    }
    connect(m_Choice, &QComboBox::currentIndexChanged, this, &TRV_SizeTopDlg::MaxChanged);
    m_Buttons->addWidget(m_Choice);
    m_Buttons->addStretch(1);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    m_Buttons->addWidget(m_Close);
    layout->addLayout(m_Buttons);
    m_Close->setFocus();
    setMinimumSize(680, 362);
    resize(680, 362);
}

TRV_SizeTopDlg::~TRV_SizeTopDlg()
{
    if (m_TimerId > 0)
        killTimer(m_TimerId);
}

void TRV_SizeTopDlg::EnableActions(int enable)
{
    m_Export->setEnabled(enable != 0);
    m_Choice->setEnabled(enable != 0);
}

int TRV_SizeTopDlg::StartUpdate()
{
    const uint32_t count = m_Choice->currentData().toUInt();
    TRV_SizeTopList* builder = GetBuilder();
    if (builder->GetProcessStatus() == 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::StartUpdate: already running", m_Form.ClassName);
        return 0;
    }
    m_View->clear();
    m_Progress->setValue(0);
    if (!StartBuilder(count))
        return 0;
    EnableActions(0);
    m_Status->SetStatusString(4, m_Form.WaitText);
    m_TimerId = startTimer(200);
    if (m_TimerId == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::StartUpdate: Cannot start update timer", m_Form.ClassName);
        return 0;
    }
    return 1;
}

void TRV_SizeTopDlg::MaxChanged(int)
{
    StartUpdate();
}

void TRV_SizeTopDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId)
        return;
    TRV_SizeTopList* builder = GetBuilder();
    const uint32_t status = builder->GetProcessStatus();
    if (status == 11) {
        m_Status->SetStatusString(builder->GetRepStatus(), builder->GetStatusString());
        m_Progress->setValue(static_cast<int>(builder->GetProgress()));
        return;
    }
    if (status == 0) {
        m_Status->SetStatusString(builder->GetRepStatus(), builder->GetStatusString());
        m_Progress->setValue(0);
        return;
    }
    m_Progress->setValue(100);
    const uint32_t count = GetItemCount();
    if (count)
        m_Status->SetStatusString(3, DoneText(count).c_str());
    else
        m_Status->SetStatusString(7, m_Form.EmptyText);
    UpdateView();
    EnableActions(1);
    killTimer(m_TimerId);
    m_TimerId = -1;
}

QPixmap TRV_SizeTopDlg::PaintShare(double percent)
{
    QPixmap picture(82, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QLinearGradient frame(0, 0, 0, 12);
    frame.setColorAt(0, QColor("#E8F0F8"));
    frame.setColorAt(0.2, QColor("#fdfeff"));
    frame.setColorAt(0.9, QColor("#fdfeff"));
    frame.setColorAt(1, QColor("#E8F0F8"));
    QLinearGradient bar(0, 0, 0, 12);
    bar.setColorAt(0, QColor("#E8F0F8"));
    bar.setColorAt(0.6, QColor("#B4D4E4"));
    bar.setColorAt(1, QColor("#E8F0F8"));
    painter.setPen(QPen(QColor("#4080A0"), 1));
    painter.setBrush(frame);
    painter.drawRect(0, 0, 80, 12);
    const int width = static_cast<int>(percent / 100.0 * 80);
    if (width > 0)
        painter.fillRect(QRect(QPoint(1, 1), QPoint(width, 12)), bar);
    char text[64];
    TRV_FormatPercent(percent, text, sizeof(text));
    painter.setPen(QColor("#204060"));
    const QString shown = QString::fromUtf8(text);
    painter.drawText(41 - painter.fontMetrics().horizontalAdvance(shown) / 2, 11, shown);
    return picture;
}

int TRV_SizeTopDlg::SaveReportFile(uint32_t format)
{
    const char* extension = TRV_ReportFormatExtension(format, TRV_RF_DOCUMENT);
    if (!extension)
        return 0;
    if (GetItemCount() == 0) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                              "No data to save report file.", QMessageBox::Ok);
        return 0;
    }
    const std::string proposed = TRV_ChartProposedFile(m_Form.ReportName, extension);
    QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Save Report File", QString::fromStdString(proposed), QString("*.") + extension);
    if (chosen.isEmpty())
        return 0;
    char path[TRV_MAX_PATH];
    TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1);
    if (!GetBuilder()->SaveReport(format, path))
        return 0;
    TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                          "Operation Successfully Completed", QMessageBox::Ok);
    return 1;
}

void TRV_SizeTopDlg::SaveReportPdf()
{
    SaveReportFile(TRV_REPORT_FORMAT_PDF);
}

void TRV_SizeTopDlg::SaveReportHtml()
{
    SaveReportFile(TRV_REPORT_FORMAT_HTML);
}

void TRV_SizeTopDlg::SaveReportText()
{
    SaveReportFile(TRV_REPORT_FORMAT_TEXT);
}

void TRV_SizeTopDlg::SaveReportCsv()
{
    SaveReportFile(TRV_REPORT_FORMAT_CSV);
}

void TRV_SizeTopDlg::SaveReportXls()
{
    SaveReportFile(TRV_REPORT_FORMAT_XLSX);
}

QTreeWidgetItem* TRV_SizeTopDlg::SelectedCurrent() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TRV_SizeTopDlg::CopyToClipboard()
{
    if (!SelectedCurrent()) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message", m_Form.SelectCopy,
                                              QMessageBox::Ok);
        return;
    }
    std::string text;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->isSelected())
            text += ClipboardLine(item);
    }
    if (text.empty()) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Message",
                                              "No information to copy to the clipboard.", QMessageBox::Ok);
        return;
    }
    QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
    TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                          "Selected information copied to the clipboard.", QMessageBox::Ok);
}

void TRV_SizeTopDlg::ExportSelected(const char* columns, const char* names, uint16_t columnCount,
                                    const char* noSelection, const char* doneFormat)
{
    if (!SelectedCurrent()) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message", noSelection,
                                              QMessageBox::Ok);
        return;
    }
    TRV_UserTableWriter writer(m_Config, m_UserConfig, columns, names, columnCount);
    if (!writer.OpenForUser(this))
        return;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->isSelected() && (!BindExportRow(&writer, item) || !writer.AddRow()))
            break;
    }
    if (!writer.Commit()) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Critical, "Error",
                                              QString::fromUtf8(writer.GetError()), QMessageBox::Ok);
        return;
    }
    const unsigned long rows = writer.GetRows();
    TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Information, "Message",
                                          QString::asprintf(doneFormat, rows, rows == 1 ? "" : "s"),
                                          QMessageBox::Ok);
}
