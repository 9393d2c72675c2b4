/*
 * Builds the fixed parts of a result window in the constructor and leaves the derived window to
 * fill them through the Add and Set methods. From then on a Qt timer drives the work: timerEvent
 * passes its own ticks to UpdateTick, and resizeEvent refits column 1 of the views that
 * SetSplitterViews remembered. Questions about an old or foreign report go through AskReportValid,
 * which shares the m_WarnOnce flag across the window's actions. The static functions at the end
 * settle compression, file name and title for the save templates in the header.
 */
#include "results/TRV_ResultDlgFrame.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolButton>
#include <QTreeView>

#include <strings.h>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_RowSort.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "filetools/TRV_FilePropDlg.h"
#include "icons/TRV_PixmapFactory.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_ReportFormats.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// This string and kIdleStyle also act as a state marker: the SetProgress functions compare them
// with the bar's current style sheet to see which look is on.
constexpr const char* kBusyStyle =
    "QProgressBar { color: #302010; font-weight: bold; border: 1px solid #AE912D; text-align: center;} "
    "QProgressBar::chunk { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0.0 #F2EBBB, "
    "stop: 0.5 #F2DA55, stop: 1.0 #F2EBBB); width: 1px; }";
constexpr const char* kIdleStyle =
    "QProgressBar { color: #101010; font-weight: normal; border: 1px solid #808080; text-align: center;} "
    "QProgressBar::chunk { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0.0 #fafbfe, "
    "stop: 0.5 #d7d8db, stop: 1.0 #f8f9fc); width: 1px; }";
constexpr const char* kViewStyle =
    "QTreeView { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

// Starts in lower case because AskReportValid puts it straight after a text that ends in "the ".
constexpr const char* kOtherText =
    "currently displayed files and directories may be not available.\n"
    "Are you sure you want to perform the selected operation?";

QFrame* MakeLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(4);
    return line;
}

// Column 1 is fixed here as the name column. A null view, a view that is not a QTreeView, or a
// window narrower than the stretch value leaves the header as it is.
void StretchNameColumn(QAbstractItemView* view, int width)
{
    auto* tree = qobject_cast<QTreeView*>(view);
    if (tree && width > 0)
        tree->header()->resizeSection(1, width);
}

}  // namespace

// With detached set, the base gets no parent, yet the flags still test the parent argument, so a
// detached window opened from another one has no minimize button. The frame is copied, but its
// strings are plain pointers and must outlive the window.
TRV_ResultDlgFrame::TRV_ResultDlgFrame(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, TRV_HbkReport* report,
                                       int detached, const tagTRV_RESULT_FRAME& frame)
    : TRV_ReportWindow(detached ? nullptr : parent,
                       parent ? Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                                    Qt::WindowTitleHint
                              : Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                    Qt::WindowTitleHint,
                       config, userConfig, profile, report),
      m_RuleSet(ruleSet),
      m_Frame(frame),
      m_Pixmaps(new TRV_PixmapFactory(config))
{
    setModal(true);
    setSizeGripEnabled(true);
    // Worked out once, so a window left open past midnight keeps the answer it started with.
    // Without a report it is 0, and AskReportValid then lets the action pass because the report is
    // null.
    m_LocalReport = report && report->IsLocal() && report->IsCurrent() ? 1 : 0;
    if (report)
        setWindowTitle(QString::fromUtf8(report->GetCommandName()));

    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(0);
    m_Layout->addSpacing(2);
    m_Layout->addWidget(MakeLine(this));
    m_Layout->addSpacing(1);
    m_ToolBar = new QHBoxLayout();
    m_ToolBar->setSpacing(0);
    m_ToolBar->addSpacing(2);
    // This stretch must stay the last item of the row. The toolbar methods insert at count() - 1,
    // which places new items in front of it and keeps them in call order, packed to the left.
    m_ToolBar->addStretch(1);
    m_Layout->addLayout(m_ToolBar);
    m_Layout->addWidget(MakeLine(this));
    m_Layout->addSpacing(3);

    m_Splitter = new QSplitter(Qt::Vertical, this);
    m_Splitter->setChildrenCollapsible(false);
    m_Splitter->setHandleWidth(3);
    m_Layout->addWidget(m_Splitter, 1);

    m_StatusBar = new QStatusBar(this);
    m_StatusBar->setSizeGripEnabled(false);
    m_StatusIcon = new QLabel(m_StatusBar);
    m_StatusIcon->setFixedSize(18, 18);
    m_StatusIcon->setAlignment(Qt::AlignCenter);
    m_StatusIcon->setPixmap(QPixmap(":/images/ready_16px.png"));
    m_StatusBar->addWidget(m_StatusIcon);
    m_Layout->addWidget(m_StatusBar);

    setMinimumSize(frame.Width, frame.Height);
    resize(frame.Width, frame.Height);
}

TRV_ResultDlgFrame::~TRV_ResultDlgFrame()
{
    // The timer goes first, so no tick is due while the members are being torn down. The pixmap
    // factory is the one member deleted by hand; the widgets belong to their Qt parents.
    StopUpdateTimer();
    delete m_Pixmaps;
}

// The base version only starts the poll, so an override that fills the window must start the timer
// itself.
int TRV_ResultDlgFrame::UpdateDialog()
{
    return StartUpdateTimer();
}

QToolButton* TRV_ResultDlgFrame::AddToolBarButton(const char* text, const char* iconPath, unsigned long minWidth)
{
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(text));
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QIcon(QString::fromUtf8(iconPath)));
    button->setMinimumWidth(static_cast<int>(minWidth));
    m_ToolBar->insertWidget(m_ToolBar->count() - 1, button, 0);
    return button;
}

int TRV_ResultDlgFrame::AddToolBarSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    line->setFixedWidth(6);
    m_ToolBar->insertWidget(m_ToolBar->count() - 1, line, 0);
    return 1;
}

int TRV_ResultDlgFrame::AddToolBarWidget(QWidget* widget, int stretch)
{
    m_ToolBar->insertWidget(m_ToolBar->count() - 1, widget, stretch);
    // The closing stretch gives up its factor, otherwise it would share the free room with the
    // widget. It stays in the row as the last item, so later insertions still land at the right
    // place.
    if (stretch > 0)
        m_ToolBar->setStretch(m_ToolBar->count() - 1, 0);
    return 1;
}

int TRV_ResultDlgFrame::AddToolBarSpacing(int pixels)
{
    m_ToolBar->insertSpacing(m_ToolBar->count() - 1, pixels);
    return 1;
}

int TRV_ResultDlgFrame::SetButtonMenu(QToolButton* button, QMenu* menu)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return 1;
}

// Meant to be called once per window, since children are appended to the splitter.
int TRV_ResultDlgFrame::SetSplitterViews(QWidget* resultView, QWidget* panel, QWidget* categoryView)
{
    for (QWidget* child : {resultView, panel, categoryView}) {
        if (child)
            m_Splitter->addWidget(child);
    }
    // The cast gives null for a null child or for a widget that is not an item view; resizeEvent
    // then has nothing to stretch on that side.
    m_ResultView = qobject_cast<QAbstractItemView*>(resultView);
    m_CategoryView = qobject_cast<QAbstractItemView*>(categoryView);
    // The sizes must match the children actually added, as QSplitter assigns them by position.
    // With no panel the list is 400, 168; a fixed list of three would give the category view 20.
    QList<int> sizes;
    if (resultView)
        sizes << 400;
    if (panel)
        sizes << 20;
    if (categoryView)
        sizes << 168;
    m_Splitter->setSizes(sizes);
    return 1;
}

QLabel* TRV_ResultDlgFrame::AddStatusLabel(int width, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), m_StatusBar);
    label->setIndent(6);
    if (width > 0) {
        // The width is the least the field takes: a longer count widens it
        // rather than being cut.
        label->setMinimumWidth(width);
        label->setFixedHeight(18);
        m_StatusBar->addWidget(label, 0);
    } else {
        label->setFixedHeight(18);
        // Stretch factor 1 lets this label take the width that the fixed-factor labels leave over.
        m_StatusBar->addWidget(label, 1);
    }
    return label;
}

// A report found local and current at construction skips the question altogether. Otherwise
// m_WarnOnce starts at 1 and drops to 0 on Yes to All, which silences later calls in this window.
int TRV_ResultDlgFrame::CheckReportValid()
{
    if (m_LocalReport)
        return 1;
    return AskReportValid(this, GetReportObject(), 1, &m_WarnOnce);
}

int TRV_ResultDlgFrame::ShowPathProperties(const char* path, int isDirectory)
{
    if (!CheckReportValid())
        return 0;
    TRV_FilePropDlg dialog(this, GetConfig(), GetUserConfig(), GetProfile());
    if (!dialog.Init(path, isDirectory))
        return 0;
    dialog.exec();
    return 1;
}

// Returns 1 to go on and 0 to stop. A null report and a cleared *warnOnce both count as consent,
// while a null warnOnce means the question comes up on each call.
int TRV_ResultDlgFrame::AskReportValid(QWidget* parent, TRV_HbkReport* report, int yesToAll, int* warnOnce)
{
    if (!report || (warnOnce && !*warnOnce))
        return 1;
    // Both differences are named when both apply.
    QString text;
    int local = report->IsLocal();
    int current = report->IsCurrent();
    // The two-argument arg() fills both places in one pass, so a host name that happens to contain
    // "%2" is not replaced by the date.
    if (!local && !current)
        text = QString("The report was created on a different host computer (%1) and on a different date (%2) and\nthe ")
                   .arg(QString::fromUtf8(report->GetHostName()), QString::fromUtf8(report->GetDate()));
    else if (!local)
        text = QString("The report was created on a different host computer (%1) and\nthe ")
                   .arg(QString::fromUtf8(report->GetHostName()));
    else if (!current)
        text = QString("The report was created on a different date (%1) and\nthe ")
                   .arg(QString::fromUtf8(report->GetDate()));
    else
        return 1;
    text += kOtherText;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (yesToAll)
        buttons |= QMessageBox::YesToAll;
    QMessageBox::StandardButton answer = TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Warning", text, buttons);
    if (answer == QMessageBox::Yes)
        return 1;
    if (answer == QMessageBox::YesToAll) {
        if (warnOnce)
            *warnOnce = 0;
        return 1;
    }
    // Any answer but the two kinds of Yes counts as a refusal, including a closed box.
    return 0;
}

// The loader is declared before the progress dialog that works on it, so the dialog is destroyed
// first.
int TRV_ResultDlgFrame::LoadUserNames()
{
    TRV_HbkReportLoader loader(GetConfig(), GetUserConfig(), GetProfile(), nullptr);
    loader.SetStatusString("%s", m_Frame.UserNamesText);
    if (!loader.LoadUsers(GetReportObject()))
        return 0;
    TRV_ProgressDlgEx dialog(this, &loader, 1, 1);
    if (!dialog.StartProcess()) {
        loader.StopAll();
        return 0;
    }
    dialog.exec();
    uint32_t status = loader.GetProcessStatus();
    // Status 11 ends quietly with the loader stopped. Status 1 is the only success, and other
    // values are logged with the loader's status code.
    if (status == 11) {
        loader.StopAll();
        return 0;
    }
    if (status == 1)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::LoadUserNames: Cannot load user names (ERR:%lu)", m_Frame.ClassName,
               static_cast<unsigned long>(loader.GetStatusCode()));
    return 0;
}

std::string TRV_ResultDlgFrame::ClipboardTime(uint64_t absTime)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(absTime, &date, &time);
    // Only the time fields are padded to two digits, as in 2024/3/7 09:05:02.
    return TRV_FormatString("%ld/%ld/%ld %.2ld:%.2ld:%.2ld", static_cast<long>(date.Year), static_cast<long>(date.Month),
                            static_cast<long>(date.Day), static_cast<long>(time.Hour),
                            static_cast<long>(time.Minute), static_cast<long>(time.Second));
}

void TRV_ResultDlgFrame::SetProgressBusy(QProgressBar* bar, int value)
{
    if (!bar)
        return;
    // Setting a style sheet makes Qt restyle the widget even when the text is the same, so it is
    // set only on a change. Frequent calls then cost little more than setValue.
    if (bar->styleSheet() != kBusyStyle)
        bar->setStyleSheet(kBusyStyle);
    bar->setValue(value);
}

void TRV_ResultDlgFrame::SetProgressIdle(QProgressBar* bar)
{
    if (!bar)
        return;
    if (bar->styleSheet() != kIdleStyle)
        bar->setStyleSheet(kIdleStyle);
    // The idle look shows a full bar, whatever value the busy phase reached.
    bar->setValue(100);
}

const char* TRV_ResultDlgFrame::BusyStyleSheet()
{
    return kBusyStyle;
}

const char* TRV_ResultDlgFrame::IdleStyleSheet()
{
    return kIdleStyle;
}

const char* TRV_ResultDlgFrame::ViewStyleSheet()
{
    return kViewStyle;
}

// The widths array must hold at least count entries.
void TRV_ResultDlgFrame::SetupResultView(QTreeView* view, const int* widths, int count)
{
    view->setStyleSheet(kViewStyle);
    view->setRootIsDecorated(false);
    // Lets the tree take one row's height for the whole list instead of measuring each row, which
    // holds only while the rows really are equally high.
    view->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(view);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setIconSize(QSize(16, 16));
    view->header()->setSectionsMovable(false);
    for (int column = 0; column < count; ++column)
        view->header()->resizeSection(column, widths[column]);
}

void TRV_ResultDlgFrame::FetchAllOnEnd(QTreeView* view, const QKeyEvent* event)
{
    QAbstractItemModel* model = view->model();
    if (!model || event->key() != Qt::Key_End)
        return;
    // Only top-level rows are fetched. The loop ends when the model reports nothing more, so a
    // model used here must make progress on each fetchMore.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
}

void TRV_ResultDlgFrame::ViewReportInfo()
{
    ShowReportInfo(m_Frame.InfoTitle);
}

int TRV_ResultDlgFrame::StartUpdateTimer()
{
    // A running timer counts as success, so repeated calls never leave a second timer whose id
    // would be lost.
    if (m_TimerId)
        return 1;
    m_TimerId = startTimer(m_Frame.UpdateInterval);
    if (m_TimerId == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::UpdateDialog: Cannot start update timer", m_Frame.ClassName);
        return 0;
    }
    return 1;
}

void TRV_ResultDlgFrame::StopUpdateTimer()
{
    if (m_TimerId) {
        killTimer(m_TimerId);
        // Zero means no timer, which makes a second stop harmless and lets StartUpdateTimer start
        // again.
        m_TimerId = 0;
    }
}

void TRV_ResultDlgFrame::timerEvent(QTimerEvent* event)
{
    // Ticks that arrive while UpdateTick is still running are dropped, not queued; the next period
    // polls again.
    if (event->timerId() != m_TimerId || m_InTick)
        return;
    m_InTick = 1;
    UpdateTick();
    m_InTick = 0;
}

void TRV_ResultDlgFrame::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // With a window 1000 wide and a ResultStretch of 400, column 1 becomes 600. Resizes that come
    // before SetSplitterViews find null views and change nothing.
    if (m_Frame.ResultStretch)
        StretchNameColumn(m_ResultView, width() - m_Frame.ResultStretch);
    if (m_Frame.CategoryStretch)
        StretchNameColumn(m_CategoryView, width() - m_Frame.CategoryStretch);
}

// Formats flagged TRV_RF_WHOLE are never zipped, even when the options ask for it.
int TRV_ResultDlgFrame::IsZipped(uint32_t format, int compress)
{
    return compress && !TRV_ReportFormatHas(format, TRV_RF_WHOLE) ? 1 : 0;
}

std::string TRV_ResultDlgFrame::ReportTarget(const char* path, int zipped)
{
    std::string target = path ? path : "";
    // The size test keeps the pointer from starting before the string. When zipped, "list.txt"
    // becomes "list.txt.zip" while "LIST.ZIP" stays as it is, because case is ignored.
    if (zipped && (target.size() < 4 || strcasecmp(target.c_str() + target.size() - 4, ".zip") != 0))
        target += ".zip";
    return target;
}

// Returns one of the pointers it was given and copies nothing, so the options, the texts and own
// must stay alive while the result is used.
const char* TRV_ResultDlgFrame::ReportTitle(const tagTRV_HBK_REPORT_OPTIONS& options, const TRV_ResultSaveTexts& texts,
                                            const char* own)
{
    if (options.Title[0])
        return options.Title;
    return texts.DefaultTitle ? texts.DefaultTitle : own;
}
