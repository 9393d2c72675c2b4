// One rule row with its 24 x 24 button: the first row of a dialog (id 0)
// carries the plus button that asks for a new row, every later row a minus
// button that asks to delete itself. The owning dialog keeps the wrappers;
// GUI thread only.
#pragma once

#include <QWidget>

#include <cstdint>

class QHBoxLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleControl;
class TRV_ToolButton;

class TRV_SearchRuleControlEx : public QWidget {
    Q_OBJECT

public:
    TRV_SearchRuleControlEx(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                            uint32_t factoryOption, uint32_t kindMode, uint32_t ruleId);

    TRV_SearchRuleControl* GetRuleControl() const { return m_Control; }
    TRV_ToolButton* GetButton() const { return m_Button; }
    uint32_t GetRuleId() const { return m_RuleId; }
    void SetRuleId(uint32_t id) { m_RuleId = id; }

signals:
    void AddRuleControl();
    void DeleteRuleControl(int RuleId);
    void ReturnPressed();

protected slots:
    void AddRule();
    void DeleteRule();
    void EnterPressed();

private:
    QHBoxLayout* m_Layout;
    TRV_SearchRuleControl* m_Control;
    TRV_ToolButton* m_Button;
    uint32_t m_RuleId;
};
