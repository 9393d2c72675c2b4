// The abstract rules widget through which option tabs and operation dialogs
// hold the editor of a file-matching rule list: show the list
// (UpdateWidget) and write the widget's state back into it
// (UpdateSearchOperation). GUI thread only.
#pragma once

#include <QWidget>

#include "core/TRV_Object.h"

class TRV_SearchRulesWidget : public QWidget, public TRV_Object {
public:
    explicit TRV_SearchRulesWidget(QWidget* parent) : QWidget(parent) {}

    virtual int UpdateSearchOperation() = 0;
    virtual int UpdateWidget() = 0;
};
