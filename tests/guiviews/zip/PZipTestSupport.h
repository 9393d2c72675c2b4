// Support of the compression preview window tests: a preview report over
// files the test names (they need not exist), as the preview engine
// offers them.
#pragma once

#include <cstdint>

#include "common/TRV_HbkDateTime.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "settings/TRV_PZipOperation.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipReport.h"

struct PZipReportSetup {
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};
    TRV_PZipOperation Operation{&User};
    TRV_PZipReport Report{&Product, &User, &Params};

    PZipReportSetup()
    {
        Operation.SetMaxResults(200000);
        User.SetLastRepFormat(0xFFFFFFFF);
        User.SetLastRepMode(0xFFFFFFFF);
    }
    // The report made on this computer today (file actions need both).
    void MadeHere()
    {
        char host[256] = {};
        TRV_GetHostName(host, sizeof(host));
        Report.SetHostName(host);
        tagTRV_DATE today{};
        char date[64] = {};
        TRV_GetCurrentDate(&today);
        TRV_HbkFormatDateString(&today, TRV_REPORT_DATE_FORMAT, date, sizeof(date));
        Report.SetDate(date);
    }
    // One measured file; modified is days before now.
    void Offer(const char* path, uint64_t size, uint64_t compressed, uint64_t daysAgo = 0)
    {
        const uint64_t when = TRV_GetAbsTime() - daysAgo * 864000000000ull;
        TRV_FileTask task;
        task.SetFullName(path);
        task.SetSize(size);
        task.SetFileDate(when, when, when);
        uint32_t error = 0;
        Report.AddResult(&Operation, &task, compressed, &error);
    }
};
