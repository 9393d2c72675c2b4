// TRV_DupSetDlg: one duplicate set of a duplicates report - every file with
// its path and modification date, the original (locked) and the selected
// duplicates (check boxes), the set's removal action and its destination
// directory. Every change is made in place on the set; the duplicates window
// runs it modally and then calls GetData, which leaves a valid action (a
// destination action only with an existing directory). GUI thread only.
#pragma once

#include <QDialog>
#include <QTreeWidget>

#include "core/TRV_Object.h"

class QComboBox;
class QLineEdit;
class TRV_ConfigObj;
class TRV_DupFile;
class TRV_DupReport;
class TRV_DupSet;
class TRV_DupSetDlg;
class TRV_FileVerbs;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_DupSetFileView : public QTreeWidget {
    Q_OBJECT
public:
    TRV_DupSetFileView(QWidget* parent, TRV_DupSetDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_DupSetDlg* m_Dialog;
};

class TRV_DupSetDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_DupSetDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_DupReport* report, TRV_DupSet* set);

    int InitDialog();
    // Stores the chosen action; 0 when a destination action had no
    // existing directory (the set then has no action).
    int GetData();
    int InitActionTypes();
    int UpdateFileList();
    int ContextMenuEvent(QContextMenuEvent* event);
    // The question before opening a file of a report from elsewhere.
    int CheckReportValid();
    int CheckActionValue();

    TRV_DupSetFileView* GetView() const { return m_View; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    QComboBox* GetActionBox() const { return m_Action; }
    QLineEdit* GetDestination() const { return m_Destination; }
    TRV_ToolButton* GetBrowseButton() const { return m_Browse; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }

public slots:
    void FileSelected(QTreeWidgetItem* item, int column);
    void ActionTypeChanged(int index);
    void FileClicked(QTreeWidgetItem* item, int column);
    void OpenFileWith();
    void FileProperties();
    void OpenFileLocation();
    void SelectFile();
    void UnselectFile();
    void SelectOldestDuplicates();
    void SelectNewestDuplicates();
    void SelectAllFiles();
    void UnselectAllFiles();
    void SetOriginalFile();
    void BrowseActionValue();
    void CloseDialog();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The current row's file when the row is highlighted, else null.
    TRV_DupFile* CurrentFile() const;
    int IsDestinationAction() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_DupReport* m_Report;
    TRV_DupSet* m_Set;
    TRV_StatusLabel* m_Status;
    TRV_DupSetFileView* m_View;
    TRV_FileVerbs* m_Verbs = nullptr;
    QComboBox* m_Action;
    QLineEdit* m_Destination;
    TRV_ToolButton* m_Browse;
    TRV_ToolButton* m_Close;
    int m_Updating = 0;
};
