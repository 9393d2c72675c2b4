#include "ruleeditors/TRV_SearchRuleControl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "reportstore/TRV_HbkNames.h"
#include "ruleeditors/TRV_HbkRuleComposite.h"
#include "ruleeditors/TRV_HbkRuleSelectionWidget.h"
#include "ruleeditors/TRV_SearchRuleSelection.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"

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

}  // namespace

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
    : QWidget(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_FactoryOption(factoryOption),
      m_KindMode(kindMode),
      m_Widgets(config, userConfig)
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
// Kind switching.

void TRV_SearchRuleControl::RuleTypeChanged(int index)
{
    QVariant data = m_KindBox->itemData(index);
    if (!data.isValid())
        return;
    uint32_t code = data.toUInt();
    if (!BuildKind(code))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::RuleTypeChanged: unsupported rule type - %" PRIu32, code);
}

int TRV_SearchRuleControl::BuildKind(uint32_t ruleType)
{
    m_Rebuilding = 1;
    TRV_HbkSearchRuleWidget* kind = m_Widgets.CreateRowWidget(this, ruleType, m_KindMode);
    m_Rebuilding = 0;
    if (!kind)
        return 0;
    // The number, date or time entered goes on into the kind that has the
    // same control.
    if (m_Kind)
        kind->TakeCarriedControls(*m_Kind);
    delete m_Kind;
    m_Kind = kind;
    m_CurrentKind = ruleType;
    // Enter in any of the kind's text fields is the row's.
    for (QLineEdit* edit : kind->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        connect(edit, &QLineEdit::returnPressed, this, &TRV_SearchRuleControl::EnterPressed);
    m_Layout->addWidget(kind, 1);
    if (!isHidden())
        m_Layout->activate();
    return 1;
}

// The kind widget follows its own operator box; this shows the current
// operator's widgets again.
void TRV_SearchRuleControl::OperatorChanged(int)
{
    if (!m_Rebuilding && m_Kind)
        m_Kind->ApplyOperator();
}

void TRV_SearchRuleControl::EnterPressed()
{
    emit ReturnPressed();
}

// ---------------------------------------------------------------------------
// Selections.

void TRV_SearchRuleControl::SelectValue()
{
    if (m_Kind)
        m_Kind->SelectValue();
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
    return m_Kind ? m_Kind->SelectValue() : 0;
}

int TRV_SearchRuleControl::EditCompositeRule()
{
    return m_Kind ? m_Kind->SelectValue() : 0;
}

int TRV_SearchRuleControl::EditCmdExRule()
{
    return m_Kind ? m_Kind->SelectValue() : 0;
}

// ---------------------------------------------------------------------------
// The kind widget's controls.

template <class Widget>
Widget* TRV_SearchRuleControl::Control(TRV_HbkSearchRuleWidget::Control control) const
{
    return m_Kind ? qobject_cast<Widget*>(m_Kind->GetControl(control)) : nullptr;
}

QLineEdit* TRV_SearchRuleControl::GetValueEdit() const
{
    return Control<QLineEdit>(TRV_HbkSearchRuleWidget::ControlValue);
}

QLineEdit* TRV_SearchRuleControl::GetCommandEdit() const
{
    return Control<QLineEdit>(TRV_HbkSearchRuleWidget::ControlCommand);
}

QSpinBox* TRV_SearchRuleControl::GetValueSpin() const
{
    return Control<QSpinBox>(TRV_HbkSearchRuleWidget::ControlSpin);
}

QSpinBox* TRV_SearchRuleControl::GetRangeSpin() const
{
    return Control<QSpinBox>(TRV_HbkSearchRuleWidget::ControlRangeSpin);
}

QLabel* TRV_SearchRuleControl::GetRangeLabel() const
{
    return Control<QLabel>(TRV_HbkSearchRuleWidget::ControlRangeLabel);
}

QComboBox* TRV_SearchRuleControl::GetUnitsBox() const
{
    return Control<QComboBox>(TRV_HbkSearchRuleWidget::ControlUnits);
}

QDateEdit* TRV_SearchRuleControl::GetDateEdit() const
{
    return Control<QDateEdit>(TRV_HbkSearchRuleWidget::ControlDate);
}

QDateEdit* TRV_SearchRuleControl::GetRangeDateEdit() const
{
    return Control<QDateEdit>(TRV_HbkSearchRuleWidget::ControlRangeDate);
}

QTimeEdit* TRV_SearchRuleControl::GetTimeEdit() const
{
    return Control<QTimeEdit>(TRV_HbkSearchRuleWidget::ControlTime);
}

QTimeEdit* TRV_SearchRuleControl::GetRangeTimeEdit() const
{
    return Control<QTimeEdit>(TRV_HbkSearchRuleWidget::ControlRangeTime);
}

QComboBox* TRV_SearchRuleControl::GetTagBox() const
{
    return Control<QComboBox>(TRV_HbkSearchRuleWidget::ControlTag);
}

QComboBox* TRV_SearchRuleControl::GetOptionBox() const
{
    return Control<QComboBox>(TRV_HbkSearchRuleWidget::ControlOption);
}

TRV_ToolButton* TRV_SearchRuleControl::GetSelectButton() const
{
    return m_Kind ? dynamic_cast<TRV_ToolButton*>(m_Kind->GetControl(TRV_HbkSearchRuleWidget::ControlSelect)) : nullptr;
}

uint32_t TRV_SearchRuleControl::GetAttributeMask() const
{
    auto* selection = dynamic_cast<const TRV_HbkRuleSelectionWidget*>(m_Kind);
    return selection ? selection->GetSelection().GetAttributeMask() : 0;
}

uint32_t TRV_SearchRuleControl::GetWeekDayMask() const
{
    auto* selection = dynamic_cast<const TRV_HbkRuleSelectionWidget*>(m_Kind);
    return selection ? selection->GetSelection().GetWeekDayMask() : 0;
}

TRV_SearchRuleList* TRV_SearchRuleControl::GetNestedRules() const
{
    auto* composite = dynamic_cast<const TRV_HbkRuleComposite*>(m_Kind);
    return composite ? composite->GetRules() : nullptr;
}

// ---------------------------------------------------------------------------
// Checking, storing and loading: the kind widget's.

int TRV_SearchRuleControl::Validate(QWidget* parent)
{
    if (!m_Kind) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::Validate: unsupported rule type - %" PRIu32,
                   GetRuleTypeCode());
        return 0;
    }
    return m_Kind->ValidateOver(parent);
}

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
    if (!m_Kind || rule->GetRuleType() != m_CurrentKind) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::AddRule: unsupported rule type - %" PRIu32,
                   rule->GetRuleType());
        return 0;
    }
    return m_Kind->UpdateSearchRule(rule);
}

int TRV_SearchRuleControl::SetRule(TRV_SearchRule* rule)
{
    const uint32_t type = rule ? rule->GetRuleType() : 0xFFFFFFFFu;
    // A type without a row kind, or one the row's kind mode does not offer.
    if (!rule || !SetRuleType(type) || (m_CurrentKind != type && !BuildKind(type))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::SetRule: unsupported rule type - %" PRIu32, type);
        return 0;
    }
    return m_Kind->UpdateWidget(rule);
}
