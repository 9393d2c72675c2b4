/*
 * Lets the user pick a wizard type on the left and one of its modes on the right, and turns the
 * choice into a command name and search rules. Static tables drive everything: a type code indexes
 * the types and their row lists, a mode code indexes the modes with their texts and rules.
 * Choosing a type empties and refills the mode list, with the codes stored in the items. The
 * caller runs InitDialog before showing the dialog, reads the codes with GetSelectedWizard after
 * it was accepted, and can then pass them to BuildCommandName and SetupRules.
 */
#include "opdialogs/wizard/TRV_HbkWizardDlg.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFontMetrics>
#include <QIcon>
#include <QScrollBar>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Accept shows this text while the dialog is open; GetSelectedWizard uses the next one when it
// finds no choice to read.
constexpr const char* kSelectToStart = "Select a wizard to start.";
constexpr const char* kSelectToExecute = "Select a wizard to execute.";
constexpr const char* kAllFiles = "All Types Of Files";
constexpr const char* kProductIcon = ":/images/harbrook_16px.png";
// The %1 is replaced with the user name by ModeText, which does so for the owner mode alone.
constexpr const char* kOwnerFormat = "Files Owned By - %1";

// The wizard types, in list order (the code is the index).
struct WizardType {
    const char* Icon;
    const char* Text;
    const char* Heading;
    // Ends in a space because it is joined directly to a mode text: "Search Duplicate " and "Files
    // Created Today" make "Search Duplicate Files Created Today".
    const char* Prefix;
};

// The order is shared with kModeRows and with the kFillers table in UpdateModeView, both indexed
// by the same code. A new type needs an entry at the same place in all three.
constexpr WizardType kTypes[] = {
    {":/images/analyze.png", "Disk Space Analysis", "Select Disk Space Analysis Wizard", "Analyze "},
    {":/images/classify.png", "File Classification", "Select File Classification Wizard", "Classify "},
    {":/images/duplicates.png", "Duplicate Files Search", "Select Duplicate Files Search Wizard", "Search Duplicate "},
    {":/images/search_files.png", "Rule-Based File Search", "Select Rule-Based File Search Wizard", "Search "},
    {":/images/connect_32px.png", "Disk Change Monitor", "Select Disk Change Monitoring Wizard", "Monitor "},
};
constexpr uint32_t kTypeCount = static_cast<uint32_t>(std::size(kTypes));

// One field of a rule by its stored key; a null value stands for the user
// name the caller gives.
struct RuleField {
    // A null key marks an unused slot, since each rule has room for three fields; SetupRules skips
    // it.
    const char* Key;
    const char* Value;
};

// One rule of a mode: its type, the fields set on it and the log line of a
// rule that cannot be added. A zero Failure ends a mode's rules.
struct WizardRule {
    uint32_t Type;
    const char* Failure;
    RuleField Fields[3];
};

constexpr const char* kPlugin = "Default File Classification Plugin";
constexpr const char* kFailCategory = "TRV_HbkWizardDlg::SetupRules: cannot add category rule";
constexpr const char* kFailCreation = "TRV_HbkWizardDlg::SetupRules: cannot add creation time rule";
constexpr const char* kFailModification = "TRV_HbkWizardDlg::SetupRules: cannot add modification time rule";
constexpr const char* kFailAccess = "TRV_HbkWizardDlg::SetupRules: cannot add last access time rule";
constexpr const char* kFailLength = "TRV_HbkWizardDlg::SetupRules: cannot add file name length rule";
constexpr const char* kFailSize = "TRV_HbkWizardDlg::SetupRules: cannot add the size rule";
constexpr const char* kFailOwner = "TRV_HbkWizardDlg::SetupRules: cannot add the owner rule";

// The category rule ("Op" left at Equals, no class name). The module and
// the category travel as the rule's own fields.
constexpr WizardRule Category(const char* group)
{
    // The group name serves as the display name too, so the shown category always equals the one
    // that is searched.
    return {TRV_RULE_TYPE_CATEGORY, kFailCategory, {{"ModuleName", kPlugin}, {"GroupName", group}, {"DisplayName", group}}};
}

constexpr const char* TimeFailure(uint32_t type)
{
    // Any type other than creation or modification time gets the last access message, so this
    // suits the three time rules only.
    return type == TRV_RULE_TYPE_CTIME ? kFailCreation : type == TRV_RULE_TYPE_MTIME ? kFailModification : kFailAccess;
}

// A time rule; operators 14 today, 3 less or equal, 2 greater than; units
// 0 days, 3 years.
constexpr WizardRule Time(uint32_t type, const char* op, const char* amount, const char* units)
{
    // Values are text because they are stored as configuration fields. Time(kM, "3", "7", "0")
    // reads as modified at most 7 days ago, and Time(kA, "2", "5", "3") as last accessed more than
    // 5 years ago.
    return {type, TimeFailure(type), {{"Op", op}, {"Time1", amount}, {"Units", units}}};
}

// The second rule of modes 18 to 20, added after their time rule.
constexpr WizardRule kLargerThan10MB = {TRV_RULE_TYPE_SIZE, kFailSize, {{"Op", "2"}, {"Units", "2"}, {"Size1", "10"}}};
constexpr WizardRule kNoRule = {0, nullptr, {}};

// A wizard mode: its list text, icon, the text a command name gets (null:
// none), its description (null: none) and its rules. The code is the index.
struct WizardMode {
    const char* ListText;
    const char* Icon;
    const char* NameText;
    const char* Description;
    WizardRule Rules[2];
};

constexpr uint32_t kC = TRV_RULE_TYPE_CTIME;
constexpr uint32_t kM = TRV_RULE_TYPE_MTIME;
constexpr uint32_t kA = TRV_RULE_TYPE_ATIME;

// A mode whose name text and description are its list text.
constexpr WizardMode Same(const char* text, const char* icon, WizardRule first, WizardRule second = kNoRule)
{
    // Leaving out the second rule fills its place with kNoRule, whose null Failure stops
    // SetupRules after the first.
    return {text, icon, text, text, {first, second}};
}

// Modes 22 to 26 carry no rules: the null description makes SetupRules return success without
// touching the list, and the null name text leaves a command name with the type's prefix alone.
constexpr WizardMode kMonitorOnly = {kAllFiles, kProductIcon, nullptr, nullptr, {kNoRule, kNoRule}};

// The position is the mode code kept in the list items and handed to callers, so entries must not
// be reordered or removed; a new one goes at the end. The order on screen comes from the row
// tables below, which is how mode 27 can be listed ahead of mode 2. Entries written out in full,
// such as 4 and 13, have a name text that differs from the list text.
const WizardMode kModes[] = {
    /* 0 */ {kAllFiles, kProductIcon, kAllFiles, nullptr, {kNoRule, kNoRule}},
    /* 1 */ Same("Images, Graphics and Picture Files", ":/images/image_16px.png",
                 Category("Images, Pictures and Graphic Files")),
    /* 2 */ Same("Music, Sound and Audio Files", ":/images/music_16px.png", Category("Music and Audio Files")),
    /* 3 */ Same("Documents, Presentations and Help Files", ":/images/file_pdf_16px.png",
                 Category("Documents, Books and Help Files")),
    /* 4 */ {"Archives, Backup and Disk Image Files", ":/images/gzip_file_16px.png",
             "Archive, Backup and Disk Image Files", "Archives, Backup and Disk Image Files",
             {Category("Archive, Backup and Disk Image Files"), kNoRule}},
    /* 5 */ Same("Files Created Today", ":/images/date_16px.png", Time(kC, "14", "0", "0")),
    /* 6 */ Same("Files Created During This Week", ":/images/date_16px.png", Time(kC, "3", "7", "0")),
    /* 7 */ Same("Files Created During This Month", ":/images/date_16px.png", Time(kC, "3", "30", "0")),
    /* 8 */ Same("Files Created During This Year", ":/images/date_16px.png", Time(kC, "3", "365", "0")),
    /* 9 */ Same("Files Modified Today", ":/images/time_16px.png", Time(kM, "14", "0", "0")),
    /* 10 */ Same("Files Modified During This Week", ":/images/time_16px.png", Time(kM, "3", "7", "0")),
    /* 11 */ Same("Files Modified During This Month", ":/images/time_16px.png", Time(kM, "3", "30", "0")),
    /* 12 */ Same("Files Modified During This Year", ":/images/time_16px.png", Time(kM, "3", "365", "0")),
    /* 13 */ {"Files Accessed Today", ":/images/year_16px.png", "Files Last Accessed Today",
              "Files Last Accessed Today", {Time(kA, "14", "0", "0"), kNoRule}},
    /* 14 */ {"Files Accessed More Than 1 Year Ago", ":/images/year_16px.png",
              "Files Last Accessed More Than 1 Year Ago", "Files Last Accessed More Than 1 Year Ago",
              {Time(kA, "2", "1", "3"), kNoRule}},
    /* 15 */ {"Files Accessed More Than 3 Years Ago", ":/images/year_16px.png",
              "Files Last Accessed More Than 3 Years Ago", "Files Last Accessed More Than 3 Years Ago",
              {Time(kA, "2", "3", "3"), kNoRule}},
    /* 16 */ {"Files Accessed More Than 5 Years Ago", ":/images/year_16px.png",
              "Files Last Accessed More Than 5 Years Ago", "Files Last Accessed More Than 5 Years Ago",
              {Time(kA, "2", "5", "3"), kNoRule}},
    /* 17 */ Same("Files With Long File Names", ":/images/top_files_16px.png",
                  {TRV_RULE_TYPE_FLENGTH, kFailLength, {{"Op", "2"}, {"Length1", "260"}}}),
    /* 18 */ Same("Large Files Created Long Time Ago", ":/images/select_16px.png", Time(kC, "2", "3", "3"),
                  kLargerThan10MB),
    /* 19 */ Same("Large Files Modified Long Time Ago", ":/images/select_16px.png", Time(kM, "2", "3", "3"),
                  kLargerThan10MB),
    /* 20 */ Same("Large Files Accessed Long Time Ago", ":/images/select_16px.png", Time(kA, "2", "3", "3"),
                  kLargerThan10MB),
    /* 21 */ {"Files Created By a Specific User", ":/images/user_16px.png", kOwnerFormat, kOwnerFormat,
              {{TRV_RULE_TYPE_USER, kFailOwner, {{"Op", "0"}, {"Value", nullptr}}}, kNoRule}},
    /* 22 */ kMonitorOnly,
    /* 23 */ kMonitorOnly,
    /* 24 */ kMonitorOnly,
    /* 25 */ kMonitorOnly,
    /* 26 */ kMonitorOnly,
    /* 27 */ Same("Video and Movie Files", ":/images/video_16px.png", Category("Movies, Clips and Video Files")),
};
constexpr uint32_t kModeCount = static_cast<uint32_t>(std::size(kModes));

// Codes come from callers as well as from the tables, so they are checked here: with 28 modes, 27
// is the last valid code and 28 gives null. Each user supplies its own fallback.
const WizardMode* ModeOf(uint32_t mode)
{
    return mode < kModeCount ? &kModes[mode] : nullptr;
}

// The file kinds every type but the monitor lists after its all-files row.
#define HBK_WIZARD_FILE_KINDS                                                                                      \
    {27, nullptr, nullptr}, {2, nullptr, nullptr}, {1, nullptr, nullptr}, {3, nullptr, nullptr},                   \
        {4, nullptr, nullptr}
// Rows by date, then large files, owner and long names, 17 in all. A null text means that the row
// is made from the type's prefix and the mode's list text, and a null icon means the mode's own
// icon.
#define HBK_WIZARD_TIME_KINDS                                                                                      \
    {5, nullptr, nullptr}, {6, nullptr, nullptr}, {7, nullptr, nullptr}, {8, nullptr, nullptr},                    \
        {9, nullptr, nullptr}, {10, nullptr, nullptr}, {11, nullptr, nullptr}, {12, nullptr, nullptr},             \
        {13, nullptr, nullptr}, {14, nullptr, nullptr}, {15, nullptr, nullptr}, {16, nullptr, nullptr},            \
        {18, nullptr, nullptr}, {19, nullptr, nullptr}, {20, nullptr, nullptr}, {21, nullptr, nullptr},            \
        {17, nullptr, nullptr}

// One row for all files, 5 file kinds and 17 further rows make 23. The first row names its icon
// because mode 0 has only the general one.
constexpr tagTRV_WIZARD_MODE_ROW kAnalyzeRows[] = {
    {0, nullptr, ":/images/analyze_16px.png"}, HBK_WIZARD_FILE_KINDS, HBK_WIZARD_TIME_KINDS};
// Classification offers the all-files row and the 17 shared rows, without the file kinds.
constexpr tagTRV_WIZARD_MODE_ROW kClassifyRows[] = {{0, nullptr, ":/images/plugin_16px.png"}, HBK_WIZARD_TIME_KINDS};
// The first text is written out because the prefix would give "Search Duplicate All Types Of
// Files".
constexpr tagTRV_WIZARD_MODE_ROW kDuplicatesRows[] = {
    {0, "Search All Types Of Duplicate Files", ":/images/duplicates_16px.png"}, HBK_WIZARD_FILE_KINDS,
    HBK_WIZARD_TIME_KINDS};
// There is no all-files row here, so a rule-based search always starts from a mode that has a
// rule.
constexpr tagTRV_WIZARD_MODE_ROW kSearchRows[] = {HBK_WIZARD_FILE_KINDS, HBK_WIZARD_TIME_KINDS};
// The system's own files are those of its system directories here, which
// the main window gives such a monitor as its inputs.
constexpr tagTRV_WIZARD_MODE_ROW kMonitorRows[] = {
    {0, "Monitor All Local Disks", ":/images/connect_16px.png"},
    {22, "Monitor System Files", ":/images/connect_16px.png"},
    {23, "Monitor Programs and Executables", ":/images/connect_16px.png"},
    {2, "Monitor Music, Sound and Audio Files", ":/images/music_16px.png"},
    {1, "Monitor Images, Graphics and Picture Files", ":/images/image_16px.png"},
    {3, "Monitor Documents, Presentations and Help Files", ":/images/file_pdf_16px.png"},
    {4, "Monitor Archives, Backup and Disk Image Files", ":/images/gzip_file_16px.png"},
    {24, "Monitor Newly Created Files and Folders", ":/images/file_16px.png"},
    {25, "Monitor Modified Files and Folders", ":/images/file_excel_16px.png"},
    {26, "Monitor Deleted Files and Folders", ":/images/file_delete_16px.png"},
    {21, "Monitor Files Owned By Specific User", ":/images/user_16px.png"},
};

#undef HBK_WIZARD_FILE_KINDS
#undef HBK_WIZARD_TIME_KINDS

// The mode rows of each type, by type code.
struct ModeRows {
    const tagTRV_WIZARD_MODE_ROW* Rows;
    uint32_t Count;
};
// The count is deduced from the array, so adding a row to a table needs no change elsewhere.
template <size_t N>
constexpr ModeRows RowsOf(const tagTRV_WIZARD_MODE_ROW (&rows)[N])
{
    return {rows, static_cast<uint32_t>(N)};
}
constexpr ModeRows kModeRows[] = {RowsOf(kAnalyzeRows), RowsOf(kClassifyRows), RowsOf(kDuplicatesRows),
                                  RowsOf(kSearchRows), RowsOf(kMonitorRows)};
// Catches a type added without its rows. It compares the counts only; the order still has to be
// kept by hand.
static_assert(std::size(kModeRows) == kTypeCount);

constexpr const char* kModeListStyle = TRV_GUI_LIST_SELECTION_STYLE;
constexpr const char* kTypeListStyle = TRV_GUI_TAB_LIST_STYLE;

// Gives both lists the same shape: column 0 holds the icon and the item's code, column 1 the text.
void SetUpList(QTreeWidget* list, const char* style, int iconSize, int firstWidth, int secondWidth,
               const char* title)
{
    list->setStyleSheet(style);
    list->setIconSize(QSize(iconSize, iconSize));
    TRV_GuiSetupList(list, 0);
    list->setColumnCount(2);
    list->setHeaderLabels({"", title});
    // Keeps the icon column in front of the text.
    list->header()->setSectionsMovable(false);
    list->header()->resizeSection(0, firstWidth);
    list->header()->resizeSection(1, secondWidth);
}

// The text of a mode with the user name in place of its format.
QString ModeText(const char* text, uint32_t mode, const char* userName)
{
    const QString value = QString::fromUtf8(text);
    // Only the owner texts contain a %1; calling arg on the others would make Qt warn about a
    // missing marker. A null user name becomes an empty one, giving "Files Owned By - ".
    return mode == TRV_WIZARD_MODE_OWNER ? value.arg(QString::fromUtf8(userName ? userName : "")) : value;
}

}  // namespace

// Builds the widgets and the type list but selects nothing; the mode list stays empty until
// InitDialog. The configurations are borrowed and must outlive the dialog.
TRV_HbkWizardDlg::TRV_HbkWizardDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_Config(config), m_UserConfig(userConfig)
{
    setWindowTitle("Select Wizard");
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(600, 340);
    resize(600, 340);
    m_Layout = new QVBoxLayout(this);
    m_Heading = new TRV_StatusLabel(this, 13);
    m_Heading->setFixedHeight(48);
    m_Heading->SetStatusString(3, kTypes[TRV_WIZARD_ANALYZE].Heading);
    m_Layout->addWidget(m_Heading);
    m_ListsLayout = new QHBoxLayout();
    CreateTypeView();
    CreateModeView();
    m_ListsLayout->addWidget(m_TypeView);
    // The stretch gives extra width to the mode list, as the type list has a fixed width.
    m_ListsLayout->addWidget(m_ModeView, 1);
    m_Layout->addLayout(m_ListsLayout, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_ButtonsLayout = new QHBoxLayout();
    m_Start = new TRV_ToolButton(this, "Start", 60);
    m_Start->SetSmallIcon(":/images/play_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    m_ButtonsLayout->addStretch(1);
    m_ButtonsLayout->addWidget(m_Start);
    m_ButtonsLayout->addWidget(m_Cancel);
    m_ButtonsLayout->addStretch(1);
    m_Layout->addLayout(m_ButtonsLayout);
    connect(m_Start, &QToolButton::clicked, this, &TRV_HbkWizardDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    // The types are added after the heading and both lists exist, because a change of the current
    // type runs UpdateModeView, which uses all three. FitTexts follows, once everything it
    // measures is in place.
    for (uint32_t type = 0; type < kTypeCount; ++type)
        AddWizardType(kTypes[type].Icon, kTypes[type].Text, type);
    FitTexts();
    m_Cancel->setFocus();
    SetObjectValid(1);
}

TRV_HbkWizardDlg::~TRV_HbkWizardDlg() = default;

void TRV_HbkWizardDlg::FitTexts()
{
    // The lists' widths are made for a narrow system font: with a wider one
    // the type list and the window grow until no text is cut.
    QFont bold = m_TypeView->font();
    // AddWizardType draws the types in bold, so measuring with the normal font would come out too
    // narrow.
    bold.setBold(true);
    const QFontMetrics typeMetrics(bold);
    int typeText = 0;
    for (const WizardType& type : kTypes)
        typeText = std::max(typeText, typeMetrics.horizontalAdvance(QString::fromUtf8(type.Text)));
    // Icon column, text and padding: a widest text of 150 pixels gives 40 + 150 + 16 = 206, while
    // one of 120 gives 176 and the width stays at 194.
    m_TypeView->setFixedWidth(std::max(194, 40 + typeText + 16));
    m_TypeView->header()->resizeSection(1, std::max(100, typeText + 12));
    const QFontMetrics modeMetrics(m_ModeView->font());
    int modeText = 0;
    // The rows of all types are measured, not just those on show, so the window need not change
    // its size when another type is chosen.
    for (uint32_t type = 0; type < kTypeCount; ++type) {
        for (uint32_t i = 0; i < kModeRows[type].Count; ++i) {
            const tagTRV_WIZARD_MODE_ROW& row = kModeRows[type].Rows[i];
            // Must build the text in the same way as AddModeRows, or the measured width would not
            // be that of the row shown.
            const QString text = row.Text ? QString::fromUtf8(row.Text)
                                          : QString::fromUtf8(kTypes[type].Prefix) + GetWizardDescription(row.Mode);
            modeText = std::max(modeText, modeMetrics.horizontalAdvance(text));
        }
    }
    // Icon column, text padding, the scroll bar and the frames and margins.
    const int modeWidth = 24 + modeText + 16 + m_ModeView->verticalScrollBar()->sizeHint().width() + 8;
    // With a widest mode text of 400 and a scroll bar of 16, modeWidth is 24 + 400 + 16 + 16 + 8 =
    // 464; beside a type list of 194 the window becomes 194 + 464 + 30 = 688 wide. This is a
    // starting size, and the user can still change it.
    resize(std::max(600, m_TypeView->width() + modeWidth + 30), 340);
}

int TRV_HbkWizardDlg::CreateTypeView()
{
    m_TypeView = new QTreeWidget(this);
    SetUpList(m_TypeView, kTypeListStyle, 32, 40, 100, "Type");
    m_TypeView->setFixedWidth(194);
    // One click can reach UpdateModeView through both itemClicked and currentItemChanged. Rows are
    // not doubled, because each refill starts by clearing the list. The click is needed too: if
    // the current item changes before it is selected, the first refill leaves the list empty and
    // the click fills it.
    connect(m_TypeView, &QTreeWidget::itemClicked, this, &TRV_HbkWizardDlg::TypeSelected);
    connect(m_TypeView, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkWizardDlg::TypeClicked);
    // The arrow keys choose a type as a click does.
    connect(m_TypeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { TypeSelected(item, 0); });
    return 1;
}

// A single click on a mode merely selects it, while a double click starts the wizard as the Start
// button does.
int TRV_HbkWizardDlg::CreateModeView()
{
    m_ModeView = new QTreeWidget(this);
    SetUpList(m_ModeView, kModeListStyle, 16, 24, 230, "Description");
    connect(m_ModeView, &QTreeWidget::itemClicked, this, &TRV_HbkWizardDlg::ModeSelected);
    connect(m_ModeView, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkWizardDlg::ModeClicked);
    return 1;
}

int TRV_HbkWizardDlg::AddWizardType(const char* icon, const char* text, uint32_t type)
{
    // The tree given as parent owns the item and appends it, so no separate add or delete is
    // needed.
    auto* item = new QTreeWidgetItem(m_TypeView);
    item->setIcon(0, QIcon(icon));
    // UpdateModeView and GetSelectedWizard read the type back from this role of column 0, not from
    // the row's position.
    item->setData(0, Qt::UserRole, type);
    item->setText(1, QString::fromUtf8(text));
    QFont font = item->font(1);
    font.setBold(true);
    item->setFont(1, font);
    item->setForeground(1, QBrush(QColor("#305070")));
    return 1;
}

int TRV_HbkWizardDlg::AddWizardModeItem(const char* icon, const char* text, uint32_t mode)
{
    auto* item = new QTreeWidgetItem(m_ModeView);
    item->setIcon(0, QIcon(icon));
    // The mode code must travel with the item, because the row number differs from it: the first
    // row of the search list is mode 27.
    item->setData(0, Qt::UserRole, mode);
    item->setText(1, QString::fromUtf8(text));
    return 1;
}

int TRV_HbkWizardDlg::AddWizardMode(const char* prefix, uint32_t mode, const char* icon)
{
    // The named byte array keeps the UTF-8 text alive until the item has copied it into a QString.
    const QByteArray text = (QString::fromUtf8(prefix ? prefix : "") + GetWizardDescription(mode)).toUtf8();
    return AddWizardModeItem(icon ? icon : GetWizardIconName(mode), text.constData(), mode);
}

// Appends to whatever the list holds, so the caller clears it first. The type is used as an index
// unchecked and must be below kTypeCount.
int TRV_HbkWizardDlg::AddModeRows(uint32_t type)
{
    for (uint32_t i = 0; i < kModeRows[type].Count; ++i) {
        const tagTRV_WIZARD_MODE_ROW& row = kModeRows[type].Rows[i];
        // A fixed text is used as it stands, as in "Monitor System Files"; otherwise mode 5 under
        // the search type becomes "Search Files Created Today". The owner row shows its list text,
        // so no %1 reaches the screen.
        if (row.Text)
            AddWizardModeItem(row.Icon ? row.Icon : GetWizardIconName(row.Mode), row.Text, row.Mode);
        else
            AddWizardMode(kTypes[type].Prefix, row.Mode, row.Icon);
    }
    return 1;
}

int TRV_HbkWizardDlg::UpdateModeViewAnalyze()
{
    return AddModeRows(TRV_WIZARD_ANALYZE);
}

int TRV_HbkWizardDlg::UpdateModeViewClassify()
{
    return AddModeRows(TRV_WIZARD_CLASSIFY);
}

int TRV_HbkWizardDlg::UpdateModeViewDuplicates()
{
    return AddModeRows(TRV_WIZARD_DUPLICATES);
}

int TRV_HbkWizardDlg::UpdateModeViewSearch()
{
    return AddModeRows(TRV_WIZARD_SEARCH);
}

int TRV_HbkWizardDlg::UpdateModeViewMonitor()
{
    return AddModeRows(TRV_WIZARD_MONITOR);
}

// Returns 0 when no type is selected and 1 otherwise. The old rows are deleted before that check,
// so without a type the list stays empty, and any mode chosen earlier has to be chosen again.
int TRV_HbkWizardDlg::UpdateModeView()
{
    m_ModeView->clear();
    QTreeWidgetItem* current = m_TypeView->currentItem();
    // Qt keeps the current item and the selection apart, so an item can be current without being
    // selected.
    if (!current || !current->isSelected())
        return 0;
    const uint32_t type = current->data(0, Qt::UserRole).toUInt();
    // An unknown code leaves the heading as it was and the list empty; the check also guards the
    // two table lookups below.
    if (type >= kTypeCount)
        return 1;
    m_Heading->SetStatusString(3, kTypes[type].Heading);
    using Filler = int (TRV_HbkWizardDlg::*)();
    // Indexed by type code, so the order has to be that of kTypes.
    constexpr Filler kFillers[] = {&TRV_HbkWizardDlg::UpdateModeViewAnalyze, &TRV_HbkWizardDlg::UpdateModeViewClassify,
                                   &TRV_HbkWizardDlg::UpdateModeViewDuplicates,
                                   &TRV_HbkWizardDlg::UpdateModeViewSearch, &TRV_HbkWizardDlg::UpdateModeViewMonitor};
    (this->*kFillers[type])();
    return 1;
}

// Selects the first type so that the dialog opens with a filled mode list. No mode is selected
// yet, so Start asks for one until the user picks it.
int TRV_HbkWizardDlg::InitDialog()
{
    QTreeWidgetItem* first = m_TypeView->topLevelItem(0);
    if (first) {
        m_TypeView->setCurrentItem(first);
        first->setSelected(true);
    }
    // Setting the current item may already have filled the list through the signal; this call
    // makes sure of it once the item is really selected.
    UpdateModeView();
    return 1;
}

void TRV_HbkWizardDlg::TypeSelected(QTreeWidgetItem*, int)
{
    UpdateModeView();
}

void TRV_HbkWizardDlg::TypeClicked(QTreeWidgetItem*, int)
{
    UpdateModeView();
}

void TRV_HbkWizardDlg::ModeSelected(QTreeWidgetItem*, int) {}

void TRV_HbkWizardDlg::ModeClicked(QTreeWidgetItem*, int)
{
    Accept();
}

// Start and a double click on a mode both end here. Without a selected mode the user gets a
// message and the dialog stays open.
void TRV_HbkWizardDlg::Accept()
{
    QTreeWidgetItem* mode = m_ModeView->currentItem();
    if (!mode || !mode->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectToStart);
        return;
    }
    // The result 1 equals QDialog::Accepted, while Cancel goes through reject and gives 0.
    done(1);
}

// Reads the items themselves, so it has to be called while the dialog object still exists, though
// it may be closed. On 0 a message has been shown and both outputs are unchanged; on 1 both are
// set.
int TRV_HbkWizardDlg::GetSelectedWizard(uint32_t* type, uint32_t* mode)
{
    QTreeWidgetItem* typeRow = m_TypeView->currentItem();
    QTreeWidgetItem* modeRow = m_ModeView->currentItem();
    if (!typeRow || !modeRow || !modeRow->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectToExecute);
        return 0;
    }
    *type = typeRow->data(0, Qt::UserRole).toUInt();
    *mode = modeRow->data(0, Qt::UserRole).toUInt();
    return 1;
}

const char* TRV_HbkWizardDlg::GetWizardDescription(uint32_t mode)
{
    const WizardMode* entry = ModeOf(mode);
    // An unknown mode is described like mode 0, so the result is never null.
    return entry ? entry->ListText : kAllFiles;
}

const char* TRV_HbkWizardDlg::GetWizardIconName(uint32_t mode)
{
    const WizardMode* entry = ModeOf(mode);
    return entry ? entry->Icon : kProductIcon;
}

const char* TRV_HbkWizardDlg::GetWizardNameText(uint32_t mode)
{
    const WizardMode* entry = ModeOf(mode);
    // Unknown modes and those without a name text give an empty string, not null, so the result
    // can be joined as it is.
    return entry && entry->NameText ? entry->NameText : "";
}

// Joins the type's prefix and the mode's name text: the search type with mode 21 and the user
// "guest" gives "Search Files Owned By - guest". An unknown type adds no prefix. The result is 1
// even when there is no buffer to write to.
int TRV_HbkWizardDlg::BuildCommandName(uint32_t type, uint32_t mode, const char* userName, char* buffer,
                                       uint32_t size)
{
    if (!buffer || size == 0)
        return 1;
    const QString name =
        QString::fromUtf8(type < kTypeCount ? kTypes[type].Prefix : "") + ModeText(GetWizardNameText(mode), mode, userName);
    TRV_GuiCopyUtf8(name, buffer, size);
    return 1;
}

// Writes the mode's description and adds its rules to the caller's list; the type plays no part.
// Mode 18, for example, appends a creation time rule (Op 2, Time1 3, Units 3) and then a size rule
// (Op 2, Units 2, Size1 10). On failure it logs the rule's message and returns 0, and rules added
// before the failing one stay in the list.
int TRV_HbkWizardDlg::SetupRules(uint32_t, uint32_t mode, const char* userName, TRV_SearchRuleList* rules,
                                 char* description, uint32_t size)
{
    const WizardMode* entry = ModeOf(mode);
    // Modes without a description, which are 0, 22 to 26 and unknown codes, succeed at once and
    // leave the description buffer as the caller set it.
    if (!entry || !entry->Description)
        return 1;
    // Written before the rules are tried, so the caller may find it filled even when the result is
    // 0.
    if (description && size > 0)
        TRV_GuiCopyUtf8(ModeText(entry->Description, mode, userName), description, size);
    if (!rules)
        return 0;
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    for (const WizardRule& wanted : entry->Rules) {
        if (!wanted.Failure)
            break;
        // A new set for each rule, since both rules of a mode use keys such as "Op" and "Units"
        // and must not see each other's values.
        TRV_ConfigObj fields("Rule", nullptr);
        int complete = 1;
        for (const RuleField& field : wanted.Fields) {
            // The owner rule, for instance, fills two of the three slots.
            if (!field.Key)
                continue;
            const char* value = field.Value ? field.Value : userName;
            // An owner rule without a name would match nobody.
            if (!value || !*value)
                complete = 0;
            else
                fields.AddField(field.Key, value, 1);
        }
        TRV_SearchRule* rule = nullptr;
        // An incomplete rule is caught before AddRule is called, so it never enters the list.
        if (!complete || !rules->AddRule(&factory, wanted.Type, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", wanted.Failure);
            return 0;
        }
        // The rule is created in the list first and gets its fields afterwards. If they cannot be
        // loaded it is taken out again, as it would otherwise stay there without the values the
        // mode asks for.
        if (!rule->Deserialize(&fields)) {
            rules->DeleteRule(rule->GetRuleId());
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", wanted.Failure);
            return 0;
        }
    }
    return 1;
}
