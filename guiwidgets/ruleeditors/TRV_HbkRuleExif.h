// The kind widget of the EXIF tag rule: a button that picks a tag from the
// user's EXIF tag list, the tag edit (hexadecimal ID, then the name in
// brackets), the operator box and the value edit. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QLineEdit;
class QToolButton;

class TRV_HbkRuleExif : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleExif(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QToolButton* GetTagButton() const { return m_TagButton; }
    QLineEdit* GetTagEdit() const { return m_TagEdit; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }

public slots:
    void SelectTag();

private:
    // The tag ID of the tag edit's first word (0 when it has none or it is
    // not a hexadecimal number).
    int ReadTag(uint32_t* tag) const;

    QToolButton* m_TagButton = nullptr;
    QLineEdit* m_TagEdit = nullptr;
    QLineEdit* m_ValueEdit = nullptr;
};
