/*
 * Builds the widgets that the chart dialogs have in common and runs their small modal prompts.
 * Build hands the pointers back through Parts, and the widgets are children of the dialog, so Qt
 * deletes them with it. It makes no connections for the boxes and buttons; the caller does that
 * from Parts. The other functions block until the user has answered, and the two prompts return 1
 * only when there is something new to store or redraw.
 */
#include "reportdb/TRV_SqlChartWindow.h"

#include <algorithm>
#include <string>

#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "reportdb/TRV_SqlTreeView.h"

void TRV_SqlChartWindow::Build(QDialog* dialog, const char* title,
                               std::initializer_list<std::pair<const char*, const char*>> buttons, Parts* parts)
{
    dialog->setModal(true);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowTitle(title);
    parts->Layout = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout();
    parts->ChartLabel = TRV_ChartNewLabel(dialog);
    top->addWidget(parts->ChartLabel, 1);
    parts->Column = new QVBoxLayout();
    parts->HostList = new TRV_SqlTreeView(dialog, {{"", 24}, {"Hosts", 80}}, 1);
    parts->Column->addWidget(parts->HostList, 1);
    parts->ChartType = new QComboBox(dialog);
    parts->ChartType->setFixedHeight(24);
    parts->ChartType->addItem("Show Pie Chart");
    parts->ChartType->addItem("Show Bar Chart");
    parts->Column->addWidget(parts->ChartType);
    // Entry 0 is the disk space and entry 1 the file count, in step with AmountText of the
    // painter, where chart mode 0 is a size.
    parts->ChartMode = new QComboBox(dialog);
    parts->ChartMode->setFixedHeight(24);
    parts->ChartMode->addItem("Show Disk Space");
    parts->ChartMode->addItem("Show File Count");
    parts->Column->addWidget(parts->ChartMode);
    // The column is as wide as its widest caption needs (140 at least), so
    // that no caption is cut in a larger system font.
    int columnWidth = 140;
    // The buttons are only made and measured here. They enter the column in a second pass, once
    // the widest is known: hints of 120, 165 and 150 give all of them, and the host list, 165.
    for (const auto& [caption, icon] : buttons) {
        auto* button = new TRV_ToolButton(dialog, caption, 140);
        button->SetSmallIcon(icon);
        columnWidth = std::max(columnWidth, button->sizeHint().width());
        parts->Buttons.push_back(button);
    }
    parts->HostList->setFixedWidth(columnWidth);
    for (TRV_ToolButton* button : parts->Buttons) {
        button->setMinimumWidth(columnWidth);
        parts->Column->addWidget(button);
    }
    top->addLayout(parts->Column);
    parts->Layout->addLayout(top, 1);
    parts->Layout->addWidget(TRV_GuiNewLine(dialog, 10));
    parts->Row = new QHBoxLayout();
    parts->Layout->addLayout(parts->Row);
    dialog->setMinimumSize(800, 453);
    dialog->resize(800, 453);
}

void TRV_SqlChartWindow::CheckListMenu(QWidget* parent, QContextMenuEvent* event, const char* noun,
                                       const std::function<void(int, int)>& apply,
                                       const std::function<void()>& rename)
{
    QMenu menu(parent);
    // Named strings, so that the c_str() pointers stay valid through the call below.
    const std::string select = std::string("Select ") + noun;
    const std::string unselect = std::string("Unselect ") + noun;
    const std::string selectAll = std::string("Select All ") + noun;
    const std::string unselectAll = std::string("Unselect All ") + noun;
    TRV_SqlTreeView::AddCheckEntries(&menu, select.c_str(), unselect.c_str(), selectAll.c_str(), unselectAll.c_str(),
                                     1, apply);
    menu.addSeparator();
    QObject::connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Display Name ..."), &QAction::triggered,
                     parent, rename);
    menu.exec(event->globalPos());
}

int TRV_SqlChartWindow::AskDisplayName(QWidget* parent, const char* title, const char* label, const char* refusal,
                                       const char* current, char* name, uint32_t capacity)
{
    TRV_EntryDlg dialog(parent, title, 0);
    if (!dialog.AddEntry(label, current, 130))
        return 0;
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // An accepted but empty entry brings the refusal, while a cancelled dialog returned above
    // without a message.
    if (dialog.GetData(0, name, capacity) && name[0])
        return 1;
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", refusal);
    return 0;
}

int TRV_SqlChartWindow::EditChartOptions(QWidget* parent, TRV_ChartData* chart)
{
    TRV_ChartOptionsDlg dialog(parent);
    dialog.FillDialog(chart);
    // The chart is written only after the dialog was accepted, and the caller has to redraw it on
    // 1.
    if (dialog.exec() != 1)
        return 0;
    dialog.UpdateChartData(chart);
    return 1;
}
