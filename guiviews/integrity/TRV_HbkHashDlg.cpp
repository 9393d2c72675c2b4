/*
 * Lists the signatures of one hash report in a modal window and lets the user look at a record or
 * export some or all of them. The constructors build the widgets, and UpdateDialog then fills the
 * status line and sizes the model to the report. The model, the view and the exporter all work on
 * the same report, which the window does not own. An export of selected rows passes through the
 * records themselves: CopySelection writes the view's selection into their flags, and the exporter
 * is told through a flag on the report to heed them. Row actions go by the current row, and only
 * while it is selected.
 */
#include "integrity/TRV_HbkHashDlg.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "integrity/TRV_HashSigModel.h"
#include "integrity/TRV_HashSigPropDlg.h"
#include "integrity/TRV_HbkHashView.h"
#include "integrity/TRV_HashManager.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/TRV_HashSignature.h"
#include "integrity/export/TRV_HashReporter.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_ResultDlgFrame.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

// The three report forms of the Save menu (the context menu saves the
// selected signatures in the same forms).
const TRV_ReportSaveRow<TRV_HbkHashDlg> kHashSaveRows[] = {
    {TRV_REPORT_FORMAT_HTML, &TRV_HbkHashDlg::ExportHtmlReport, "Save HTML Report"},
    {TRV_REPORT_FORMAT_TEXT, &TRV_HbkHashDlg::ExportTextReport, "Save Text Report"},
    {TRV_REPORT_FORMAT_CSV, &TRV_HbkHashDlg::ExportCsvReport, "Save CSV Report"},
};

}  // namespace

TRV_HbkHashDlg::TRV_HbkHashDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_ConfigObj* params, TRV_HashManager* manager)
    : TRV_HbkHashDlg(parent, config, userConfig, params, manager->GetHashReport())
{
    // The delegated constructor has already built the model with the report's signature type. The
    // run's type therefore has to go to the model as well as to the member, or the two could
    // disagree.
    m_SignatureType = manager->GetHashOperation()->GetSignatureType();
    m_TotalSpace = manager->GetTotalSpace();
    m_Model->SetSignatureType(m_SignatureType);
}

TRV_HbkHashDlg::TRV_HbkHashDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_ConfigObj* params, TRV_HashReport* report)
    : TRV_ReportWindow(parent, Qt::WindowFlags(), config, userConfig, params, report), m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Report(report),
      m_SignatureType(report->GetSignatureType()), m_TotalSpace(report->GetTotalSpace())
{
    // Runs after the member initializers because CreateItemView hands m_Report and m_SignatureType
    // to the new model.
    CreateDialog();
}

TRV_HbkHashDlg::~TRV_HbkHashDlg() = default;

void TRV_HbkHashDlg::CreateDialog()
{
    setModal(true);
    setWindowTitle("Hash Signatures");
    setWindowIcon(QIcon(":/images/file_16px.png"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    layout->addWidget(m_StatusLabel);

    CreateItemView();
    layout->addWidget(m_View, 1);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(4);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout();
    m_SaveButton = NewSaveButton(this, kHashSaveRows);
    // Stays disabled until UpdateDialog finds at least one signature in the report.
    m_SaveButton->setEnabled(false);
    buttons->addWidget(m_SaveButton);
    buttons->addStretch(1);
    m_CloseButton = new TRV_ToolButton(this, "Close", 60);
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_CloseButton);
    layout->addLayout(buttons);
    m_CloseButton->setFocus();

    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
}

void TRV_HbkHashDlg::CreateItemView()
{
    m_View = new TRV_HbkHashView(this, this);
    m_Model = new TRV_HashSigModel(this, m_Report, m_SignatureType);
    m_Verbs = new TRV_FileVerbs(
        this,
        [this] {
            // Evaluated each time the verbs ask for their files, so it follows the selection. It
            // gives one path at most: with several rows selected, a verb still gets the current
            // row alone, and with none it gets an empty list.
            const int row = SelectedCurrentRow();
            return row < 0 ? std::vector<std::string>() : std::vector<std::string>{m_Model->FullName(row).toStdString()};
        },
        m_Config, m_UserConfig, m_Params);
    // In this window the Properties verb opens the signature dialog, the same one a double click
    // opens.
    m_Verbs->Bind("Properties", [this] { SignatureProperties(); });
    m_View->setModel(m_Model);
    static const int kWidths[] = {22, 260};
    TRV_ResultDlgFrame::SetupResultView(m_View, kWidths, 2);
    m_View->setAllColumnsShowFocus(true);
    m_View->setItemsExpandable(false);
    m_View->header()->setSectionsMovable(false);
    m_View->header()->setStretchLastSection(true);
    connect(m_View, &QAbstractItemView::doubleClicked, this, &TRV_HbkHashDlg::ItemClicked);
}

int TRV_HbkHashDlg::UpdateDialog()
{
    const uint32_t count = m_Report->GetSignatureCount();
    m_SaveButton->setEnabled(count > 0);
    char space[64] = {};
    TRV_FormatSize(m_TotalSpace, space, sizeof(space));
    // One suffix serves both nouns: 1 gives "1 File, ... Hash Signature", while 0 and 3 give "0
    // Files" and "3 Files" with "Hash Signatures".
    const char* plural = count == 1 ? "" : "s";
    m_StatusText = QString::asprintf("%ld File%s, %s - %s Hash Signature%s", static_cast<long>(count), plural, space,
                                     TRV_GetSignatureSName(m_SignatureType), plural);
    m_StatusLabel->SetStatusString(3, m_StatusText.toUtf8().constData());
    // The result is not passed on, so a list cut short by an unreadable record still opens with
    // the rows before it.
    UpdateHashList();
    return 1;
}

int TRV_HbkHashDlg::UpdateHashList()
{
    // The value 0xFFFFFFFF has no name to look up, so the column gets a neutral title.
    const QString header = m_SignatureType != 0xFFFFFFFFu ? QString::fromUtf8(TRV_GetSignatureName(m_SignatureType))
                                                           : QString("Signature");
    const uint32_t count = m_Report->GetSignatureCount();
    uint32_t rows = 0;
    int result = 1;
    // Reads each record once before the model is sized, so the model gets only rows that can be
    // read. With 5 records and a failure at index 3, rows stays 3 and the list shows records 0 to
    // 2.
    for (; rows < count; ++rows) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        if (!m_Report->GetSignature(rows, &record) || !record) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get signature - %ld", static_cast<long>(rows));
            result = 0;
            break;
        }
    }
    m_Model->Reset(rows, header);
    if (rows > 0)
        m_View->scrollTo(m_Model->index(0, 0));
    return result;
}

QMenu* TRV_HbkHashDlg::BuildContextMenu()
{
    // The previous menu is kept until here so that GetLastMenu stays valid after the menu closes.
    // A pointer taken from an earlier call is dead from this point on. The first call deletes
    // null, which does nothing.
    delete m_LastMenu;
    m_LastMenu = new QMenu(this);
    QMenu* menu = m_LastMenu;
    m_Verbs->AddTo(menu, {{"Properties", "Signature Properties ...", ":/images/file_16px.png"},
                          "-",
                          {"OpenLocation", "Open File Location in File Manager ...", ":/images/dir_16px.png"},
                          "-"});
    menu->addAction(QIcon(":/images/file_html_16px.png"), "Save HTML Report ...", this,
                    &TRV_HbkHashDlg::ExportSelectedHtmlReport);
    menu->addAction(QIcon(":/images/file_text_16px.png"), "Save Text Report ...", this,
                    &TRV_HbkHashDlg::ExportSelectedTextReport);
    menu->addAction(QIcon(":/images/file_csv_16px.png"), "Save CSV Report ...", this,
                    &TRV_HbkHashDlg::ExportSelectedCsvReport);
    menu->setEnabled(m_Report->GetSignatureCount() > 0);
    return menu;
}

int TRV_HbkHashDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildContextMenu();
    menu->exec(event->globalPos());
    return 1;
}

int TRV_HbkHashDlg::SelectedCurrentRow() const
{
    // Qt keeps a current index even when its row has been deselected, for example by Ctrl+click,
    // so being current is not enough for an action on the row.
    const QModelIndex current = m_View->currentIndex();
    if (!current.isValid() || !m_View->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

void TRV_HbkHashDlg::ItemClicked(const QModelIndex& index)
{
    if (index.isValid())
        SignatureProperties();
}

void TRV_HbkHashDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

void TRV_HbkHashDlg::SignatureProperties()
{
    const int row = SelectedCurrentRow();
    if (row < 0)
        return;
    // The record's index in the report comes from the model's user role and not straight from the
    // view row.
    const uint32_t index = m_Model->index(row, 0).data(Qt::UserRole).toUInt();
    tagTRV_HASH_SIGNATURE* record = nullptr;
    if (!m_Report->GetSignature(index, &record) || !record) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Unable to access signature object");
        return;
    }
    // The UTF-8 path is a temporary that dies at the end of this statement. That works because the
    // dialog reads it while being constructed and keeps no pointer to it.
    TRV_HashSigPropDlg dialog(this, m_SignatureType, record, m_Model->FullName(row).toUtf8().constData());
    dialog.exec();
}

int TRV_HbkHashDlg::CopySelection()
{
    QItemSelectionModel* selection = m_View->selectionModel();
    // Goes through every row and not just the selected ones, because a record may still carry the
    // flag of an earlier export.
    const uint32_t rows = m_Model->GetRowLimit();
    uint32_t selected = 0;
    for (uint32_t i = 0; i < rows; ++i) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        if (!m_Model->GetRecord(static_cast<int>(i), &record)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get signature - %ld", static_cast<long>(i));
            return 0;
        }
        record->Selected = selection->isRowSelected(static_cast<int>(i), QModelIndex()) ? 1 : 0;
        selected += record->Selected ? 1 : 0;
    }
    return selected > 0 ? 1 : 0;
}

int TRV_HbkHashDlg::ExportFormat(uint32_t format, int selectedOnly)
{
    // An unknown format leaves here, before the selection or any flag is touched.
    const auto* form = FindSaveRow(kHashSaveRows, format);
    if (!form)
        return 0;
    // Has to come before clearSelection, since it reads the selection from the view. With nothing
    // selected it gives 0 and no save dialog appears.
    if (selectedOnly && !CopySelection())
        return 0;
    m_View->clearSelection();
    // Written for both kinds of export: a save of everything that follows a save of the selection
    // must set the flag back to 0.
    m_Report->SetExportSelected(selectedOnly ? 1 : 0);
    ExportReport(form->Format, form->Caption, form->Filter(), form->Extension());
    return 1;
}

QString TRV_HbkHashDlg::DefaultReportName(const char* extension)
{
    return TRV_GuiDefaultReportPath("Harbrook Hash Report", extension);
}

int TRV_HbkHashDlg::ExportReport(uint32_t format, const char* caption, const char* filter, const char* extension)
{
    // The reporter lives in this frame and the lambda holds it by reference, so the lambda must
    // not be called after SaveReportAs has returned.
    TRV_HashReporter reporter(m_Config, m_UserConfig);
    return SaveReportAs(&reporter, "Harbrook Hash Report", caption, extension, filter,
                        [&](const char* path) { return reporter.StartExport(m_Report, format, 0, path); });
}
