// Picks one or more saved commands from a list the caller supplies (item
// name the command name, id the command id, value the command type), each
// shown with its type's icon; the caller names the title and the accept
// button, and may ask for a combo box of its own in the button row. Keeps
// no copy: the rows hold the commands. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class TRV_ToolButton;

class TRV_SelectCommandDlg : public QDialog {
    Q_OBJECT

public:
    TRV_SelectCommandDlg(QWidget* parent, const char* title, const char* acceptIcon, const char* acceptCaption,
                         int withComboBox);

    QComboBox* GetSelectModeControl() const { return m_Mode; }
    int FillDialog(TRV_List<uint32_t>* commands, const char* preselect);
    int GetSelectedCommands(TRV_List<uint32_t>* commands);

    QTreeWidget* GetView() const { return m_View; }
    TRV_ToolButton* GetAcceptButton() const { return m_Accept; }

public slots:
    void CommandClicked(QTreeWidgetItem* item, int column);
    void Accept();

private:
    QTreeWidget* m_View;
    QComboBox* m_Mode = nullptr;
    TRV_ToolButton* m_Accept;
    TRV_ToolButton* m_Cancel;
};
