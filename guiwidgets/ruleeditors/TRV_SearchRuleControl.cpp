#include "ruleeditors/TRV_SearchRuleControl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "monitordialogs/TRV_DialogRows.h"
#include "reportstore/TRV_HbkNames.h"
#include "ruleeditors/TRV_SearchRuleCmdExDlg.h"
#include "ruleeditors/TRV_RuleValueCheck.h"
#include "ruleeditors/TRV_SearchRulesDialog.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleCmd.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"
#include "rules/kinds/TRV_SearchRuleDate.h"
#include "rules/kinds/TRV_SearchRuleDepth.h"
#include "rules/kinds/TRV_SearchRuleExif.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleHash.h"
#include "rules/kinds/TRV_SearchRuleHour.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRulePattern.h"
#include "rules/kinds/TRV_SearchRuleProgram.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleText.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/kinds/TRV_SearchRuleUser.h"

namespace {

// The kinds of the kind box in their order, with the modes that offer them:
// 'a' every mode, 'q' modes 0 and 2, 'f' mode 0 only.
struct RowKind {
    const char* Label;
    uint32_t Code;
    char Offered;
};

constexpr RowKind kRowKinds[] = {
    {"File Name", 1, 'a'},
    {"Extension", 6, 'a'},
    {"Full Path", 3, 'a'},
    {"File Path", 2, 'a'},
    {"Directory Name", 4, 'a'},
    {"Top Directory", 27, 'a'},
    {"Name Only", 5, 'a'},
    {"Category", 14, 'a'},
    {"File Size", 7, 'a'},
    {"File Attributes", 11, 'q'},
    {"File Permissions", 33, 'f'},
    {"User Name", 21, 'a'},
    {"User Domain", 36, 'a'},
    {"Group Name", 34, 'a'},
    {"Group Domain", 37, 'a'},
    {"Created", 9, 'q'},
    {"Last Modified", 10, 'q'},
    {"Last Accessed", 8, 'q'},
    {"Creation Date", 16, 'q'},
    {"Modification Date", 17, 'a'},
    {"Last Access Date", 15, 'q'},
    {"Creation Week Day", 39, 'q'},
    {"Modification Week Day", 40, 'a'},
    {"Last Access Week Day", 38, 'q'},
    {"Creation Time", 31, 'q'},
    {"Modification Time", 32, 'a'},
    {"Last Access Time", 30, 'q'},
    {"Text String", 13, 'f'},
    {"HEX Pattern", 12, 'f'},
    {"Hash Signature", 41, 'f'},
    {"Program File", 35, 'f'},
    {"Meta Search", 26, 'f'},
    {"User Command", 25, 'f'},
    {"JPEG EXIF Tag", 18, 'f'},
    {"Full Name Length", 24, 'a'},
    {"File Path Length", 23, 'a'},
    {"File Name Length", 22, 'a'},
    {"Extension Length", 42, 'a'},
    {"Full Name Depth", 28, 'a'},
    {"Match All Files", 29, 'a'},
    {"Nested Rules", 0, 'a'},
};

// Whether the row's kind mode offers a kind.
bool RowKindOffered(char offered, uint32_t mode)
{
    if (offered == 'a')
        return true;
    if (offered == 'q')
        return mode == TRV_RULE_KINDS_ALL || mode == TRV_RULE_KINDS_QUICK;
    return mode == TRV_RULE_KINDS_ALL;
}

bool IsRangeOp(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

// The operators that the numeric, date and hour stores accept besides the
// range ones.
bool IsPlainCompareOp(uint32_t op)
{
    return op <= TRV_RULE_OP_GE || op == TRV_RULE_OP_NE;
}

// A number, time, date or hour rule takes a plain compare or a range
// operator; another is logged as the method's and refused.
bool IsNumberOperator(uint32_t op, const char* method, const char* noun)
{
    if (IsPlainCompareOp(op) || IsRangeOp(op))
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::%s: Unsupported %s operator - %" PRIu32, method, noun, op);
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Operator lists.

namespace {

using OpItem = TRV_SearchRuleOperatorItem;

constexpr OpItem kOpsName[] = {{"Contains", 10},   {"Wildcard", 20},     {"Match RegEx", 19},   {"RegEx File", 21},
                               {"Equals", 0},      {"Begins With", 8},   {"Ends With", 12},     {"Not Equal", 7},
                               {"Not Contain", 11}, {"Not Begin", 9},    {"Not End With", 13}};
constexpr OpItem kOpsPath[] = {{"Contains", 10},   {"Match RegEx", 19}, {"RegEx File", 21}, {"Equals", 0},
                               {"Begins With", 8}, {"Ends With", 12},   {"Not Equal", 7},   {"Not Contain", 11},
                               {"Not Begin", 9},   {"Not End With", 13}};
constexpr OpItem kOpsExt[] = {{"Equals", 0},   {"Begins With", 8}, {"Ends With", 12},     {"Contains", 10},
                              {"Not Equal", 7}, {"Not Begin", 9},  {"Not End With", 13}, {"Not Contain", 11}};
constexpr OpItem kOpsValue[] = {{"Equals", 0},    {"Not Equal", 7}, {"Contains", 10},  {"Not Contain", 11},
                                {"Begins With", 8}, {"Not Begin", 9}, {"Ends With", 12}, {"Not End With", 13}};
constexpr OpItem kOpsText[] = {{"In Content", 10}, {"Not In Content", 11}, {"Match RegEx", 19}, {"RegEx File", 21}};
constexpr OpItem kOpsPattern[] = {{"In Content", 0}, {"Not In Content", 7}};
constexpr OpItem kOpsHash[] = {{"Equal", 0}, {"Not Equal", 7}};
constexpr OpItem kOpsCmd[] = {{"Contains", 10}, {"Not Contain", 11}};
constexpr OpItem kOpsNumber[] = {{"More Than", 2},   {"Less Than", 1},    {"More or Equal", 4}, {"Less Or Equal", 3},
                                 {"In Range", 5},    {"Out Of Range", 6}, {"Equals", 0},        {"Not Equal", 7}};
constexpr OpItem kOpsTime[] = {{"Today", 14},       {"This Week", 15},    {"This Month", 16},    {"This Year", 17},
                               {"In Future", 18},   {"More Than", 2},     {"Less Than", 1},      {"More or Equal", 4},
                               {"Less or Equal", 3}, {"In Range", 5},     {"Out Of Range", 6},   {"Equals", 0},
                               {"Not Equal", 7}};
constexpr OpItem kOpsDate[] = {{"Equals", 0},        {"Not Equal", 7},       {"Older Than", 1}, {"Recent Than", 2},
                               {"Older or Equal", 3}, {"Recent or Equal", 4}, {"In Range", 5},   {"Out Of Range", 6}};
constexpr OpItem kOpsInclude[] = {{"Include", 0}, {"Exclude", 7}};
constexpr OpItem kOpsWDay[] = {{"On Week Days", 0}, {"Not On Week Days", 7}};
constexpr OpItem kOpsCategory[] = {{"Related To", 0}, {"Not Related To", 7}};
constexpr OpItem kOpsCmdEx[] = {{"Match Any", 0}, {"Match All", 1}};
constexpr OpItem kOpsNested[] = {
    {"Match Any", 0}, {"Match All", 1}, {"Match One", 2}, {"Exclude Any", 3}, {"Exclude All", 4}};
constexpr OpItem kOpsMatch[] = {{"Match All Files", -1}};

constexpr const char* kTimeUnits[] = {"Days", "Weeks", "Months", "Years", "Hours", "Minutes", "Seconds"};

struct ProgramField {
    const char* Label;
    int Mode;
};
constexpr ProgramField kProgramFields[] = {
    {"Company Name", 1}, {"Product Name", 8}, {"Product Version", 9}, {"File Version", 3},
    {"Description", 2},  {"Original File", 7}, {"Internal Name", 4},  {"Private Build", 10},
    {"Special Build", 11}, {"Copyrights", 5},  {"Trademarks", 6},     {"Comments", 0}};

constexpr uint32_t kHashTypes[] = {2, 1, 0, 7};

// The selection kinds of the row: their operators, the prompt their value
// edit shows while nothing is selected and the message that refuses an
// empty selection (null: an empty one is stored as it is).
struct SelectionRow {
    TRV_SearchRuleSelection::Kind Kind;
    const OpItem* Operators;
    int OperatorCount;
    const char* Prompt;
    const char* Refusal;
};

template <size_t N>
constexpr int CountOf(const OpItem (&)[N])
{
    return static_cast<int>(N);
}

constexpr SelectionRow kSelectionRows[] = {
    {TRV_SearchRuleSelection::KindAttributes, kOpsInclude, CountOf(kOpsInclude), "Select File Attributes",
     "Select one or more file attributes."},
    {TRV_SearchRuleSelection::KindWeekDays, kOpsWDay, CountOf(kOpsWDay), "Select Week Days",
     "Select one or more week days."},
    {TRV_SearchRuleSelection::KindPermissions, kOpsInclude, CountOf(kOpsInclude), "Select DACL Permissions", nullptr},
    {TRV_SearchRuleSelection::KindCategory, kOpsCategory, CountOf(kOpsCategory), "Select File Category",
     "Select a file category"},
};

const SelectionRow* FindSelectionRow(uint32_t ruleType)
{
    const TRV_SearchRuleSelection::Kind kind = TRV_SearchRuleSelection::KindOf(ruleType);
    for (const SelectionRow& row : kSelectionRows) {
        if (row.Kind == kind)
            return &row;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

// A HEX pattern of one to two hexadecimal digits per blank-separated token.
bool TRV_SearchRuleControl::IsHexPatternText(const std::string& text)
{
    size_t i = 0;
    size_t tokens = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            if (!isxdigit(static_cast<unsigned char>(text[i])))
                return false;
            ++i;
        }
        if (i - start > 2)
            return false;
        if (i > start)
            ++tokens;
    }
    return tokens > 0 && tokens <= 260;
}


TRV_SearchRuleControl::TRV_SearchRuleControl(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             uint32_t factoryOption, uint32_t kindMode)
    : QWidget(parent), m_Config(config), m_UserConfig(userConfig), m_FactoryOption(factoryOption), m_KindMode(kindMode)
{
    m_Layout = new QHBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(4);

    m_KindBox = new QComboBox(this);
    m_KindBox->setFixedSize(158, 24);
    m_KindBox->setMaxVisibleItems(20);
    for (const RowKind& kind : kRowKinds) {
        if (RowKindOffered(kind.Offered, m_KindMode))
            AddRuleType(kind.Label, kind.Code);
    }
    // The box is as wide as its longest kind label, never narrower than 158.
    m_KindBox->setFixedSize(std::max(158, m_KindBox->sizeHint().width()), 24);
    connect(m_KindBox, &QComboBox::currentIndexChanged, this, &TRV_SearchRuleControl::RuleTypeChanged);
    m_Layout->addWidget(m_KindBox);

    m_OperatorBox = new QComboBox(this);
    m_OperatorBox->setFixedSize(118, 24);
    // Its entries change with the kind: the size hint follows them.
    m_OperatorBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_OperatorBox->setMaxVisibleItems(24);
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_SearchRuleControl::OperatorChanged);
    m_Layout->addWidget(m_OperatorBox);

    BuildKind(TRV_RULE_TYPE_NAME);
}

TRV_SearchRuleControl::~TRV_SearchRuleControl() = default;

int TRV_SearchRuleControl::AddRuleType(const char* label, uint32_t ruleType)
{
    m_KindBox->addItem(QIcon(QString::fromUtf8(TRV_HbkGetSearchRuleIcon(ruleType))), QString::fromUtf8(label),
                       QVariant(static_cast<uint>(ruleType)));
    return 1;
}

uint32_t TRV_SearchRuleControl::GetRuleTypeCode() const
{
    QVariant data = m_KindBox->currentData();
    return data.isValid() ? data.toUInt() : 0xFFFFFFFFu;
}

int TRV_SearchRuleControl::SetRuleType(uint32_t ruleType)
{
    int index = m_KindBox->findData(QVariant(static_cast<uint>(ruleType)));
    if (index < 0)
        return 0;
    if (index != m_KindBox->currentIndex())
        m_KindBox->setCurrentIndex(index);
    return 1;
}

// ---------------------------------------------------------------------------
// Kind switching and the value widgets.

void TRV_SearchRuleControl::RuleTypeChanged(int index)
{
    QVariant data = m_KindBox->itemData(index);
    if (!data.isValid())
        return;
    uint32_t code = data.toUInt();
    if (!BuildKind(code))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::RuleTypeChanged: unsupported rule type - %" PRIu32, code);
}

void TRV_SearchRuleControl::PrepareKind(uint32_t ruleType, const TRV_SearchRuleOperatorItem* operators, int count, uint32_t used)
{
    m_CurrentKind = ruleType;
    if (ruleType != TRV_RULE_TYPE_LIST)
        m_NestedRules.reset();
    if (ruleType != TRV_RULE_TYPE_CMDEX)
        m_CmdExRule.reset();
    m_OperatorBox->clear();
    for (int i = 0; i < count; ++i) {
        if (operators[i].Code < 0)
            m_OperatorBox->addItem(QString::fromUtf8(operators[i].Label));
        else
            m_OperatorBox->addItem(QString::fromUtf8(operators[i].Label), QVariant(operators[i].Code));
    }
    // 118 wide, or wider where this kind's longest operator needs it.
    TRV_FixComboSize(m_OperatorBox, 118, 24);
    auto drop = [](auto*& widget) {
        delete widget;
        widget = nullptr;
    };
    if (!(used & SlotCommand))
        drop(m_CommandEdit);
    if (!(used & SlotValue))
        drop(m_ValueEdit);
    if (!(used & SlotSpin))
        drop(m_ValueSpin);
    if (!(used & SlotUnits))
        drop(m_UnitsBox);
    if (!(used & SlotDate)) {
        drop(m_DateEdit);
        drop(m_RangeDateEdit);
    }
    if (!(used & SlotTime)) {
        drop(m_TimeEdit);
        drop(m_RangeTimeEdit);
    }
    if (!(used & SlotTag))
        drop(m_TagBox);
    if (!(used & SlotOption))
        drop(m_OptionBox);
    if (!(used & SlotSelect))
        drop(m_SelectButton);
    // A new operator list starts without range widgets.
    RemoveRange();
}

void TRV_SearchRuleControl::RemoveRange()
{
    delete m_RangeLabel;
    m_RangeLabel = nullptr;
    delete m_RangeSpin;
    m_RangeSpin = nullptr;
    delete m_RangeDateEdit;
    m_RangeDateEdit = nullptr;
    delete m_RangeTimeEdit;
    m_RangeTimeEdit = nullptr;
}

void TRV_SearchRuleControl::MakeValueEdit(bool readOnly, const char* text)
{
    if (!m_ValueEdit) {
        m_ValueEdit = new QLineEdit(this);
        m_ValueEdit->setFixedHeight(24);
        m_ValueEdit->setMaxLength(130);
        connect(m_ValueEdit, &QLineEdit::returnPressed, this, &TRV_SearchRuleControl::EnterPressed);
        int before = m_SelectButton ? m_Layout->indexOf(m_SelectButton) : -1;
        m_Layout->insertWidget(before, m_ValueEdit, 1);
    }
    m_ValueEdit->setReadOnly(readOnly);
    m_ValueEdit->setText(QString::fromUtf8(text));
}

void TRV_SearchRuleControl::MakeSpin(int maximum, const char* prefix, const char* suffix)
{
    if (!m_ValueSpin) {
        m_ValueSpin = new QSpinBox(this);
        m_ValueSpin->setFixedHeight(24);
        m_ValueSpin->setMinimumWidth(64);
        int before = m_UnitsBox ? m_Layout->indexOf(m_UnitsBox) : -1;
        m_Layout->insertWidget(before, m_ValueSpin, 1);
    }
    m_ValueSpin->setRange(0, maximum);
    m_ValueSpin->setPrefix(QString::fromUtf8(prefix));
    m_ValueSpin->setSuffix(QString::fromUtf8(suffix));
    m_ValueSpin->setEnabled(true);
}

void TRV_SearchRuleControl::MakeUnits(const char* const* names, int count)
{
    if (!m_UnitsBox) {
        m_UnitsBox = new QComboBox(this);
        m_UnitsBox->setFixedHeight(24);
        m_Layout->addWidget(m_UnitsBox);
    }
    m_UnitsBox->clear();
    for (int i = 0; i < count; ++i)
        m_UnitsBox->addItem(QString::fromUtf8(names[i]));
    m_UnitsBox->setEnabled(true);
}

int TRV_SearchRuleControl::BuildKind(uint32_t ruleType)
{
    auto prepare = [&](const auto& ops, uint32_t used) { PrepareKind(ruleType, ops, CountOf(ops), used); };
    auto selectButton = [&]() {
        if (!m_SelectButton) {
            m_SelectButton = new TRV_ToolButton(this, "...", 60);
            m_SelectButton->setFixedSize(24, 24);
            m_SelectButton->setToolTip("Select ...");
            if (!TRV_IsGuiThemed())
                m_SelectButton->setStyleSheet(QString(TRV_GUI_BROWSE_BUTTON_STYLE) +
                                              " QToolButton::menu-indicator { background: none; }");
            connect(m_SelectButton, &QToolButton::clicked, this, &TRV_SearchRuleControl::SelectValue);
            m_Layout->addWidget(m_SelectButton);
        }
    };
    m_Rebuilding = 1;
    switch (ruleType) {
    case TRV_RULE_TYPE_NAME:
        prepare(kOpsName, SlotValue);
        MakeValueEdit(false, "");
        break;
    case TRV_RULE_TYPE_FULLNAME:
    case TRV_RULE_TYPE_PATH:
    case TRV_RULE_TYPE_DIRNAME:
    case TRV_RULE_TYPE_TOPDIR:
    case TRV_RULE_TYPE_NAMEONLY:
        prepare(kOpsPath, SlotValue);
        MakeValueEdit(false, "");
        break;
    case TRV_RULE_TYPE_EXTENSION:
    case TRV_RULE_TYPE_USER:
    case TRV_RULE_TYPE_GROUP:
    case TRV_RULE_TYPE_UDOM:
    case TRV_RULE_TYPE_GDOM:
        prepare(kOpsExt, SlotValue);
        MakeValueEdit(false, "");
        break;
    case TRV_RULE_TYPE_TEXT:
        prepare(kOpsText, SlotValue);
        MakeValueEdit(false, "");
        break;
    case TRV_RULE_TYPE_EXIF: {
        prepare(kOpsValue, SlotValue);
        m_TagBox = new QComboBox(this);
        m_TagBox->setFixedSize(128, 24);
        if (m_UserConfig) {
            const TRV_ConfigObj* tags = m_UserConfig->GetExifTags();
            for (const TRV_Field* field = tags->GetFieldList()->GetHead(); field; field = field->GetNext()) {
                const char* value = field->IsConfigObj() ? nullptr : field->GetValue();
                if (!value || !field->GetName())
                    continue;
                m_TagBox->addItem(QString::fromUtf8(field->GetName()),
                                  QVariant(static_cast<uint>(strtoul(value, nullptr, 10))));
            }
        }
        TRV_FixComboSize(m_TagBox, 128, 24);
        m_Layout->insertWidget(1, m_TagBox);
        MakeValueEdit(false, "");
        break;
    }
    case TRV_RULE_TYPE_HASH:
    case TRV_RULE_TYPE_PROGRAM: {
        if (ruleType == TRV_RULE_TYPE_HASH)
            prepare(kOpsHash, SlotValue | SlotOption);
        else
            prepare(kOpsValue, SlotValue | SlotOption);
        if (!m_OptionBox) {
            m_OptionBox = new QComboBox(this);
            m_OptionBox->setFixedSize(108, 24);
            m_OptionBox->setMaxVisibleItems(20);
            m_Layout->insertWidget(1, m_OptionBox);
        }
        m_OptionBox->clear();
        if (ruleType == TRV_RULE_TYPE_HASH) {
            for (uint32_t type : kHashTypes)
                m_OptionBox->addItem(QString::fromUtf8(TRV_GetSignatureSName(type)), QVariant(static_cast<uint>(type)));
        } else {
            for (const ProgramField& field : kProgramFields)
                m_OptionBox->addItem(QString::fromUtf8(field.Label), QVariant(field.Mode));
        }
        m_OptionBox->setFixedSize(std::max(108, m_OptionBox->sizeHint().width()), 24);
        MakeValueEdit(false, "");
        break;
    }
    case TRV_RULE_TYPE_CMD:
        prepare(kOpsCmd, 0);
        m_CommandEdit = new QLineEdit(this);
        m_CommandEdit->setFixedHeight(24);
        m_CommandEdit->setMaxLength(130);
        m_CommandEdit->setPlaceholderText("Command");
        connect(m_CommandEdit, &QLineEdit::returnPressed, this, &TRV_SearchRuleControl::EnterPressed);
        m_Layout->insertWidget(1, m_CommandEdit, 1);
        MakeValueEdit(false, "");
        m_ValueEdit->setPlaceholderText("Text in its output");
        break;
    case TRV_RULE_TYPE_PATTERN:
        prepare(kOpsPattern, SlotValue);
        MakeValueEdit(false, "");
        delete m_ValueSpin;
        m_ValueSpin = nullptr;
        MakeSpin(2147483647, "Pos: ", "");
        break;
    case TRV_RULE_TYPE_SIZE:
        prepare(kOpsNumber, SlotSpin | SlotUnits);
        MakeSpin(1048576, "", "");
        {
            const char* const units[] = {TRV_SearchRuleSize::GetUnitsName(TRV_SIZE_UNITS_BYTES),
                                         TRV_SearchRuleSize::GetUnitsName(TRV_SIZE_UNITS_KBYTES),
                                         TRV_SearchRuleSize::GetUnitsName(TRV_SIZE_UNITS_MBYTES),
                                         TRV_SearchRuleSize::GetUnitsName(TRV_SIZE_UNITS_GBYTES)};
            MakeUnits(units, 4);
        }
        break;
    case TRV_RULE_TYPE_NLENGTH:
    case TRV_RULE_TYPE_PLENGTH:
    case TRV_RULE_TYPE_FLENGTH:
    case TRV_RULE_TYPE_EXTLENGTH:
        prepare(kOpsNumber, SlotSpin);
        MakeSpin(4096, "", " Characters");
        break;
    case TRV_RULE_TYPE_DEPTH:
        prepare(kOpsNumber, SlotSpin);
        MakeSpin(100, "", " Levels");
        break;
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME:
        prepare(kOpsTime, SlotSpin | SlotUnits);
        MakeSpin(100000, "", "");
        MakeUnits(kTimeUnits, 7);
        break;
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
        prepare(kOpsDate, SlotDate);
        if (!m_DateEdit) {
            m_DateEdit = new QDateEdit(QDate::currentDate(), this);
            m_DateEdit->setFixedHeight(24);
            m_DateEdit->setDisplayFormat("dd-MMM-yyyy");
            m_DateEdit->setCalendarPopup(true);
            m_Layout->addWidget(m_DateEdit, 1);
        }
        break;
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR:
        prepare(kOpsDate, SlotTime);
        if (!m_TimeEdit) {
            m_TimeEdit = new QTimeEdit(QTime::currentTime(), this);
            m_TimeEdit->setFixedHeight(24);
            m_Layout->addWidget(m_TimeEdit, 1);
        }
        break;
    case TRV_RULE_TYPE_ATTR:
    case TRV_RULE_TYPE_DACL:
    case TRV_RULE_TYPE_AWDAY:
    case TRV_RULE_TYPE_CWDAY:
    case TRV_RULE_TYPE_MWDAY:
    case TRV_RULE_TYPE_CATEGORY: {
        const SelectionRow* row = FindSelectionRow(ruleType);
        PrepareKind(ruleType, row->Operators, row->OperatorCount, SlotValue | SlotSelect);
        m_Selection.Reset(ruleType);
        MakeValueEdit(true, row->Prompt);
        selectButton();
        break;
    }
    case TRV_RULE_TYPE_CMDEX:
        prepare(kOpsCmdEx, SlotValue | SlotSelect);
        if (!m_CmdExRule) {
            m_CmdExRule.reset(new (std::nothrow) TRV_SearchRuleCmdEx());
            if (!m_CmdExRule)
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create CmdEx rule");
        }
        MakeValueEdit(true, "Add Meta Search Rules");
        selectButton();
        break;
    case TRV_RULE_TYPE_LIST:
        prepare(kOpsNested, SlotValue | SlotSelect);
        if (!m_NestedRules) {
            m_NestedRules.reset(new (std::nothrow) TRV_SearchRuleList());
            if (!m_NestedRules)
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create nested rule list");
        }
        MakeValueEdit(true, "Add Nested Search Rules");
        selectButton();
        break;
    case TRV_RULE_TYPE_MATCH:
        prepare(kOpsMatch, SlotValue);
        MakeValueEdit(true, "Match All Files");
        break;
    default:
        m_Rebuilding = 0;
        return 0;
    }
    m_Rebuilding = 0;
    if (ruleType == TRV_RULE_TYPE_ATIME || ruleType == TRV_RULE_TYPE_CTIME || ruleType == TRV_RULE_TYPE_MTIME)
        ApplyRangeOperator(ruleType, TRV_RULE_OP_TODAY);
    if (!isHidden())
        m_Layout->activate();
    return 1;
}

void TRV_SearchRuleControl::OperatorChanged(int index)
{
    if (m_Rebuilding)
        return;
    QVariant data = m_OperatorBox->itemData(index);
    if (!data.isValid())
        return;
    ApplyRangeOperator(m_CurrentKind, data.toUInt());
}

void TRV_SearchRuleControl::ApplyRangeOperator(uint32_t ruleType, uint32_t op)
{
    auto rangeLabel = [&]() {
        if (!m_RangeLabel) {
            m_RangeLabel = new QLabel("To:", this);
            m_RangeLabel->setFixedHeight(24);
            m_RangeLabel->setAlignment(Qt::AlignCenter);
            m_Layout->insertWidget(3, m_RangeLabel);
        }
    };
    auto rangeSpin = [&](int maximum, const char* suffix, int value) {
        rangeLabel();
        if (!m_RangeSpin) {
            m_RangeSpin = new QSpinBox(this);
            m_RangeSpin->setFixedHeight(24);
            m_RangeSpin->setMinimumWidth(64);
            m_RangeSpin->setRange(0, maximum);
            m_RangeSpin->setSuffix(QString::fromUtf8(suffix));
            m_RangeSpin->setValue(value);
            m_Layout->insertWidget(4, m_RangeSpin, 1);
        }
    };
    bool range = IsRangeOp(op);
    switch (ruleType) {
    case TRV_RULE_TYPE_SIZE:
        if (range)
            rangeSpin(1048576, "", 0);
        else
            RemoveRange();
        break;
    case TRV_RULE_TYPE_NLENGTH:
    case TRV_RULE_TYPE_PLENGTH:
    case TRV_RULE_TYPE_FLENGTH:
    case TRV_RULE_TYPE_EXTLENGTH:
        if (range)
            rangeSpin(4096, " Characters", 1000);
        else
            RemoveRange();
        break;
    case TRV_RULE_TYPE_DEPTH:
        if (range)
            rangeSpin(100, " Levels", 10);
        else
            RemoveRange();
        break;
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME: {
        if (range)
            rangeSpin(1000000, "", 0);
        else
            RemoveRange();
        bool relative = op >= TRV_RULE_OP_TODAY && op <= 18;
        if (m_ValueSpin)
            m_ValueSpin->setEnabled(!relative);
        if (m_UnitsBox)
            m_UnitsBox->setEnabled(!relative);
        break;
    }
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
        if (range) {
            rangeLabel();
            if (!m_RangeDateEdit) {
                m_RangeDateEdit = new QDateEdit(QDate::currentDate(), this);
                m_RangeDateEdit->setFixedHeight(24);
                m_RangeDateEdit->setDisplayFormat("dd-MMM-yyyy");
                m_RangeDateEdit->setCalendarPopup(true);
                m_Layout->insertWidget(4, m_RangeDateEdit, 1);
            }
        } else {
            RemoveRange();
        }
        break;
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR:
        if (range) {
            rangeLabel();
            if (!m_RangeTimeEdit) {
                m_RangeTimeEdit = new QTimeEdit(QTime::currentTime(), this);
                m_RangeTimeEdit->setFixedHeight(24);
                m_Layout->insertWidget(4, m_RangeTimeEdit, 1);
            }
        } else {
            RemoveRange();
        }
        break;
    default:
        break;
    }
}

void TRV_SearchRuleControl::EnterPressed()
{
    emit ReturnPressed();
}

// ---------------------------------------------------------------------------
// Selections.

void TRV_SearchRuleControl::SelectValue()
{
    switch (m_CurrentKind) {
    case TRV_RULE_TYPE_ATTR:
    case TRV_RULE_TYPE_AWDAY:
    case TRV_RULE_TYPE_CWDAY:
    case TRV_RULE_TYPE_MWDAY:
    case TRV_RULE_TYPE_DACL:
    case TRV_RULE_TYPE_CATEGORY:
        SelectSelection();
        break;
    case TRV_RULE_TYPE_LIST:
        EditCompositeRule();
        break;
    case TRV_RULE_TYPE_CMDEX:
        EditCmdExRule();
        break;
    default:
        break;
    }
}

int TRV_SearchRuleControl::BuildAttrMaskDescription(uint32_t mask, char* buffer, uint32_t size)
{
    snprintf(buffer, size, "%s", TRV_SearchRuleSelection::DescribeAttributes(mask).c_str());
    return 1;
}

int TRV_SearchRuleControl::BuildWDayMaskDescription(uint32_t mask, char* buffer, uint32_t size)
{
    snprintf(buffer, size, "%s", TRV_SearchRuleSelection::DescribeWeekDays(mask).c_str());
    return static_cast<int>(strlen(buffer));
}

int TRV_SearchRuleControl::SelectAttributes()
{
    return SelectSelection();
}

int TRV_SearchRuleControl::SelectWeekDays()
{
    return SelectSelection();
}

int TRV_SearchRuleControl::SelectDacl()
{
    return SelectSelection();
}

int TRV_SearchRuleControl::SelectCategory()
{
    return SelectSelection();
}

int TRV_SearchRuleControl::SelectSelection()
{
    // Every plug-in only where every kind is offered; else the default one.
    if (!m_Selection.Select(this, m_Config, m_UserConfig, m_UserConfig ? m_UserConfig->GetParams() : nullptr,
                            m_KindMode == TRV_RULE_KINDS_ALL ? 1 : 0))
        return 0;
    ShowSelection();
    return 1;
}

void TRV_SearchRuleControl::ShowSelection()
{
    const SelectionRow* row = FindSelectionRow(m_CurrentKind);
    if (m_ValueEdit && row)
        m_ValueEdit->setText(QString::fromStdString(m_Selection.DescribeOr(row->Prompt)));
}

void TRV_SearchRuleControl::ShowCountSummary()
{
    if (!m_ValueEdit)
        return;
    if (m_CurrentKind == TRV_RULE_TYPE_LIST && m_NestedRules) {
        uint32_t count = m_NestedRules->GetRuleCount();
        m_ValueEdit->setText(count ? QString("%1 Nested Search Rule%2").arg(count).arg(count == 1 ? "" : "s")
                                   : QString("Add Nested Search Rules"));
    } else if (m_CurrentKind == TRV_RULE_TYPE_CMDEX && m_CmdExRule) {
        const TRV_SearchPatternSet* root = m_CmdExRule->GetPatterns();
        uint32_t patterns = root->GetPatternCount();
        uint32_t sets = root->GetSetCount();
        if (patterns)
            m_ValueEdit->setText(QString("%1 Meta Search Rule%2").arg(patterns).arg(patterns == 1 ? "" : "s"));
        else if (sets)
            m_ValueEdit->setText(QString("%1 Meta Search Set%2").arg(sets).arg(sets == 1 ? "" : "s"));
        else
            m_ValueEdit->setText("Add Meta Search Rules");
    }
}

int TRV_SearchRuleControl::EditCmdExRule()
{
    if (!m_CmdExRule) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::EditCmdExRule: internal error");
        return 0;
    }
    std::unique_ptr<TRV_SearchRuleCmdEx> copy(m_CmdExRule->Clone());
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::EditCmdExRule: cannot copy command rule object");
        return 0;
    }
    copy->GetPatterns()->SetLogic(static_cast<uint32_t>(std::max(0, m_OperatorBox->currentIndex())));
    TRV_SearchRuleCmdExDlg dialog(this, copy.get());
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateRule();
    if (!m_CmdExRule->SetContent(copy.get()))
        return 0;
    ShowCountSummary();
    m_OperatorBox->setCurrentIndex(static_cast<int>(m_CmdExRule->GetPatterns()->GetLogic()));
    return 1;
}

int TRV_SearchRuleControl::EditCompositeRule()
{
    if (!m_NestedRules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::EditCompositeRule: internal error");
        return 0;
    }
    TRV_SearchRulesDialog dialog(this, m_Config, m_UserConfig, "Nested File Search Rules", 0);
    if (!dialog.FillDialog(m_NestedRules.get()))
        return 0;
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The dialog writes into a copy first, so a failed write leaves the
    // row's nested list as it was.
    TRV_SearchRuleList edited;
    edited.SetRuleLogic(m_NestedRules->GetRuleLogic());
    if (!dialog.UpdateSearchRules(&edited) || !m_NestedRules->SetContent(m_UserConfig, &edited))
        return 0;
    ShowCountSummary();
    return 1;
}

// ---------------------------------------------------------------------------
// Checks.

int TRV_SearchRuleControl::Refuse(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", QString::fromUtf8(text));
    return 0;
}

int TRV_SearchRuleControl::Internal(QWidget* parent, const char* check)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Critical, "Error",
                           QString("TRV_SearchRuleControl::%1: Internal error.").arg(check));
    return 0;
}

int TRV_SearchRuleControl::CurrentOperator() const
{
    QVariant data = m_OperatorBox->currentData();
    return data.isValid() ? data.toInt() : -1;
}

void TRV_SearchRuleControl::SelectOperator(uint32_t op)
{
    m_OperatorBox->setCurrentIndex(m_OperatorBox->findData(QVariant(static_cast<int>(op))));
}

int TRV_SearchRuleControl::ValidateRange(QWidget* parent, int first, int second, const char* equal,
                                         const char* invalid)
{
    if (first == second)
        return Refuse(parent, equal);
    if (second < first)
        return Refuse(parent, invalid);
    return 1;
}

int TRV_SearchRuleControl::Validate(QWidget* parent)
{
    uint32_t code = GetRuleTypeCode();
    int op = CurrentOperator();
    bool range = op >= 0 && IsRangeOp(static_cast<uint32_t>(op));
    auto valueText = [&](const char* check, const char* message) {
        if (!m_ValueEdit)
            return Internal(parent, check);
        return m_ValueEdit->text().isEmpty() ? Refuse(parent, message) : 1;
    };
    // An expression the engine cannot compile fails the run: refused here.
    auto pattern = [&](const char* check, const char* message) {
        if (!valueText(check, message))
            return 0;
        if (op != static_cast<int>(TRV_RULE_OP_REGEX))
            return 1;
        const std::string problem = TRV_RegexValueProblem(m_ValueEdit->text().toStdString());
        return problem.empty() ? 1 : Refuse(parent, problem.c_str());
    };
    auto numbers = [&](const char* check, const char* equal, const char* invalid) {
        if (!m_ValueSpin || (range && !m_RangeSpin))
            return Internal(parent, check);
        return range ? ValidateRange(parent, m_ValueSpin->value(), m_RangeSpin->value(), equal, invalid) : 1;
    };
    switch (code) {
    case TRV_RULE_TYPE_NAME:
        return pattern("ValidateRuleName", "Enter a file name pattern to search for.");
    case TRV_RULE_TYPE_FULLNAME:
    case TRV_RULE_TYPE_PATH:
    case TRV_RULE_TYPE_DIRNAME:
    case TRV_RULE_TYPE_TOPDIR:
    case TRV_RULE_TYPE_NAMEONLY:
        return pattern("ValidateRuleName", "Enter a file name or directory pattern to search for.");
    case TRV_RULE_TYPE_EXTENSION:
        return valueText("ValidateRuleName", "Enter a file extension pattern to search for.");
    case TRV_RULE_TYPE_USER:
    case TRV_RULE_TYPE_GROUP:
    case TRV_RULE_TYPE_UDOM:
    case TRV_RULE_TYPE_GDOM:
        return valueText("ValidateRuleUser", "Enter a user/group name pattern to search for.");
    case TRV_RULE_TYPE_TEXT:
        return pattern("ValidateRuleText", "Enter a text string to search for.");
    case TRV_RULE_TYPE_PATTERN:
        if (!valueText("ValidateRulePattern", "Enter a HEX pattern to search for."))
            return 0;
        if (!IsHexPatternText(m_ValueEdit->text().toStdString()))
            return Refuse(parent, kHexPatternMessage);
        return 1;
    case TRV_RULE_TYPE_HASH:
        if (!valueText("ValidateRuleHash", "Enter a hash signature to search for."))
            return 0;
        if (m_OptionBox) {
            const std::string problem =
                TRV_HashValueProblem(m_ValueEdit->text().toStdString(), m_OptionBox->currentData().toUInt());
            if (!problem.empty())
                return Refuse(parent, problem.c_str());
        }
        return 1;
    case TRV_RULE_TYPE_EXIF:
        if (!valueText("ValidateRuleExif", "Enter an EXIF TAG value to search for."))
            return 0;
        if (!m_TagBox || !m_TagBox->currentData().isValid() || m_TagBox->currentData().toUInt() == 0)
            return Refuse(parent, "Select the EXIF tag to search for.");
        return 1;
    case TRV_RULE_TYPE_PROGRAM:
        return valueText("ValidateRuleProgram", "Enter a program file value to search for.");
    case TRV_RULE_TYPE_CMD:
        if (!m_CommandEdit || !m_ValueEdit)
            return Internal(parent, "ValidateRuleCmd");
        if (m_CommandEdit->text().isEmpty())
            return Refuse(parent, "Enter a command to execute.");
        if (m_ValueEdit->text().isEmpty())
            return Refuse(parent, "Enter a text string to search for.");
        return 1;
    case TRV_RULE_TYPE_CATEGORY:
    case TRV_RULE_TYPE_ATTR:
    case TRV_RULE_TYPE_AWDAY:
    case TRV_RULE_TYPE_CWDAY:
    case TRV_RULE_TYPE_MWDAY:
    case TRV_RULE_TYPE_DACL: {
        const SelectionRow* row = FindSelectionRow(code);
        return !row->Refusal || m_Selection.IsSelected() ? 1 : Refuse(parent, row->Refusal);
    }
    case TRV_RULE_TYPE_CMDEX:
        if (!m_CmdExRule) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::ValidateRuleCmdEx: internal error");
            return 0;
        }
        if (m_CmdExRule->GetCommandCount() == 0)
            return Refuse(parent, "Please, specify at least one meta search command.");
        if (m_CmdExRule->GetPatterns()->GetPatternCount() == 0 && m_CmdExRule->GetPatterns()->GetSetCount() == 0)
            return Refuse(parent, "Please, specify at least one meta search pattern.");
        return 1;
    case TRV_RULE_TYPE_LIST:
        if (!m_NestedRules) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::ValidateRuleComposite: internal error");
            return 0;
        }
        return m_NestedRules->GetRuleCount() ? 1 : Refuse(parent, "The list of nested file search rules is empty.");
    case TRV_RULE_TYPE_SIZE:
        return numbers("ValidateRuleSize", "The specified file size range values are equal.",
                       "The specified file size range is invalid.");
    case TRV_RULE_TYPE_NLENGTH:
    case TRV_RULE_TYPE_PLENGTH:
    case TRV_RULE_TYPE_FLENGTH:
    case TRV_RULE_TYPE_EXTLENGTH:
        return numbers("ValidateRuleLength", "The specified file name length range values are equal.",
                       "The specified name length range is invalid.");
    case TRV_RULE_TYPE_DEPTH:
        return numbers("ValidateRuleDepth", "The specified file name depth range values are equal.",
                       "The specified name depth range is invalid.");
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME:
        return numbers("ValidateRuleTime", "The specified time range values are equal.",
                       "The specified time range is invalid.");
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
        if (!m_DateEdit || (range && !m_RangeDateEdit))
            return Internal(parent, "ValidateRuleDate");
        if (!range)
            return 1;
        if (m_DateEdit->date() == m_RangeDateEdit->date())
            return Refuse(parent, "The specified date range values are equal.");
        return m_RangeDateEdit->date() < m_DateEdit->date() ? Refuse(parent, "The specified date range is invalid.")
                                                           : 1;
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR: {
        if (!m_TimeEdit || (range && !m_RangeTimeEdit))
            return Internal(parent, "ValidateRuleHour");
        if (!range)
            return 1;
        int first = m_TimeEdit->time().msecsSinceStartOfDay() / 1000;
        int second = m_RangeTimeEdit->time().msecsSinceStartOfDay() / 1000;
        return ValidateRange(parent, first, second, "The specified date range values are equal.",
                             "The specified date range is invalid.");
    }
    case TRV_RULE_TYPE_MATCH:
        return 1;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::Validate: unsupported rule type - %" PRIu32, code);
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Storing into rules.

int TRV_SearchRuleControl::AddRule(TRV_SearchRuleList* list)
{
    TRV_SearchRuleFactory factory(m_UserConfig, m_FactoryOption);
    TRV_SearchRule* rule = nullptr;
    if (!list->AddRule(&factory, GetRuleTypeCode(), &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID) || !rule)
        return 0;
    return UpdateRule(rule);
}

int TRV_SearchRuleControl::UpdateRule(TRV_SearchRuleList* list, uint32_t ruleId)
{
    uint32_t code = GetRuleTypeCode();
    TRV_SearchRule* old = nullptr;
    if (!list->GetRule(ruleId, &old) || !old) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid rule id - %" PRIu32, ruleId);
        return 0;
    }
    if (old->GetRuleType() == code)
        return UpdateRule(old);
    uint32_t position = 0;
    for (const auto* node = list->GetRuleList()->GetHead(); node && node->m_Item != old; node = node->m_Next)
        ++position;
    // The new rule is made and filled first; the old one goes only when
    // that worked, so a failure leaves the list as it was.
    TRV_SearchRuleFactory factory(m_UserConfig, m_FactoryOption);
    TRV_SearchRule* rule = nullptr;
    if (!list->AddRule(&factory, code, &rule, position, TRV_RULE_NEXT_ID) || !rule)
        return 0;
    if (!UpdateRule(rule)) {
        list->DeleteRule(rule->GetRuleId());
        return 0;
    }
    list->DeleteRule(ruleId);
    return 1;
}

int TRV_SearchRuleControl::UpdateRule(TRV_SearchRule* rule)
{
    int result = StoreRule(rule);
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::AddRule: unsupported rule type - %" PRIu32, rule->GetRuleType());
        return 0;
    }
    return result;
}

// 1 stored, 0 a store failed (reported), -1 a type without a store.
int TRV_SearchRuleControl::StoreRule(TRV_SearchRule* rule)
{
    int opValue = CurrentOperator();
    uint32_t op = opValue < 0 ? 0 : static_cast<uint32_t>(opValue);
    std::string value = m_ValueEdit ? m_ValueEdit->text().toStdString() : std::string();
    // The spin boxes and units of the number kinds; the second value only
    // for a range operator.
    const auto firstValue = [this] { return m_ValueSpin ? static_cast<uint32_t>(m_ValueSpin->value()) : 0u; };
    const auto hasSecondValue = [this, op] { return IsRangeOp(op) && m_RangeSpin; };
    const auto secondValue = [this] { return static_cast<uint32_t>(m_RangeSpin->value()); };
    const auto units = [this] { return m_UnitsBox ? static_cast<uint32_t>(m_UnitsBox->currentIndex()) : 0u; };
    switch (rule->GetRuleType()) {
    case TRV_RULE_TYPE_NAME:
    case TRV_RULE_TYPE_FULLNAME:
    case TRV_RULE_TYPE_PATH:
    case TRV_RULE_TYPE_DIRNAME:
    case TRV_RULE_TYPE_TOPDIR:
    case TRV_RULE_TYPE_NAMEONLY:
        if (auto* name = dynamic_cast<TRV_SearchRuleName*>(rule)) {
            name->SetOperator(op);
            return name->SetValue(value.c_str());
        }
        return 0;
    case TRV_RULE_TYPE_EXTENSION:
        if (auto* ext = dynamic_cast<TRV_SearchRuleExt*>(rule)) {
            ext->SetOperator(op);
            return ext->SetExtData(value.c_str()) && ext->ParseExtensions();
        }
        return 0;
    case TRV_RULE_TYPE_USER:
    case TRV_RULE_TYPE_GROUP:
    case TRV_RULE_TYPE_UDOM:
    case TRV_RULE_TYPE_GDOM:
        if (auto* user = dynamic_cast<TRV_SearchRuleUser*>(rule)) {
            user->SetOperator(op);
            return user->SetValue(value.c_str());
        }
        return 0;
    case TRV_RULE_TYPE_TEXT:
        if (auto* text = dynamic_cast<TRV_SearchRuleText*>(rule)) {
            text->SetOperator(op);
            return value.empty() ? 1 : text->SetText(value.c_str());
        }
        return 0;
    case TRV_RULE_TYPE_EXIF:
        if (auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule)) {
            exif->SetOperator(op);
            exif->SetTag(m_TagBox && m_TagBox->currentData().isValid() ? m_TagBox->currentData().toUInt() : 0);
            return exif->SetValue(value.c_str());
        }
        return 0;
    case TRV_RULE_TYPE_PROGRAM:
        if (auto* program = dynamic_cast<TRV_SearchRuleProgram*>(rule)) {
            program->SetMode(m_OptionBox ? m_OptionBox->currentData().toUInt() : 0);
            program->SetOperator(op);
            return program->SetValue(value.c_str());
        }
        return 0;
    case TRV_RULE_TYPE_HASH:
        if (auto* hash = dynamic_cast<TRV_SearchRuleHash*>(rule)) {
            hash->SetOperator(op);
            hash->SetHashType(m_OptionBox ? m_OptionBox->currentData().toUInt() : 0);
            return hash->SetValue(value.c_str());
        }
        return 0;
    case TRV_RULE_TYPE_CMD:
        if (auto* cmd = dynamic_cast<TRV_SearchRuleCmd*>(rule)) {
            cmd->SetOperator(op);
            cmd->SetCommand(m_CommandEdit ? m_CommandEdit->text().toUtf8().constData() : "");
            cmd->SetOutputText(value.c_str());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_PATTERN:
        if (auto* pattern = dynamic_cast<TRV_SearchRulePattern*>(rule)) {
            pattern->SetOperator(op);
            pattern->SetPos(m_ValueSpin ? static_cast<uint64_t>(m_ValueSpin->value()) : 0);
            return pattern->SetPattern(value.c_str());
        }
        return 0;
    case TRV_RULE_TYPE_SIZE:
        if (auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule)) {
            if (!IsNumberOperator(op, "UpdateRuleSize", "size"))
                return 0;
            size->SetOperator(op);
            size->SetSize1(firstValue());
            size->SetUnits(units());
            if (hasSecondValue())
                size->SetSize2(secondValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_NLENGTH:
    case TRV_RULE_TYPE_PLENGTH:
    case TRV_RULE_TYPE_FLENGTH:
    case TRV_RULE_TYPE_EXTLENGTH:
        if (auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule)) {
            if (!IsNumberOperator(op, "UpdateRuleLength", "length"))
                return 0;
            length->SetOperator(op);
            length->SetLength1(firstValue());
            if (hasSecondValue())
                length->SetLength2(secondValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_DEPTH:
        if (auto* depth = dynamic_cast<TRV_SearchRuleDepth*>(rule)) {
            if (!IsNumberOperator(op, "UpdateRuleDepth", "length"))
                return 0;
            depth->SetOperator(op);
            depth->SetValue1(firstValue());
            if (hasSecondValue())
                depth->SetValue2(secondValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME:
        if (auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule)) {
            time->SetOperator(op);
            if (op >= TRV_RULE_OP_TODAY && op <= 18) {
                time->SetTime1(0);
                time->SetUnits(0);
                return 1;
            }
            if (!IsNumberOperator(op, "UpdateRuleTime", "time"))
                return 0;
            time->SetTime1(firstValue());
            time->SetUnits(units());
            if (hasSecondValue())
                time->SetTime2(secondValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR:
        if (auto* clock = dynamic_cast<TRV_SearchRuleClock*>(rule)) {
            bool isDate = dynamic_cast<TRV_SearchRuleDate*>(rule) != nullptr;
            const bool known = isDate ? IsNumberOperator(op, "UpdateRuleDate", "date")
                                      : IsNumberOperator(op, "UpdateRuleHour", "rule");
            if (!known)
                return 0;
            char text[32];
            auto dateText = [&](const QDate& date) {
                snprintf(text, sizeof(text), "%.4d:%.2d:%.2d", date.year(), date.month(), date.day());
            };
            auto timeText = [&](const QTime& time) {
                snprintf(text, sizeof(text), "%.2d:%.2d:%.2d", time.hour(), time.minute(), time.second());
            };
            clock->SetOperator(op);
            if (isDate) {
                if (!m_DateEdit)
                    return 0;
                dateText(m_DateEdit->date());
                clock->SetTime1(text);
                if (IsRangeOp(op) && m_RangeDateEdit) {
                    dateText(m_RangeDateEdit->date());
                    clock->SetTime2(text);
                }
            } else {
                if (!m_TimeEdit)
                    return 0;
                timeText(m_TimeEdit->time());
                clock->SetTime1(text);
                if (IsRangeOp(op) && m_RangeTimeEdit) {
                    timeText(m_RangeTimeEdit->time());
                    clock->SetTime2(text);
                }
            }
            return clock->Init(nullptr, nullptr, nullptr, nullptr);
        }
        return 0;
    case TRV_RULE_TYPE_ATTR:
    case TRV_RULE_TYPE_AWDAY:
    case TRV_RULE_TYPE_CWDAY:
    case TRV_RULE_TYPE_MWDAY:
    case TRV_RULE_TYPE_DACL:
    case TRV_RULE_TYPE_CATEGORY:
        return m_Selection.Store(rule, op);
    case TRV_RULE_TYPE_CMDEX:
        if (auto* cmdEx = dynamic_cast<TRV_SearchRuleCmdEx*>(rule)) {
            if (!m_CmdExRule) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::UpdateRuleCmdEx: internal error");
                return 0;
            }
            m_CmdExRule->GetPatterns()->SetLogic(static_cast<uint32_t>(std::max(0, m_OperatorBox->currentIndex())));
            return cmdEx->SetContent(m_CmdExRule.get());
        }
        return 0;
    case TRV_RULE_TYPE_LIST:
        if (auto* list = dynamic_cast<TRV_SearchRuleList*>(rule)) {
            if (!m_NestedRules) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::UpdateRuleComposite: internal error");
                return 0;
            }
            m_NestedRules->SetRuleLogic(static_cast<uint32_t>(std::max(0, m_OperatorBox->currentIndex())));
            if (!list->SetContent(m_UserConfig, m_NestedRules.get()))
                return 0;
            list->SetRuleLogic(m_NestedRules->GetRuleLogic());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_MATCH:
        return 1;
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------
// Loading from rules.

int TRV_SearchRuleControl::SetRule(TRV_SearchRule* rule)
{
    int result = rule ? LoadRule(rule) : -1;
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::SetRule: unsupported rule type - %" PRIu32,
                   rule ? rule->GetRuleType() : 0xFFFFFFFFu);
        return 0;
    }
    return result;
}

// 1 loaded, 0 a load failed, -1 a type without a row kind (or one the row's
// kind mode does not offer).
int TRV_SearchRuleControl::LoadRule(TRV_SearchRule* rule)
{
    uint32_t type = rule->GetRuleType();
    if (!SetRuleType(type))
        return -1;
    if (m_CurrentKind != type && !BuildKind(type))
        return -1;
    auto setText = [&](const char* text) {
        if (m_ValueEdit)
            m_ValueEdit->setText(QString::fromUtf8(text ? text : ""));
    };
    switch (type) {
    case TRV_RULE_TYPE_NAME:
    case TRV_RULE_TYPE_FULLNAME:
    case TRV_RULE_TYPE_PATH:
    case TRV_RULE_TYPE_DIRNAME:
    case TRV_RULE_TYPE_TOPDIR:
    case TRV_RULE_TYPE_NAMEONLY:
        if (auto* name = dynamic_cast<TRV_SearchRuleName*>(rule)) {
            SelectOperator(name->GetOperator());
            setText(name->GetValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_EXTENSION:
        if (auto* ext = dynamic_cast<TRV_SearchRuleExt*>(rule)) {
            SelectOperator(ext->GetOperator());
            setText(ext->GetExtData().c_str());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_USER:
    case TRV_RULE_TYPE_GROUP:
    case TRV_RULE_TYPE_UDOM:
    case TRV_RULE_TYPE_GDOM:
        if (auto* user = dynamic_cast<TRV_SearchRuleUser*>(rule)) {
            SelectOperator(user->GetOperator());
            setText(user->GetValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_TEXT:
        if (auto* text = dynamic_cast<TRV_SearchRuleText*>(rule)) {
            SelectOperator(text->GetOperator());
            setText(text->GetText());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_EXIF:
        if (auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule)) {
            SelectOperator(exif->GetOperator());
            if (m_TagBox) {
                int index = m_TagBox->findData(QVariant(static_cast<uint>(exif->GetTag())));
                if (index < 0 && exif->GetTag() != 0) {
                    // A tag that the user's table no longer names stays
                    // selectable, so that storing keeps it.
                    m_TagBox->addItem(QString("Tag %1").arg(exif->GetTag()), QVariant(static_cast<uint>(exif->GetTag())));
                    index = m_TagBox->count() - 1;
                }
                m_TagBox->setCurrentIndex(index);
            }
            setText(exif->GetValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_PROGRAM:
        if (auto* program = dynamic_cast<TRV_SearchRuleProgram*>(rule)) {
            if (m_OptionBox)
                m_OptionBox->setCurrentIndex(m_OptionBox->findData(QVariant(static_cast<int>(program->GetMode()))));
            SelectOperator(program->GetOperator());
            setText(program->GetValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_HASH:
        if (auto* hash = dynamic_cast<TRV_SearchRuleHash*>(rule)) {
            SelectOperator(hash->GetOperator());
            if (m_OptionBox)
                m_OptionBox->setCurrentIndex(m_OptionBox->findData(QVariant(static_cast<uint>(hash->GetHashType()))));
            setText(hash->GetValue());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_CMD:
        if (auto* cmd = dynamic_cast<TRV_SearchRuleCmd*>(rule)) {
            SelectOperator(cmd->GetOperator());
            if (m_CommandEdit)
                m_CommandEdit->setText(QString::fromUtf8(cmd->GetCommand()));
            setText(cmd->GetOutputText());
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_PATTERN:
        if (auto* pattern = dynamic_cast<TRV_SearchRulePattern*>(rule)) {
            SelectOperator(pattern->GetOperator());
            setText(pattern->GetPatternText().c_str());
            if (m_ValueSpin)
                m_ValueSpin->setValue(static_cast<int>(std::min<uint64_t>(pattern->GetPos(), 2147483647)));
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_SIZE:
        if (auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule)) {
            SelectOperator(size->GetOperator());
            if (m_ValueSpin)
                m_ValueSpin->setValue(static_cast<int>(std::min<uint64_t>(size->GetSize1(), 1048576)));
            if (m_RangeSpin)
                m_RangeSpin->setValue(static_cast<int>(std::min<uint64_t>(size->GetSize2(), 1048576)));
            if (m_UnitsBox)
                m_UnitsBox->setCurrentIndex(static_cast<int>(size->GetUnits()));
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_NLENGTH:
    case TRV_RULE_TYPE_PLENGTH:
    case TRV_RULE_TYPE_FLENGTH:
    case TRV_RULE_TYPE_EXTLENGTH:
        if (auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule)) {
            SelectOperator(length->GetOperator());
            if (m_ValueSpin)
                m_ValueSpin->setValue(static_cast<int>(length->GetLength1()));
            if (m_RangeSpin)
                m_RangeSpin->setValue(static_cast<int>(length->GetLength2()));
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_DEPTH:
        if (auto* depth = dynamic_cast<TRV_SearchRuleDepth*>(rule)) {
            SelectOperator(depth->GetOperator());
            if (m_ValueSpin)
                m_ValueSpin->setValue(static_cast<int>(depth->GetValue1()));
            if (m_RangeSpin)
                m_RangeSpin->setValue(static_cast<int>(depth->GetValue2()));
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME:
        if (auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule)) {
            SelectOperator(time->GetOperator());
            bool relative = time->GetOperator() >= TRV_RULE_OP_TODAY && time->GetOperator() <= 18;
            if (m_ValueSpin)
                m_ValueSpin->setValue(relative ? 0 : static_cast<int>(time->GetTime1()));
            if (m_RangeSpin)
                m_RangeSpin->setValue(static_cast<int>(time->GetTime2()));
            if (m_UnitsBox)
                m_UnitsBox->setCurrentIndex(relative ? 0 : static_cast<int>(time->GetUnits()));
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
        if (auto* date = dynamic_cast<TRV_SearchRuleDate*>(rule)) {
            SelectOperator(date->GetOperator());
            const tagTRV_DATE* first = date->GetDate1();
            if (m_DateEdit && first->Year)
                m_DateEdit->setDate(QDate(first->Year, first->Month, first->Day));
            const tagTRV_DATE* second = date->GetDate2();
            if (m_RangeDateEdit && second->Year)
                m_RangeDateEdit->setDate(QDate(second->Year, second->Month, second->Day));
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR:
        if (auto* hour = dynamic_cast<TRV_SearchRuleHour*>(rule)) {
            SelectOperator(hour->GetOperator());
            const tagTRV_TIME* first = hour->GetTimeOfDay1();
            if (m_TimeEdit)
                m_TimeEdit->setTime(QTime(first->Hour, first->Minute, first->Second));
            const tagTRV_TIME* second = hour->GetTimeOfDay2();
            if (m_RangeTimeEdit)
                m_RangeTimeEdit->setTime(QTime(second->Hour, second->Minute, second->Second));
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_ATTR:
    case TRV_RULE_TYPE_AWDAY:
    case TRV_RULE_TYPE_CWDAY:
    case TRV_RULE_TYPE_MWDAY:
    case TRV_RULE_TYPE_DACL:
    case TRV_RULE_TYPE_CATEGORY: {
        uint32_t op = 0;
        if (!m_Selection.Load(rule, &op))
            return 0;
        SelectOperator(op);
        ShowSelection();
        return 1;
    }
    case TRV_RULE_TYPE_CMDEX:
        if (auto* cmdEx = dynamic_cast<TRV_SearchRuleCmdEx*>(rule)) {
            if (!m_CmdExRule) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::SetRuleCmdEx: internal error");
                return 0;
            }
            if (!m_CmdExRule->SetContent(cmdEx))
                return 0;
            m_OperatorBox->setCurrentIndex(static_cast<int>(m_CmdExRule->GetPatterns()->GetLogic()));
            ShowCountSummary();
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_LIST:
        if (auto* list = dynamic_cast<TRV_SearchRuleList*>(rule)) {
            if (!m_NestedRules) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::SetRuleComposite: internal error");
                return 0;
            }
            if (!m_NestedRules->SetContent(m_UserConfig, list))
                return 0;
            m_NestedRules->SetRuleLogic(list->GetRuleLogic());
            // A logic outside the five choices keeps the list's own logic
            // (the box shows none then).
            m_OperatorBox->setCurrentIndex(m_OperatorBox->findData(QVariant(static_cast<int>(list->GetRuleLogic()))));
            ShowCountSummary();
            return 1;
        }
        return 0;
    case TRV_RULE_TYPE_MATCH:
        return 1;
    default:
        return -1;
    }
}
