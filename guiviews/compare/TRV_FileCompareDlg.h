// TRV_FileCompareDlg: compares the contents of two files and lists the
// regions with their changed blocks and bytes, the total of changed data and
// the similarity. The comparison runs on the dialog's TRV_FileComparator;
// the dialog starts and cancels it, polls it every 100 ms and shows its
// change list as it grows. Opened with the paths a result window selected
// (CompareFiles: one path fills the first name, two start at once) or
// empty. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "fs/TRV_FileComparator.h"

class QLabel;
class QLineEdit;
class QTimerEvent;
class QVBoxLayout;
class TRV_ChangeView;
class TRV_ProgressBar;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_FileCompareDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    explicit TRV_FileCompareDlg(QWidget* parent);
    ~TRV_FileCompareDlg() override;

    // The paths (the items' names): one fills the first name, two or more
    // compare the first two at once. 0 when that comparison cannot start.
    int CompareFiles(TRV_List<unsigned long>* paths);

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ChangeView* GetChangeView() const { return m_View; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    QLineEdit* GetFileEdit(int index) const { return index ? m_File2 : m_File1; }
    TRV_ToolButton* GetCompareButton() const { return m_Compare; }
    TRV_ToolButton* GetCloseButton() const { return m_Close; }
    TRV_FileComparator* GetComparator() { return &m_Comparator; }
    int IsComparing() const { return m_TimerId != -1; }

public slots:
    void CloseDialog();
    void StartProcess();
    void BrowseFile1() { BrowseFile(0); }
    void BrowseFile2() { BrowseFile(1); }

protected:
    int CreateChangeView();
    int UpdateChangeView();
    int EnableControls(int enable);
    void timerEvent(QTimerEvent* event) override;

private:
    void BrowseFile(int index);
    // Started: the waiting look, controls off, the timer on.
    void ShowComparing();
    void StopTimer();

    QVBoxLayout* m_Layout = nullptr;
    TRV_StatusLabel* m_Status = nullptr;
    TRV_ChangeView* m_View = nullptr;
    TRV_ProgressBar* m_Progress = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_File1 = nullptr;
    TRV_ToolButton* m_Browse1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLineEdit* m_File2 = nullptr;
    TRV_ToolButton* m_Browse2 = nullptr;
    TRV_ToolButton* m_Compare = nullptr;
    TRV_ToolButton* m_Close = nullptr;
    int m_TimerId = -1;
    uint32_t m_LastUpdate = 0xFFFFFFFFu;
    TRV_FileComparator m_Comparator;
};
