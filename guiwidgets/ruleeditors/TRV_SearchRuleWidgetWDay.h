// The kind widget of the week-day rules (access, creation, modification):
// the operator box, the names of the picked days and the button that opens
// the week-day dialog. The mask is held here until it is stored. GUI thread
// only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSelectionWidget.h"

class QToolButton;

class TRV_SearchRuleWidgetWDay : public TRV_HbkRuleSelectionWidget {
    Q_OBJECT

public:
    TRV_SearchRuleWidgetWDay(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                             const tagTRV_RULE_ROW_HOST* row = nullptr);

    int BuildWDayMaskDescription(char* buffer, unsigned long size) const;
    uint32_t GetMask() const { return m_Selection.GetWeekDayMask(); }
    QToolButton* GetSelectButton() const { return m_SelectButton; }

public slots:
    void SelectWeekDaysClicked();

protected:
    int RunChooserSelection() override;

private:
    QToolButton* m_SelectButton = nullptr;
};
