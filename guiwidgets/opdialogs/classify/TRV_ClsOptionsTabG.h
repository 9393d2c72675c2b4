// The General page of the classification options: the default report title
// and label, the limits on report levels, files per class and the input
// list, and the sort order of the results. GUI thread only.
#pragma once

#include "opdialogs/classify/TRV_ClsOptionsTab.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_ClsOptionsTabG : public TRV_ClsOptionsTab {
public:
    TRV_ClsOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_ClsOperation* operation) override;
    int UpdateOperation(TRV_ClsOperation* operation) override;

    QLineEdit* GetTitleEdit() const { return m_TitleEdit; }
    QLineEdit* GetLabelEdit() const { return m_LabelEdit; }
    QSpinBox* GetLevelsBox() const { return m_LevelsBox; }
    QSpinBox* GetFilesPerClassBox() const { return m_FilesBox; }
    QSpinBox* GetInputListBox() const { return m_InputListBox; }
    QComboBox* GetSortingBox() const { return m_SortingBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QLineEdit* m_TitleEdit;
    QLineEdit* m_LabelEdit;
    QSpinBox* m_LevelsBox;
    QSpinBox* m_FilesBox;
    QSpinBox* m_InputListBox;
    QComboBox* m_SortingBox;
};
