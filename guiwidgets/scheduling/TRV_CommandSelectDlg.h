// The picker of one saved command of the user configuration ("User-Defined
// Commands"): the commands listed in their order, narrowed by a part of the
// name, the chosen one handed back by id, name and type. Disk change
// monitoring commands are never listed. It changes nothing; the user
// configuration belongs to the caller. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TRV_HbkConfigUser;

// The type (and id) of a picker that took no command.
constexpr uint32_t TRV_NO_COMMAND_SELECTED = UINT32_MAX;

class TRV_CommandSelectDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_CommandSelectDlg(QWidget* parent, TRV_HbkConfigUser* userConfig);

    int FillDialog();
    // Makes the command's row current and selected; nothing when it is not
    // listed. 1.
    int SelectCommand(uint32_t commandId);
    // The taken command's type and name (its terminator included, cut to the
    // size); 0 when none was taken.
    int GetSelectedCommand(uint32_t* type, char* name, uint32_t size) const;
    // The taken command's id, TRV_NO_COMMAND_SELECTED when none was taken.
    uint32_t GetSelectedCommandId() const { return m_SelectedId; }

    QTreeWidget* GetList() const { return m_List; }
    QLineEdit* GetSearchField() const { return m_SearchField; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void SearchCommand();
    void ClearSearch();
    void Accept();

private:
    void CreateCommandsView();
    int UpdateCommandsView();
    int TakeCurrentCommand();

    TRV_HbkConfigUser* m_UserConfig;
    QTreeWidget* m_List;
    uint32_t m_SelectedType = TRV_NO_COMMAND_SELECTED;
    uint32_t m_SelectedId = TRV_NO_COMMAND_SELECTED;
    char m_SelectedName[260] = "";
    QToolButton* m_SearchButton;
    QLineEdit* m_SearchField;
    QToolButton* m_ClearButton;
    QToolButton* m_SelectButton;
    QToolButton* m_CancelButton;
};
