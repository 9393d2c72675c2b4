// A modal dialog that polls a result classifier or filter (not owned) every
// 100 ms and accepts itself once it stops running; Cancel rejects without
// stopping it. The caller starts the classifier, constructs the dialog and
// calls exec(). GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QVBoxLayout;
class TRV_ProgressBar;
class TRV_StatusLabel;
class TRV_ToolButton;
class TRV_ViewClassifier;

class TRV_FilterProgressDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_FilterProgressDlg(QWidget* parent, TRV_ViewClassifier* classifier);

    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QVBoxLayout* m_Layout;
    int m_TimerId = 0;
    TRV_ViewClassifier* m_Classifier;
    TRV_StatusLabel* m_Status;
    TRV_ProgressBar* m_Progress;
    TRV_ToolButton* m_Cancel;
};
