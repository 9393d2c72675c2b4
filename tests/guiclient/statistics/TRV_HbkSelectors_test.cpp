// The disks-and-directories and report-label selectors of the statistics
// windows over a report view's own lists: the check boxes edit the lists'
// flags in place and closing needs one entry left selected.
#include <QCloseEvent>
#include <QTreeWidget>

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "guiwidgets/GuiTest.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reportstore/TRV_HbkReportView.h"
#include "statistics/TRV_HbkInputsDlg.h"
#include "statistics/TRV_HbkLabelsDlg.h"

namespace {

// Fills two lists with known entries, hands them by pointer to a selector dialog, then drives the
// dialog's own methods and reads the flags back. The entries belong to the two stores while the
// lists hold plain pointers to them, so a flag read from a store proves the dialog wrote to the
// caller's entry. FillDialog comes before any row is touched, and closing is checked through the
// messages gathered in m_Prompt and the dialog's result.
class HbkSelectorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* inputs[] = {"C:\\", "D:\\Data", "\\\\files\\share"};
        for (uint32_t i = 0; i < 3; ++i) {
            auto& input = m_InputStore.emplace_back(std::make_unique<tagTRV_HBK_INPUT_INFO>());
            // The ids are not row numbers, so a mix-up shows: the second row has index 1 but id
            // 11.
            input->Id = 10 + i;
            input->Reports = i + 1;
            input->Selected = 1;
            std::strcpy(input->Description, inputs[i]);
            // The list gets the bare pointer. Growing the store moves the unique_ptrs but not the
            // entries they own, so earlier pointers in the list stay good.
            m_Inputs.AddItemToTail(input.get(), input->Id);
        }
        const char* labels[] = {"Weekly", "Monthly"};
        for (uint32_t i = 0; i < 2; ++i) {
            auto& label = m_LabelStore.emplace_back(std::make_unique<tagTRV_HBK_LABEL_INFO>());
            label->Id = 20 + i;
            label->Reports = 4 + i;
            // Weekly starts at 1 and Monthly at 0, so one fill shows both check states and still
            // passes validation.
            label->Selected = i == 0 ? 1 : 0;
            std::strcpy(label->Value, labels[i]);
            m_Labels.AddItemToTail(label.get(), label->Id);
        }
    }

    FakePrompt m_Prompt;
    // The stores stand before the lists, so the lists are destroyed first and don't outlive the
    // entries they point to.
    std::vector<std::unique_ptr<tagTRV_HBK_INPUT_INFO>> m_InputStore;
    std::vector<std::unique_ptr<tagTRV_HBK_LABEL_INFO>> m_LabelStore;
    TRV_List<tagTRV_HBK_INPUT_INFO*> m_Inputs;
    TRV_List<tagTRV_HBK_LABEL_INFO*> m_Labels;
};

TEST_F(HbkSelectorsTest, TheInputsSelectorShowsAndEditsTheViewsFlags)
{
    TRV_HbkInputsDlg dialog(nullptr, &m_Inputs);
    ASSERT_EQ(dialog.FillDialog(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Select Disks and Directories to Analyze");
    TRV_SqlTreeView* view = dialog.GetView();
    ASSERT_EQ(view->topLevelItemCount(), 3);
    EXPECT_EQ(view->headerItem()->text(2), "Disks and Directories");
    QTreeWidgetItem* second = view->topLevelItem(1);
    EXPECT_EQ(second->text(2), "D:\\Data");
    EXPECT_EQ(second->text(3), "2");
    EXPECT_EQ(second->checkState(0), Qt::Checked);
    EXPECT_EQ(TRV_SqlTreeView::RowId(second), 11u);

    // A click outside the check box column does not toggle; in it, it does;
    // a double click anywhere on a selected row does.
    second->setSelected(true);
    view->setCurrentItem(second);
    dialog.RowSelected(second, 2);
    EXPECT_EQ(m_InputStore[1]->Selected, 1);
    dialog.RowSelected(second, 0);
    EXPECT_EQ(m_InputStore[1]->Selected, 0);
    EXPECT_EQ(second->checkState(0), Qt::Unchecked);
    // The flag is 0 from the click before, so 1 here shows that the double click in column 3
    // toggled it.
    dialog.RowClicked(second, 3);
    EXPECT_EQ(m_InputStore[1]->Selected, 1);

    // Unselect All, then Close: the message, and the dialog stays open.
    dialog.UnselectAllRows();
    for (auto& input : m_InputStore)
        EXPECT_EQ(input->Selected, 0);
    dialog.show();
    dialog.CloseDialog();
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Title, "Message");
    EXPECT_EQ(m_Prompt.Messages[0].Text, "At least one disk or directory should be selected.");
    EXPECT_TRUE(dialog.isVisible());
    QCloseEvent frame;
    // A new close event counts as accepted, so finding it not accepted shows the dialog refused
    // it. Closing by the window frame thus obeys the same rule as CloseDialog.
    QApplication::sendEvent(&dialog, &frame);
    EXPECT_FALSE(frame.isAccepted());

    // Selecting the selected row only, then closing works.
    view->clearSelection();
    view->topLevelItem(2)->setSelected(true);
    dialog.SelectRows();
    EXPECT_EQ(m_InputStore[0]->Selected, 0);
    EXPECT_EQ(m_InputStore[2]->Selected, 1);
    dialog.SelectAllRows();
    // The third row is still the one highlighted: all flags go to 1, then its own back to 0, which
    // leaves 1, 1, 0.
    dialog.UnselectRows();
    EXPECT_EQ(m_InputStore[1]->Selected, 1);
    EXPECT_EQ(m_InputStore[2]->Selected, 0);
    TakeScreenshot(&dialog, "statistics-inputs-selector");
    // Drops the messages of the refused closes, so the empty check below speaks for the last close
    // alone.
    m_Prompt.Messages.clear();
    dialog.CloseDialog();
    EXPECT_TRUE(m_Prompt.Messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(HbkSelectorsTest, TheLabelsSelectorShowsLabelsAndWantsOneSelected)
{
    TRV_HbkLabelsDlg dialog(nullptr, &m_Labels);
    ASSERT_EQ(dialog.FillDialog(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Select Report Labels to Analyze");
    TRV_SqlTreeView* view = dialog.GetView();
    EXPECT_EQ(view->headerItem()->text(2), "Report Labels");
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(1)->text(2), "Monthly");
    EXPECT_EQ(view->topLevelItem(1)->text(3), "5");
    EXPECT_EQ(view->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(dialog.ValidateSelection());
    dialog.UnselectAllRows();
    EXPECT_FALSE(dialog.ValidateSelection());
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text, "At least one report label should be selected.");
    // A row whose entry is gone is passed over by a toggle.
    TRV_SqlTreeView::SetRowId(view->topLevelItem(0), 99);
    view->topLevelItem(0)->setSelected(true);
    dialog.RowSelected(view->topLevelItem(0), 0);
    EXPECT_EQ(m_LabelStore[0]->Selected, 0);
    // With id 20 back, the row matches its entry again before all rows are selected.
    TRV_SqlTreeView::SetRowId(view->topLevelItem(0), 20);
    dialog.SelectAllRows();
    EXPECT_EQ(m_LabelStore[1]->Selected, 1);
    TakeScreenshot(&dialog, "statistics-labels-selector");
}

TEST_F(HbkSelectorsTest, AnEmptyListClosesAtOnce)
{
    TRV_List<tagTRV_HBK_INPUT_INFO*> empty;
    TRV_HbkInputsDlg dialog(nullptr, &empty);
    ASSERT_EQ(dialog.FillDialog(), 1);
    // With no entries nothing could be selected, so the rule of one selected entry must not apply
    // here.
    EXPECT_TRUE(dialog.ValidateSelection());
    EXPECT_TRUE(m_Prompt.Messages.empty());
}

}  // namespace
