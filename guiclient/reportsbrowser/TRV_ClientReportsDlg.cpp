// The reports browser's window: layout, list filling, filters, opening and
// importing reports, and the detached viewer.
#include "reportsbrowser/TRV_ClientReportsDlg.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ListDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "controls/TRV_DialogRows.h"
#include "process/TRV_DetachedProcess.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_ReportKinds.h"
#include "reportsbrowser/TRV_ClientLoaderRun.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportsbrowser/TRV_ClientReportOpener.h"
#include "reportsbrowser/TRV_ClientReportsView.h"
#include "reportstore/TRV_HbkNames.h"
#include "size/TRV_HbkTopFiles.h"
#include "text/TRV_String.h"

namespace {

// The report types the browser lists and counts: those whose row gives
// them a place in it.
int IsListedType(uint32_t type)
{
    // A type with no kind row is treated as unlisted, so FillReportList leaves its reports out of
    // both counters.
    const TRV_ReportKind* kind = TRV_FindReportKind(type);
    return kind && kind->BrowserPlace ? 1 : 0;
}

// One row serves two places: Text, Icon and Mode fill the mode box, while ChooserTitle and
// ChooserIcon dress the dialog that SelectFilter opens for the same mode.
struct ModeEntry {
    const char* Text;
    const char* Icon;
    uint32_t Mode;
    const char* ChooserTitle;
    const char* ChooserIcon;
};

// The first row is the mode in force when the window opens, because a combo box selects the first
// item added to it. Mode travels as item data, so reordering rows changes the display and that
// starting mode but not the meaning of an entry.
const ModeEntry kModeEntries[] = {
    {"Filter Command", ":/images/find_text_16px.png", TRV_REPORT_FILTER_COMMAND, "Select Command Name",
     ":/images/profile_16px.png"},
    {"Filter Label", ":/images/file_attr_16px.png", TRV_REPORT_FILTER_LABEL, "Select Report Label",
     ":/images/filter_16px.png"},
    {"Filter Date", ":/images/date_16px.png", TRV_REPORT_FILTER_DATE, "Select Report Date", ":/images/date_16px.png"},
    {"Filter Host", ":/images/system_16px.png", TRV_REPORT_FILTER_HOST, "Select Host Name",
     ":/images/system_16px.png"},
    {"Filter Dirs", ":/images/folder_16px.png", TRV_REPORT_FILTER_INPUTS, "Select Input Dirs",
     ":/images/folder_16px.png"},
};

struct Column {
    const char* Header;
    int Width;
};

// The order here is a contract with FillReportList, which writes its cells by number: 1 is the
// date, 6 the data string, 7 the label. Column 0 has no header because it holds the icon. A column
// inserted in the middle shifts those numbers and the constants below.
const Column kColumns[] = {
    {"", 22}, {"Date", 84}, {"Time", 60}, {"Command", 140}, {"Host", 86}, {"Inputs", 80}, {"Data", 200}, {"Label", 80},
};
// These indexes are used both on the tree and on kColumns, so they must follow the table's order.
constexpr int kCommandColumn = 3;
constexpr int kHostColumn = 4;
constexpr int kInputsColumn = 5;
constexpr int kLabelColumn = 7;

// One entry of a menu: text, icon, slot (a dash when the text is null).
struct MenuEntry {
    const char* Text;
    const char* Icon;
    // The tables take these member addresses outside the class, so each slot named in them has to
    // be public.
    void (TRV_ClientReportsDlg::*Slot)();
};

// BuildChartMenu uses this table for the Analyze button and for the context menu, so an entry
// added here appears in both.
const MenuEntry kChartEntries[] = {
    {"File Extension ...", ":/images/filter_all_16px.png", &TRV_ClientReportsDlg::ViewChartExtensions},
    {"File Attributes ...", ":/images/file_attr_16px.png", &TRV_ClientReportsDlg::ViewChartAttributes},
    {"File Size ...", ":/images/size_16px.png", &TRV_ClientReportsDlg::ViewChartFileSize},
    {nullptr, nullptr, nullptr},
    {"Creation Year ...", ":/images/year_16px.png", &TRV_ClientReportsDlg::ViewChartCreationYear},
    {"Modification Year ...", ":/images/year_16px.png", &TRV_ClientReportsDlg::ViewChartModificationYear},
    {"Last Access Year ...", ":/images/year_16px.png", &TRV_ClientReportsDlg::ViewChartLastAccessYear},
    {nullptr, nullptr, nullptr},
    {"Creation Week Day ...", ":/images/date_16px.png", &TRV_ClientReportsDlg::ViewChartCreationWDay},
    {"Modification Week Day ...", ":/images/date_16px.png", &TRV_ClientReportsDlg::ViewChartModificationWDay},
    {"Last Access Week Day ...", ":/images/date_16px.png", &TRV_ClientReportsDlg::ViewChartLastAccessWDay},
    {nullptr, nullptr, nullptr},
    {"Creation Hour ...", ":/images/time_16px.png", &TRV_ClientReportsDlg::ViewChartCreationHour},
    {"Modification Hour ...", ":/images/time_16px.png", &TRV_ClientReportsDlg::ViewChartModificationHour},
    {"Last Access Hour ...", ":/images/time_16px.png", &TRV_ClientReportsDlg::ViewChartLastAccessHour},
    {nullptr, nullptr, nullptr},
    {"File Category ...", ":/images/plugin_16px.png", &TRV_ClientReportsDlg::ViewChartFileTypes},
    {"User Name ...", ":/images/user_16px.png", &TRV_ClientReportsDlg::ViewChartFileUser},
};

// The Save button shows both report families in one menu, so the captions spell out the family.
// The context menu offers the same slots through the two shorter tables below; a new format has to
// be added to both places to show up in both.
const MenuEntry kSaveEntries[] = {
    {"Consolidated Summary To HTML Report ...", ":/images/file_html_16px.png", &TRV_ClientReportsDlg::SaveConsReportHtml},
    {"Consolidated Summary To Excel Report ...", ":/images/file_excel_16px.png",
     &TRV_ClientReportsDlg::SaveConsReportExcel},
    {"Consolidated Summary To PDF Report ...", ":/images/file_pdf_16px.png", &TRV_ClientReportsDlg::SaveConsReportPdf},
    {nullptr, nullptr, nullptr},
    {"Analysis Summary To HTML Report ...", ":/images/file_html_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportHtml},
    {"Analysis Summary To Excel Report ...", ":/images/file_excel_16px.png",
     &TRV_ClientReportsDlg::SaveSummaryReportExcel},
    {"Analysis Summary To PDF Report ...", ":/images/file_pdf_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportPdf},
    {"Analysis Summary To Text Report ...", ":/images/file_text_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportText},
    {"Analysis Summary To CSV Report ...", ":/images/file_csv_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportCsv},
    {"Analysis Summary To XML Report ...", ":/images/file_xml_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportXml},
};

// The submenu title already says "Save Consolidated Summary To", so these captions name just the
// format.
const MenuEntry kConsSubEntries[] = {
    {"HTML Report ...", ":/images/file_html_16px.png", &TRV_ClientReportsDlg::SaveConsReportHtml},
    {"Excel Report ...", ":/images/file_excel_16px.png", &TRV_ClientReportsDlg::SaveConsReportExcel},
    {"PDF Report ...", ":/images/file_pdf_16px.png", &TRV_ClientReportsDlg::SaveConsReportPdf},
};

const MenuEntry kSummarySubEntries[] = {
    {"HTML Format ...", ":/images/file_html_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportHtml},
    {"Excel Format ...", ":/images/file_excel_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportExcel},
    {"PDF Format ...", ":/images/file_pdf_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportPdf},
    {"Text Report ...", ":/images/file_text_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportText},
    {"CSV Report ...", ":/images/file_csv_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportCsv},
    {"XML Report ...", ":/images/file_xml_16px.png", &TRV_ClientReportsDlg::SaveSummaryReportXml},
};

// Only the Delete button uses this table. The context menu adds its own archive and delete
// entries, tied to ArchiveAllReports and DeleteAllReports.
const MenuEntry kDeleteEntries[] = {
    {"Archive Old Reports ...", ":/images/date_16px.png", &TRV_ClientReportsDlg::ArchiveOldReports},
    {"Archive All Reports ...", ":/images/dir_16px.png", &TRV_ClientReportsDlg::ArchiveAllReports},
    {nullptr, nullptr, nullptr},
    {"Delete Old Reports", ":/images/clear_16px.png", &TRV_ClientReportsDlg::DeleteOldReports},
    {"Delete All Reports", ":/images/close_16px.png", &TRV_ClientReportsDlg::DeleteAllReports},
};

struct FormatEntry {
    const char* Text;
    const char* Icon;
    // This code is stored as the action's data and is how the export handler can tell the entries
    // apart. The -1 in the dash row is never read, because BuildFormatMenu skips a row with null
    // text first.
    int Format;
};

const FormatEntry kFormatEntries[] = {
    {"Harbrook Format ...", ":/images/harbrook_16px.png", 3},
    {nullptr, nullptr, -1},
    {"HTML Format ...", ":/images/file_html_16px.png", 0},
    {"PDF Format ...", ":/images/file_pdf_16px.png", 6},
    {"Excel Format ...", ":/images/file_excel_16px.png", 16},
    {"Text Format ...", ":/images/file_text_16px.png", 1},
    {"CSV Format ...", ":/images/file_csv_16px.png", 2},
    {"XML Format ...", ":/images/file_xml_16px.png", 5},
};

// The quick file filters of "View Disk Space Per Host" (-1: a dash).
const int kHostFilters[] = {0, -1, 4, 5, 3, 1, 2, -1, 15, 6, 7, 8, -1, 16, 9, 10, 11,
                            -1, 17, 12, 13, 14, -1, 19, 20, 21, -1, 18};

// N is deduced from the array, so a table can grow or shrink without a separate count to keep in
// step. Passing a pointer instead of the array itself would not compile.
template <size_t N>
void AddEntries(QMenu* menu, TRV_ClientReportsDlg* dialog, const MenuEntry (&entries)[N])
{
    for (const MenuEntry& entry : entries) {
        if (!entry.Text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QIcon(entry.Icon), entry.Text);
        // The dialog is the receiver, so Qt drops the connection when either the action or the
        // dialog is destroyed. That lets short-lived context menus use the same helper as the
        // permanent button menus.
        QObject::connect(action, &QAction::triggered, dialog, entry.Slot);
    }
}

// A null or empty icon name gives an empty QIcon, so the row or combo entry is still added, just
// without a picture.
QIcon ReportIcon(uint32_t type)
{
    const char* icon = TRV_HbkGetReportIcon(type);
    return icon && *icon ? QIcon(icon) : QIcon();
}

}  // namespace

// The constructor builds the widgets but loads nothing: the list stays empty until FillDialog has
// fetched the index. The config, rule set and server pointers are kept as passed and must outlive
// the dialog; the report index is the one object here that it owns through a unique_ptr.
TRV_ClientReportsDlg::TRV_ClientReportsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_HbkConfigUser* clientUserConfig, TRV_ConfigObj* params,
                                           const char* configName, TRV_SearchRuleSet* ruleSet,
                                           TRV_HarbrookInterface* server, const char* serverName)
    : QDialog(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_ClientUserConfig(clientUserConfig),
      m_Params(params),
      m_RuleSet(ruleSet),
      m_Server(server),
      m_Index(std::make_unique<TRV_HbkReportIndex>(config, userConfig))
{
    // A null or empty name leaves m_ConfigName untouched. BuildDetachedArguments later passes this
    // buffer on as the -conf_name value.
    if (configName && *configName)
        TRV_StrnCpy(m_ConfigName, configName, sizeof(m_ConfigName));
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString("Harbrook Server Reports @ %1").arg(QString::fromUtf8(serverName ? serverName : "")));
    auto* layout = new QVBoxLayout(this);
    auto* filterBar = new QHBoxLayout;
    // This runs before m_View is created. It works because BuildFilterBar connects the combo
    // signals only after filling the boxes; a signal during filling would reach FillReportList,
    // which uses the view and the count labels.
    BuildFilterBar(filterBar);
    layout->addLayout(filterBar);
    layout->addWidget(TRV_GuiNewLine(this, 12));

    m_View = new TRV_ClientReportsView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    // Several rows can be selected at once, which GatherSelected and GatherRows rely on when they
    // walk the list for selected items.
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList headers;
    for (const Column& column : kColumns)
        headers << column.Header;
    m_View->setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_View->setColumnWidth(i, kColumns[i].Width);
    // The inputs (paths) take the width the window gives the list.
    TRV_GuiStretchPathColumns(m_View, {kInputsColumn});
    // The handler ignores the item and column it receives and opens whatever SelectedCurrent
    // returns, so a double click and the menu's "Open Report ..." share one path.
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ClientReportsDlg::ItemClicked);
    layout->addWidget(m_View);
    layout->addWidget(TRV_GuiNewLine(this, 12));

    auto* buttonBar = new QHBoxLayout;
    BuildButtonBar(buttonBar);
    layout->addLayout(buttonBar);
    resize(840, 432);
    // The minimum equals the starting size, so the window can be enlarged but not made smaller
    // than it opens.
    setMinimumSize(840, 432);
    // The button is found by its caption, so this must come after BuildButtonBar. If the caption
    // there changes, the lookup returns null and the focus is simply not set.
    if (TRV_ToolButton* close = GetButton("Close"))
        close->setFocus();
}

// Defined here, where TRV_HbkReportIndex is a complete type, as the unique_ptr needs in order to
// delete it. The widgets are children of the dialog and are deleted by Qt.
TRV_ClientReportsDlg::~TRV_ClientReportsDlg() = default;

void TRV_ClientReportsDlg::BuildFilterBar(QLayout* layout)
{
    m_TypeBox = new QComboBox(this);
    // The data value -1 stands for no type restriction. FillReportList reads it as a signed int
    // and compares types only when it is zero or more.
    m_TypeBox->addItem(QIcon(":/images/filter_all_16px.png"), "Show All Reports", -1);
    // The lookup result is used without a null test, so each type returned by
    // TRV_ReportBrowserTypes must have a row in the kind table.
    for (uint32_t type : TRV_ReportBrowserTypes())
        m_TypeBox->addItem(ReportIcon(type), TRV_FindReportKind(type)->Title, static_cast<int>(type));
    TRV_FixComboSize(m_TypeBox, 154, 24);
    m_ModeBox = new QComboBox(this);
    for (const ModeEntry& entry : kModeEntries)
        m_ModeBox->addItem(QIcon(entry.Icon), entry.Text, entry.Mode);
    TRV_FixComboSize(m_ModeBox, 146, 24);
    m_OperatorBox = new QComboBox(this);
    const char* operators[] = {"Contains", "Begins", "Ends", "Equals"};
    // The position in the array is itself the match mode handed to FilterReports: Contains is 0,
    // Begins 1, Ends 2 and Equals 3. Reordering the captions would therefore change what each one
    // does.
    for (uint32_t i = 0; i < 4; ++i)
        m_OperatorBox->addItem(operators[i], i);
    TRV_FixComboSize(m_OperatorBox, 80, 24);
    m_FilterText = new QLineEdit(this);
    m_FilterText->setFixedHeight(24);
    // The limit counts characters, not UTF-8 bytes, and Qt applies it to text set by code as well
    // as to typed text.
    m_FilterText->setMaxLength(130);
    TRV_ToolButton* select = TRV_GuiNewSmallButton(this, ":/images/select_16px.png", "Select Report Filter", 1);
    TRV_ToolButton* reset = TRV_GuiNewSmallButton(this, ":/images/clear_16px.png", "Reset Report Filter", 1);
    for (TRV_ToolButton* button : {select, reset}) {
        button->setMinimumWidth(24);
        button->setFixedSize(24, 24);
        button->setStyleSheet(TRV_GUI_TOOL_BUTTON_STYLE);
    }
    layout->addWidget(m_TypeBox);
    layout->addWidget(m_ModeBox);
    layout->addWidget(m_OperatorBox);
    layout->addWidget(m_FilterText);
    layout->addWidget(select);
    layout->addWidget(reset);
    // The connections come after all addItem calls, because adding the first item to an empty
    // combo box already changes its current index and would start a list fill.
    connect(m_TypeBox, &QComboBox::currentIndexChanged, this, &TRV_ClientReportsDlg::CommandTypeChanged);
    connect(m_ModeBox, &QComboBox::currentIndexChanged, this, &TRV_ClientReportsDlg::FilterModeChanged);
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_ClientReportsDlg::FilterOperatorChanged);
    // Typing alone does not refill the list; the text takes effect on Enter, or when another
    // control triggers a fill.
    connect(m_FilterText, &QLineEdit::returnPressed, this, &TRV_ClientReportsDlg::FilterReports);
    connect(select, &QToolButton::clicked, this, &TRV_ClientReportsDlg::SelectFilter);
    connect(reset, &QToolButton::clicked, this, &TRV_ClientReportsDlg::ResetFilter);
}

// Each call creates a new menu, because the Analyze button needs one that lasts as long as the
// dialog and the context menu needs one that goes away with it. The parent passed in decides that
// lifetime.
QMenu* TRV_ClientReportsDlg::BuildChartMenu(QWidget* parent)
{
    auto* menu = new QMenu("View Disk Space Usage By", parent);
    menu->setIcon(QIcon(":/images/disk_space_16px.png"));
    AddEntries(menu, this, kChartEntries);
    return menu;
}

QMenu* TRV_ClientReportsDlg::BuildTopFilesMenu(QWidget* parent)
{
    auto* menu = new QMenu("View Top Files By Size", parent);
    menu->setIcon(QIcon(":/images/top_files_16px.png"));
    TRV_HbkInitTopFilesMenu(menu);
    // One connection serves all entries, and the handler gets the chosen action. It is made on
    // this submenu because QMenu::triggered also fires on a parent menu for actions in its
    // submenus, so connecting there would deliver unrelated entries too.
    connect(menu, &QMenu::triggered, this, &TRV_ClientReportsDlg::TopFilesMenuTriggered);
    return menu;
}

QMenu* TRV_ClientReportsDlg::BuildFormatMenu(QWidget* parent, const char* title)
{
    auto* menu = new QMenu(title, parent);
    menu->setIcon(QIcon(":/images/floppy_disk_16px.png"));
    for (const FormatEntry& entry : kFormatEntries) {
        if (!entry.Text) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(QIcon(entry.Icon), entry.Text)->setData(static_cast<uint32_t>(entry.Format));
    }
    // qOverload picks the ExportReports version that takes the action, whose data holds the format
    // code set above.
    connect(menu, &QMenu::triggered, this, qOverload<QAction*>(&TRV_ClientReportsDlg::ExportReports));
    return menu;
}

// Builds the entries from filter codes alone: icon and caption are looked up for each code, so
// adding a filter means adding its number to kHostFilters.
QMenu* TRV_ClientReportsDlg::BuildHostMenu(QWidget* parent)
{
    auto* menu = new QMenu("View Disk Space Per Host", parent);
    menu->setIcon(QIcon(":/images/system_16px.png"));
    for (int filter : kHostFilters) {
        if (filter < 0) {
            menu->addSeparator();
            continue;
        }
        const uint32_t code = static_cast<uint32_t>(filter);
        const char* icon = TRV_GetFilterIconName(code);
        QAction* action = menu->addAction(icon && *icon ? QIcon(icon) : QIcon(),
                                          QString("Analyze %1 ...").arg(TRV_GetFilterDescription(code)));
        // The handler receives the filter code through the action, so the caption can change
        // without affecting which filter runs.
        action->setData(code);
    }
    connect(menu, &QMenu::triggered, this, &TRV_ClientReportsDlg::ViewSpaceByHostMenuTriggered);
    return menu;
}

// The order of the add calls is the order of the buttons from left to right, with the two count
// labels between Delete and Refresh.
void TRV_ClientReportsDlg::BuildButtonBar(QLayout* layout)
{
    // Each button is also recorded in m_Buttons, which is the list GetButton searches; a button
    // created without this helper would not be found by caption. A null icon gives a button with
    // text only.
    auto add = [&](const char* caption, const char* icon, unsigned long width) {
        auto* button = new TRV_ToolButton(this, caption, width);
        if (icon)
            button->SetSmallIcon(icon);
        m_Buttons.push_back(button);
        layout->addWidget(button);
        return button;
    };
    auto withMenu = [](TRV_ToolButton* button, QMenu* menu) {
        button->setMenu(menu);
        // With InstantPopup a plain click opens the menu at once, so these buttons have no clicked
        // handler of their own.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setStyleSheet(TRV_IsGuiThemed() ? "QToolButton::menu-indicator { image: none; }"
                                                : TRV_GUI_MENU_BUTTON_STYLE);
    };
    connect(add("Search", ":/images/search_files_16px.png", 68), &QToolButton::clicked, this,
            &TRV_ClientReportsDlg::SearchFiles);

    m_AnalyzeMenu = new QMenu("Analyze", this);
    QAction* hosts = m_AnalyzeMenu->addAction(QIcon(":/images/system_16px.png"), "Disk Space Usage Per Host ...");
    connect(hosts, &QAction::triggered, this, &TRV_ClientReportsDlg::AnalyzeHosts);
    QAction* users = m_AnalyzeMenu->addAction(QIcon(":/images/user_16px.png"), "Disk Space Usage Per User ...");
    connect(users, &QAction::triggered, this, &TRV_ClientReportsDlg::AnalyzeUsers);
    connect(m_AnalyzeMenu->addAction(QIcon(":/images/sync_16px.png"), "Compare Analysis Reports ..."),
            &QAction::triggered, this, &TRV_ClientReportsDlg::CompareReports);
    m_AnalyzeMenu->addSeparator();
    // Submenus are children of m_AnalyzeMenu and so live and die with it.
    m_AnalyzeMenu->addMenu(BuildChartMenu(m_AnalyzeMenu));
    m_AnalyzeMenu->addMenu(BuildTopFilesMenu(m_AnalyzeMenu));
    withMenu(add("Analyze", ":/images/chart_16px.png", 74), m_AnalyzeMenu);

    m_SaveMenu = new QMenu("Save", this);
    AddEntries(m_SaveMenu, this, kSaveEntries);
    withMenu(add("Save", ":/images/select_16px.png", 60), m_SaveMenu);

    connect(add("Import", ":/images/link_16px.png", 66), &QToolButton::clicked, this,
            &TRV_ClientReportsDlg::ImportReports);

    m_ExportMenu = BuildFormatMenu(this, "Export");
    withMenu(add("Export", ":/images/floppy_disk_16px.png", 66), m_ExportMenu);

    m_DeleteMenu = new QMenu("Delete", this);
    AddEntries(m_DeleteMenu, this, kDeleteEntries);
    TRV_ToolButton* remove = add("Delete", nullptr, 60);
    withMenu(remove, m_DeleteMenu);
    // The delete menu is still built when deletion is turned off; disabling the button is what
    // keeps it from opening.
    remove->setEnabled(!NoDelete());

    m_ReportsLabel = new QLabel("Reports: 0", this);
    m_DisplayedLabel = new QLabel("Displayed: 0", this);
    for (QLabel* label : {m_ReportsLabel, m_DisplayedLabel}) {
        label->setFixedHeight(22);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The labels expand sideways while the buttons have set widths, so they take up the spare
        // room when the window is widened.
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(label);
    }
    connect(add("Refresh", nullptr, 60), &QToolButton::clicked, this, &TRV_ClientReportsDlg::RefreshView);
    connect(add("Close", nullptr, 60), &QToolButton::clicked, this, &QDialog::reject);
}

// Compares the whole caption, case included, and returns null when nothing matches, so callers
// have to test the result.
TRV_ToolButton* TRV_ClientReportsDlg::GetButton(const char* caption) const
{
    for (TRV_ToolButton* button : m_Buttons) {
        if (button->text() == QString::fromUtf8(caption))
            return button;
    }
    return nullptr;
}

// The mere presence of the field counts, whatever its value. Without parameters the answer is 0
// and deletion stays enabled. Callers use it to grey out both archiving and deleting.
int TRV_ClientReportsDlg::NoDelete() const
{
    return m_Params && m_Params->IsFieldExists("no_delete_reports") ? 1 : 0;
}

// ---- filling

int TRV_ClientReportsDlg::FillDialog(const char* filterText)
{
    // The text is set before the fill so that the first list is already filtered. Setting it by
    // code does not emit returnPressed, so the list is filled once, below.
    if (filterText && *filterText)
        m_FilterText->setText(QString::fromUtf8(filterText));
    // The server writes into the index object that this dialog owns. With no server, or on
    // failure, the method returns 0 and the list is not filled.
    if (!m_Server || !m_Server->GetReportIndex(m_Index.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::FillDialog: cannot get report index");
        return 0;
    }
    FillReportList();
    return 1;
}

// Rebuilds the list from the index already held, without asking the server again. Each filter
// control ends up here, and the current state of the boxes and the text field is read afresh on
// each call.
int TRV_ClientReportsDlg::FillReportList()
{
    const uint32_t matchMode = m_OperatorBox->currentData().toUInt();
    const uint32_t fieldMode = m_ModeBox->currentData().toUInt();
    const int type = m_TypeBox->currentData().toInt();
    // Clearing deletes the row items, so item pointers taken earlier are no longer valid and the
    // selection is lost. It happens before filtering, so a failed filter leaves an empty list.
    m_View->clear();
    // Kept in a named variable because constData points into it and must stay valid during the
    // FilterReports call.
    const QByteArray text = m_FilterText->text().toUtf8();
    TRV_List<TRV_HbkReportInfo*> matching;
    // The first argument is 0 for an empty text and 1 otherwise, telling the index whether there
    // is a text to match.
    if (!m_Index->FilterReports(text.isEmpty() ? 0 : 1, fieldMode, matchMode, text.constData(), &matching))
        return 0;
    // The first counter holds listed reports that pass the text filter, the second those that also
    // pass the type box. If 10 reports match the text, 2 of them have an unlisted type and 3 have
    // the chosen type, the labels read "Reports: 8" and "Displayed: 3".
    unsigned long counted = 0;
    unsigned long displayed = 0;
    QList<QTreeWidgetItem*> rows;
    for (auto* node = matching.GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        if (!IsListedType(info->GetReportType()))
            continue;
        ++counted;
        // The sign is tested before the cast; otherwise -1 would become a huge unsigned number
        // that equals no ordinary type, and "Show All Reports" would show none.
        if (type >= 0 && static_cast<uint32_t>(type) != info->GetReportType())
            continue;
        ++displayed;
        auto* item = new QTreeWidgetItem;
        item->setIcon(0, ReportIcon(info->GetReportType()));
        // The row carries the report id, not the info pointer, so later actions look the report up
        // in m_Index again.
        item->setData(0, Qt::UserRole, info->GetReportId());
        item->setText(1, QString::fromLatin1(info->GetDate()));
        item->setText(2, QString::fromLatin1(info->GetTime()));
        item->setText(3, QString::fromUtf8(info->GetCommandName()));
        item->setText(4, QString::fromUtf8(info->GetHostName()));
        item->setText(5, QString::fromUtf8(info->GetInputDescription()));
        char data[260] = "";
        info->BuildDataString(data, sizeof(data));
        item->setText(6, QString::fromUtf8(data));
        item->setText(7, QString::fromUtf8(info->GetLabel()));
        // These columns can hold text wider than their cell, and the tooltip gives the full value.
        for (int column : {kCommandColumn, kHostColumn, kInputsColumn, kLabelColumn})
            item->setToolTip(column, item->text(column));
        rows.append(item);
    }
    // Rows are collected first and added in one call, which spares the view an update per row.
    // From here on the tree owns the items.
    m_View->addTopLevelItems(rows);
    // The last two arguments are the column's table width and its double, for example 140 and 280
    // for Command, or 86 and 172 for Host. The inputs column is left out because it already takes
    // the spare width.
    for (int column : {kCommandColumn, kHostColumn, kLabelColumn})
        TRV_GuiFitColumn(m_View, column, kColumns[column].Width, 2 * kColumns[column].Width);
    m_ReportsLabel->setText(QString("Reports: %1").arg(counted));
    m_DisplayedLabel->setText(QString("Displayed: %1").arg(displayed));
    return 1;
}

// Unlike the mode and operator handlers, this keeps the filter text, so the type narrows the
// current text filter further.
void TRV_ClientReportsDlg::CommandTypeChanged(int)
{
    FillReportList();
}

void TRV_ClientReportsDlg::FilterModeChanged(int)
{
    // A value entered for one field, such as a host name, rarely makes sense for another, such as
    // a date. Clearing does not emit returnPressed, so the list has to be refilled explicitly.
    m_FilterText->clear();
    FillReportList();
}

void TRV_ClientReportsDlg::FilterOperatorChanged(int)
{
    m_FilterText->clear();
    FillReportList();
}

void TRV_ClientReportsDlg::FilterReports()
{
    FillReportList();
}

// Only the text is reset; the type, mode and operator boxes keep their choices, so the list may
// still be limited to one type.
void TRV_ClientReportsDlg::ResetFilter()
{
    m_FilterText->clear();
    FillReportList();
}

void TRV_ClientReportsDlg::RefreshView()
{
    // When the index cannot be fetched, the method returns before FillReportList and the rows
    // already shown stay in place. ImportReports also comes here after a successful run.
    if (!m_Server || !m_Server->GetReportIndex(m_Index.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::RefreshView: cannot get report index");
        return;
    }
    FillReportList();
}

void TRV_ClientReportsDlg::SelectFilter()
{
    const uint32_t mode = m_ModeBox->currentData().toUInt();
    // Fallback title and icon, used when the current mode has no row in kModeEntries.
    const char* title = "Select Filter Value";
    const char* icon = ":/images/profile_16px.png";
    for (const ModeEntry& entry : kModeEntries) {
        if (entry.Mode == mode) {
            title = entry.ChooserTitle;
            icon = entry.ChooserIcon;
        }
    }
    TRV_ConfigObj values("FilterValues", nullptr);
    // The index supplies the values to choose from for the current field, so the user picks from
    // existing ones instead of typing.
    m_Index->FillFilterValues(mode, &values, 0);
    TRV_ListDlg chooser(this, title, icon);
    chooser.UpdateDialog(&values);
    // Cancelling, or accepting without a value to read, leaves both the filter text and the list
    // as they were.
    if (chooser.exec() != QDialog::Accepted)
        return;
    char value[260] = "";
    if (!chooser.GetData(value, sizeof(value)))
        return;
    // The chosen value is then applied with whatever operator is set in the box; picking from the
    // list does not switch it to Equals.
    m_FilterText->setText(QString::fromUtf8(value));
    FillReportList();
}

// ---- opening

void TRV_ClientReportsDlg::ItemClicked(QTreeWidgetItem*, int)
{
    OpenReport();
}

// The opener is local to the call, so its record of whether the loader was used is copied to
// m_LastLoadWithLoader before it goes away. The copy is made for a failed load too.
int TRV_ClientReportsDlg::LoadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report)
{
    TRV_ClientReportOpener opener(this, m_Config, m_UserConfig, m_Params, m_Server);
    const int loaded = opener.LoadReport(info, report);
    m_LastLoadWithLoader = opener.GetLastLoadWithLoader();
    return loaded;
}

void TRV_ClientReportsDlg::OpenReport()
{
    QTreeWidgetItem* item = m_View->SelectedCurrent();
    if (!item) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a report to open");
        return;
    }
    const uint32_t id = TRV_ClientReportsView::RowId(item);
    TRV_HbkReportInfo* info = nullptr;
    // The index may no longer know the id stored in the row, so the lookup is checked before info
    // is used.
    if (!m_Index->GetReportInfo(id, &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::OpenReport: Cannot access report info - %lu",
                   static_cast<unsigned long>(id));
        return;
    }
    TRV_ClientReportOpener opener(this, m_Config, m_UserConfig, m_Params, m_Server);
    // The compression preview window classifies by the server user's own
    // custom rules; the others by the client's.
    TRV_SearchRuleSet* rules = info->GetReportType() == TRV_REPORT_TYPE_COMPRESSION_PREVIEW && m_UserConfig ? m_UserConfig->GetCustomRules() : m_RuleSet;
    opener.OpenReport(info, rules);
    // Read after OpenReport, since it describes the load which that call has just made.
    m_LastLoadWithLoader = opener.GetLastLoadWithLoader();
}

// Builds flag and value pairs for a second instance of the program. For report 42 on screen 1 the
// list starts with -vdr 42 and ends with -screen 1; for screen -1 the last pair is left out.
// Without a client config the host and user are empty and the port is 0, so each flag still has a
// value after it.
std::vector<std::string> TRV_ClientReportsDlg::BuildDetachedArguments(uint32_t reportId, int screen) const
{
    std::vector<std::string> arguments = {
        "-vdr", std::to_string(reportId), "-conf_name", m_ConfigName,
        "-host", m_ClientUserConfig ? m_ClientUserConfig->GetConnectHost() : "",
        "-port", std::to_string(m_ClientUserConfig ? m_ClientUserConfig->GetConnectPort() : 0),
        "-user", m_ClientUserConfig ? m_ClientUserConfig->GetConnectUser() : "",
    };
    if (screen != -1) {
        arguments.push_back("-screen");
        arguments.push_back(std::to_string(screen));
    }
    return arguments;
}

// Starts this same executable as a separate process to show the report, so the viewer does not
// depend on this modal window. Returns 1 once the process has been started and 0 if nothing is
// selected or a step fails.
int TRV_ClientReportsDlg::OpenReportDetached(int screen)
{
    QTreeWidgetItem* item = m_View->SelectedCurrent();
    if (!item) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select a report to open.");
        return 0;
    }
    char program[4096] = "";
    if (!TRV_GetExeFileName(program, sizeof(program))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::OpenReportDetached: cannot get the module file name (ERR:%lu)",
                   static_cast<unsigned long>(TRV_ERR_NOT_FOUND));
        return 0;
    }
    std::vector<std::string> argv = BuildDetachedArguments(TRV_ClientReportsView::RowId(item), screen);
    // By convention the first argument is the program itself, so its path goes in front of the
    // options.
    argv.insert(argv.begin(), program);
    uint32_t error = 0;
    // The password is looked up for the same host and port that go into the arguments, but it is
    // handed over separately and does not appear in argv. A missing config or a null result
    // becomes an empty string.
    const char* password = m_ClientUserConfig ? m_ClientUserConfig->GetConnectPasswordFor(
                                                    m_ClientUserConfig->GetConnectHost(), m_ClientUserConfig->GetConnectPort())
                                              : "";
    if (!TRV_StartDetachedProcess(argv, password ? password : "", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_ClientReportsDlg::OpenReportDetached: cannot execute monitor command (ERR:%lu)",
                   static_cast<unsigned long>(error));
        return 0;
    }
    return 1;
}

// The form without arguments serves the single "Open Detached ..." entry; -1 means that no screen
// is passed on.
void TRV_ClientReportsDlg::OpenReportDetached()
{
    OpenReportDetached(-1);
}

// The action's data is the zero-based screen number set by ShowContextMenu, so "Monitor 2" arrives
// here as 1.
void TRV_ClientReportsDlg::OpenReportDetached(QAction* action)
{
    OpenReportDetached(action ? action->data().toInt() : -1);
}

// ---- importing

void TRV_ClientReportsDlg::ImportReports()
{
    const QStringList chosen = TRV_GuiPrompt::Current()->GetOpenFileNames(this, "Import Reports",
                                                                          TRV_GuiDefaultDirectory(),
                                                                          "Report Files (*.qrp)");
    // An empty result means that the file dialog was cancelled or nothing was chosen, so no loader
    // is started.
    if (chosen.isEmpty())
        return;
    // The path is passed as the string that goes with each entry; the numeric item is just 0.
    // Paths that normalize to nothing are skipped.
    TRV_List<uint32_t> files;
    for (const QString& path : chosen) {
        const QString normalized = TRV_GuiNormalizeChosenPath(path);
        if (!normalized.isEmpty())
            files.AddItemToTail(0, normalized.toUtf8().constData());
    }
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"ImportReports", "Importing Reports ...",
                                              "Cannot start import operation", "Cannot import reports (ERR:%lu)", 1};
    // The lambda captures loader and files by reference, so both must stay alive until Run
    // returns. The list is refreshed only when the run reports that it is done; any other outcome
    // leaves the current rows alone.
    if (TRV_ClientLoaderRun::Run(this, &loader, texts, [&] { return loader.ImportReports(&files); }) ==
        TRV_LOADER_RUN_DONE)
        RefreshView();
}

// ---- the context menu

int TRV_ClientReportsDlg::ShowContextMenu(QContextMenuEvent* event)
{
    // The menu lives on the stack for this one call, and the submenus and the action group are its
    // children, so they all go away when the method returns.
    QMenu menu(this);
    m_ContextMenu = &menu;
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Open Report ..."), &QAction::triggered, this,
            &TRV_ClientReportsDlg::OpenReport);
    // A positive m_ScreenCount overrides the number of screens Qt reports, which makes the layout
    // for several monitors available without having them attached.
    const int screens = m_ScreenCount > 0 ? m_ScreenCount : static_cast<int>(QGuiApplication::screens().size());
    if (screens < 2) {
        connect(menu.addAction(QIcon(":/images/display_16px.png"), "Open Detached ..."), &QAction::triggered, this,
                qOverload<>(&TRV_ClientReportsDlg::OpenReportDetached));
    } else {
        menu.addSeparator();
        // The group gathers just the monitor entries, so one connection covers them without
        // catching the other actions of this menu.
        auto* group = new QActionGroup(&menu);
        for (int screen = 0; screen < screens; ++screen) {
            QAction* action = menu.addAction(QIcon(":/images/display_16px.png"),
                                             QString("Open Detached on Monitor %1").arg(screen + 1));
            // The caption counts from 1 and the data from 0: the first entry reads "Monitor 1" and
            // carries 0.
            action->setData(screen);
            group->addAction(action);
        }
        connect(group, &QActionGroup::triggered, this, qOverload<QAction*>(&TRV_ClientReportsDlg::OpenReportDetached));
    }
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/search_files_16px.png"), "Search Files In Reports ..."),
            &QAction::triggered, this, &TRV_ClientReportsDlg::SearchFiles);
    connect(menu.addAction(QIcon(":/images/sync_16px.png"), "Compare Analysis Reports ..."), &QAction::triggered,
            this, &TRV_ClientReportsDlg::CompareReports);
    menu.addSeparator();
    QMenu* cons = menu.addMenu(QIcon(":/images/select_16px.png"), "Save Consolidated Summary To");
    AddEntries(cons, this, kConsSubEntries);
    QMenu* summary = menu.addMenu(QIcon(":/images/reports_16px.png"), "Save Analysis Summary To");
    AddEntries(summary, this, kSummarySubEntries);
    menu.addMenu(BuildChartMenu(&menu));
    // The per-host menu is offered only here; the Analyze button has no counterpart for its single
    // filters.
    menu.addMenu(BuildHostMenu(&menu));
    menu.addMenu(BuildTopFilesMenu(&menu));
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/link_16px.png"), "Send to Harbrook Server ..."), &QAction::triggered,
            this, &TRV_ClientReportsDlg::SendReports);
    connect(menu.addAction("Set Report Label ..."), &QAction::triggered, this, &TRV_ClientReportsDlg::SetReportLabel);
    menu.addSeparator();
    menu.addMenu(BuildFormatMenu(&menu, "Export Reports To"));
    connect(menu.addAction("Import Reports ..."), &QAction::triggered, this, &TRV_ClientReportsDlg::ImportReports);
    menu.addSeparator();
    QAction* exportData = menu.addAction(QIcon(":/images/database_16px.png"), "Export Data ...");
    connect(exportData, &QAction::triggered, this, &TRV_ClientReportsDlg::ExportSizeData);
    menu.addSeparator();
    QAction* archive = menu.addAction(QIcon(":/images/dir_16px.png"), "Archive Reports");
    connect(archive, &QAction::triggered, this, &TRV_ClientReportsDlg::ArchiveAllReports);
    QAction* remove = menu.addAction(QIcon(":/images/close_16px.png"), "Delete Reports");
    connect(remove, &QAction::triggered, this, &TRV_ClientReportsDlg::DeleteAllReports);
    // The same rule as for the Delete button, checked again each time the menu opens. It covers
    // archiving as well as deleting.
    archive->setEnabled(!NoDelete());
    remove->setEnabled(!NoDelete());
    // exec blocks until the menu closes, which keeps the local menu alive while the user chooses.
    menu.exec(event->globalPos());
    // The pointer refers to the local menu above and would dangle after the return, so it is
    // cleared first.
    m_ContextMenu = nullptr;
    return 1;
}

// ---- gathering

int TRV_ClientReportsDlg::HasSelection() const
{
    return m_View->selectedItems().isEmpty() ? 0 : 1;
}

// Collects the selected reports in list order, optionally limited to the given types. Returns 0
// when nothing is selected, -1 when a lookup fails and 1 otherwise. A result of 1 can still come
// with an empty list, when none of the selected rows has an accepted type, so callers have to
// check for that as well.
int TRV_ClientReportsDlg::GatherSelected(const char* method, const char* message, const uint32_t* types,
                                         uint32_t typeCount, TRV_List<TRV_HbkReportInfo*>* reports)
{
    if (!m_View->SelectedCurrent()) {
        // A null message makes the empty selection a quiet 0, for callers that do not want a
        // prompt.
        if (message)
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", message);
        return 0;
    }
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        if (!item->isSelected())
            continue;
        const uint32_t id = TRV_ClientReportsView::RowId(item);
        TRV_HbkReportInfo* info = nullptr;
        if (!m_Index->GetReportInfo(id, &info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::%s: cannot access report info - %lu", method,
                       static_cast<unsigned long>(id));
            // One failed lookup drops the whole result, so the caller never works on a partial
            // selection. This also removes entries the list held before the call.
            reports->Clear();
            return -1;
        }
        // With no types given, every selected row is accepted and the types pointer is not read.
        // With two types, a row that matches just the second gives 0, then 0, then 1, and is
        // added.
        int accepted = typeCount == 0 ? 1 : 0;
        for (uint32_t i = 0; i < typeCount; ++i)
            accepted |= types[i] == info->GetReportType() ? 1 : 0;
        if (accepted)
            reports->AddItemToTail(info);
    }
    return 1;
}

// With selectedOnly 0 this takes all rows of the list, which means the reports the current filters
// let through and not the whole index. Failure is 0 here, not -1 as in GatherSelected, and an
// empty list is a success.
int TRV_ClientReportsDlg::GatherRows(const char* method, int selectedOnly, TRV_List<TRV_HbkReportInfo*>* reports)
{
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        if (selectedOnly && !item->isSelected())
            continue;
        const uint32_t id = TRV_ClientReportsView::RowId(item);
        TRV_HbkReportInfo* info = nullptr;
        if (!m_Index->GetReportInfo(id, &info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::%s: cannot access report info - %lu", method,
                       static_cast<unsigned long>(id));
            reports->Clear();
            return 0;
        }
        reports->AddItemToTail(info);
    }
    return 1;
}

// Narrows the displayed rows to reports for which the index knows a newer one. The comparison is
// made by m_Index, not against the rows on screen. When GatherRows fails, the caller's list is
// left untouched, because the rows are first collected in a local one.
int TRV_ClientReportsDlg::GatherOldReports(const char* method, TRV_List<TRV_HbkReportInfo*>* reports)
{
    TRV_List<TRV_HbkReportInfo*> rows;
    if (!GatherRows(method, 0, &rows))
        return 0;
    for (auto* node = rows.GetHead(); node; node = node->m_Next) {
        if (m_Index->IsNewerReportExists(node->m_Item))
            reports->AddItemToTail(node->m_Item);
    }
    return 1;
}
