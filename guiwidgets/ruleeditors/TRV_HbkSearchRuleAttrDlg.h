// "Select File Attributes": eleven check boxes over a mask of file attribute
// bits. The caller passes its mask in, runs the dialog and reads the mask
// back on OK; bits that have no box here pass through unchanged. GUI thread
// only.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;

class TRV_HbkSearchRuleAttrDlg : public QDialog {
public:
    explicit TRV_HbkSearchRuleAttrDlg(QWidget* parent);

    // Checks exactly the boxes whose bit is set; keeps the other bits for
    // GetAttributes. 1.
    int SetAttributes(uint32_t mask);
    // The bits of the checked boxes, with the mask's bits that no box shows. 1.
    int GetAttributes(uint32_t* mask) const;

    // The number of boxes and the box of an index (0 "Archive" .. 10
    // "Temporary"), for the tests and the callers' looks.
    static constexpr int BOX_COUNT = 11;
    QCheckBox* GetBox(int index) const { return m_Boxes[index]; }

private:
    QCheckBox* m_Boxes[BOX_COUNT] = {};
    uint32_t m_HiddenBits = 0;
};
