// The base of the pages of the process options dialog: each page shows a
// part of a TRV_ProcessOptions record (FillTab) and writes it back
// (GetData) after the dialog was accepted. Nothing is validated. GUI thread
// only.
#pragma once

#include <QWidget>

#include "core/TRV_Object.h"

class TRV_ProcessOptions;

class TRV_ProcessOptionsTab : public QWidget, public TRV_Object {
public:
    explicit TRV_ProcessOptionsTab(QWidget* parent) : QWidget(parent) {}

    virtual int FillTab(TRV_ProcessOptions* options) = 0;
    virtual int GetData(TRV_ProcessOptions* options) = 0;
};
