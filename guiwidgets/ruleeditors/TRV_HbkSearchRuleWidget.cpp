#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Reporter.h"

TRV_HbkSearchRuleWidget::TRV_HbkSearchRuleWidget(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : QWidget(parent), m_UserConfig(userConfig), m_RuleType(ruleType), m_Layout(this)
{
    m_Layout.setContentsMargins(0, 0, 0, 0);
    m_Layout.setSpacing(10);
}

TRV_HbkSearchRuleWidget::~TRV_HbkSearchRuleWidget() = default;

int TRV_HbkSearchRuleWidget::Validate()
{
    return 1;
}

QLabel* TRV_HbkSearchRuleWidget::AddLabel(const char* text, int minWidth)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setFixedHeight(24);
    label->setMinimumWidth(minWidth);
    m_Layout.addWidget(label, 0);
    return label;
}

QComboBox* TRV_HbkSearchRuleWidget::AddOperatorBox(const TRV_HbkRuleOperator* items, int count, int minWidth,
                                                   int stretch)
{
    m_OperatorBox = new QComboBox(this);
    m_OperatorBox->setFixedHeight(24);
    m_OperatorBox->setMinimumWidth(minWidth);
    m_OperatorBox->setMaxVisibleItems(20);
    for (int i = 0; i < count; ++i)
        m_OperatorBox->addItem(QString::fromUtf8(items[i].Label), QVariant(static_cast<int>(items[i].Code)));
    m_Layout.addWidget(m_OperatorBox, stretch);
    return m_OperatorBox;
}

QLineEdit* TRV_HbkSearchRuleWidget::AddEdit(int maxLength, int stretch, const char* text, bool readOnly)
{
    auto* edit = new QLineEdit(this);
    edit->setFixedHeight(24);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setText(QString::fromUtf8(text));
    edit->setReadOnly(readOnly);
    m_Layout.addWidget(edit, stretch);
    return edit;
}

int TRV_HbkSearchRuleWidget::CurrentOperator() const
{
    QVariant data = m_OperatorBox ? m_OperatorBox->currentData() : QVariant();
    return data.isValid() ? data.toInt() : -1;
}

void TRV_HbkSearchRuleWidget::SelectOperator(uint32_t op)
{
    if (m_OperatorBox)
        m_OperatorBox->setCurrentIndex(m_OperatorBox->findData(QVariant(static_cast<int>(op))));
}

int TRV_HbkSearchRuleWidget::Refuse(const char* text) const
{
    TRV_GuiPrompt::Message(parentWidget(), QMessageBox::Information, "Message", QString::fromUtf8(text));
    return 0;
}

int TRV_HbkSearchRuleWidget::Unsupported(const char* operation, long op) const
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: Unsupported operator - %ld", operation, op);
    return 0;
}

std::string TRV_HbkSearchRuleWidget::Utf8(const QLineEdit* edit)
{
    return edit ? edit->text().toUtf8().toStdString() : std::string();
}

QSpinBox* TRV_HbkSearchRuleWidget::AddSpin(int maximum, int value, const char* suffix, int stretch)
{
    auto* spin = new QSpinBox(this);
    spin->setFixedHeight(24);
    spin->setRange(0, maximum);
    spin->setValue(value);
    spin->setSuffix(QString::fromUtf8(suffix));
    m_Layout.addWidget(spin, stretch);
    return spin;
}

void TRV_HbkSearchRuleWidget::ShowRange(bool shown, const std::function<QWidget*()>& make)
{
    if (!shown) {
        delete m_ToLabel;
        m_ToLabel = nullptr;
        delete m_RangeEditor;
        m_RangeEditor = nullptr;
        return;
    }
    if (m_RangeEditor)
        return;
    m_ToLabel = new QLabel("To:", this);
    m_ToLabel->setAlignment(Qt::AlignCenter);
    m_Layout.insertWidget(2, m_ToLabel, 0);
    m_RangeEditor = make();
    m_RangeEditor->setFixedHeight(24);
    m_Layout.insertWidget(3, m_RangeEditor, 1);
}

int TRV_HbkSearchRuleWidget::ValidateRange(long long first, long long second, const char* equal,
                                           const char* invalid) const
{
    if (!IsRangeOperator(CurrentOperator()))
        return 1;
    if (first == second)
        return Refuse(equal);
    if (second < first)
        return Refuse(invalid);
    return 1;
}

void TRV_HbkSearchRuleWidget::ApplySpinOperator(const char* operation, int maximum, int value, const char* suffix)
{
    if (m_Guard)
        return;
    int op = CurrentOperator();
    if (IsRangeOperator(op)) {
        ShowRange(true, [&]() -> QWidget* {
            auto* spin = new QSpinBox(this);
            spin->setRange(0, maximum);
            spin->setValue(value);
            spin->setSuffix(QString::fromUtf8(suffix));
            return spin;
        });
    } else if (IsOneValueOperator(op)) {
        ShowRange(false, nullptr);
    } else {
        Unsupported(operation, op);
    }
}

QSpinBox* TRV_HbkSearchRuleWidget::RangeSpin() const
{
    return qobject_cast<QSpinBox*>(m_RangeEditor);
}
