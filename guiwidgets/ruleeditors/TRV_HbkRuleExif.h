// The kind widget of the EXIF tag rule: a button that picks a tag from the
// user's EXIF tag list, the tag edit (hexadecimal ID, then the name in
// brackets), the operator box and the value edit; in a rule row a box of the
// user's tags instead of the button and the edit. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class TRV_HbkRuleExif : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleExif(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QToolButton* GetTagButton() const { return m_TagButton; }
    QLineEdit* GetTagEdit() const { return m_TagEdit; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }
    QComboBox* GetTagBox() const { return m_TagBox; }

public slots:
    void SelectTag();

private:
    // The tag ID of the tag edit's first word (0 when it has none or it is
    // not a hexadecimal number).
    int ReadTag(uint32_t* tag) const;

    int ValidateRow();
    int StoreRow(TRV_SearchRule* rule);
    int LoadRow(TRV_SearchRule* rule);

    QComboBox* m_TagBox = nullptr;
    QToolButton* m_TagButton = nullptr;
    QLineEdit* m_TagEdit = nullptr;
    QLineEdit* m_ValueEdit = nullptr;
};
