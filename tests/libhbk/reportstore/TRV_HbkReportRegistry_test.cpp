/*
 * Checks the registry that maps a report type number to a function creating that report.
 * Registrars fill it while static objects are constructed, the library's for disk space reports
 * and this program's for a test class; the tests then look creators up, build reports with them
 * and try conflicting registrations. The registry is shared by the tests, so a refused
 * registration has to leave the earlier entry in place. The last test compares the table of report
 * kinds with the registered database transfers.
 */
#include "reportstore/TRV_HbkReportRegistry.h"

#include <gtest/gtest.h>

#include <memory>

#include "reports/TRV_HbkReport.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_SqlReportTransfer.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"

namespace {

// A report class of this test program, registered the way engines do.
class RegistryTestReport : public TRV_HbkReport {
public:
    static constexpr uint32_t kType = 298;
    RegistryTestReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
        : TRV_HbkReport(config, userConfig, profile, kType)
    {
    }
    int Save(const char*, void*, TRV_ProgressObj*, uint32_t*) override { return 0; }
    int Load(const char*, int, TRV_ProgressObj*, uint32_t*) override { return 0; }
    int Export(const char*, uint32_t, uint32_t, uint32_t*) override { return 0; }
    int ClearAll() override { return 1; }
    uint32_t GetType() const override { return kType; }
};

// Construction at namespace scope registers the class before the tests run, so
// RegistrarOfThisProgram needs no setup and does not depend on test order.
const TRV_HbkReportRegistrar<RegistryTestReport> kRegistrar(RegistryTestReport::kType);

// The conflict test needs just an address that differs from the library's creator.
TRV_HbkReport* OtherCreator(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*)
{
    return nullptr;
}

}  // namespace

TEST(TRV_HbkReportRegistry, LibraryRegistersTheDiskSpaceReport)
{
    // Registered by libhbk itself when it was loaded, not by this program.
    TRV_HbkReportCreator creator = TRV_HbkFindReportCreator(TRV_REPORT_TYPE_DISK_SPACE);
    ASSERT_NE(creator, nullptr);
    std::unique_ptr<TRV_HbkReport> report(creator(nullptr, nullptr, nullptr));
    ASSERT_NE(report, nullptr);
    EXPECT_NE(dynamic_cast<TRV_SizeReport*>(report.get()), nullptr);
    EXPECT_EQ(report->GetType(), 202u);
}

TEST(TRV_HbkReportRegistry, RegistrarOfThisProgram)
{
    EXPECT_EQ(kRegistrar.IsRegistered(), 1);
    TRV_HbkReportCreator creator = TRV_HbkFindReportCreator(RegistryTestReport::kType);
    ASSERT_NE(creator, nullptr);
    std::unique_ptr<TRV_HbkReport> report(creator(nullptr, nullptr, nullptr));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetReportType(), RegistryTestReport::kType);
}

TEST(TRV_HbkReportRegistry, UnknownTypesAndConflicts)
{
    for (uint32_t type : {0u, TRV_REPORT_TYPE_SMART, TRV_REPORT_TYPE_ATTRIBUTES, TRV_REPORT_TYPE_COMPRESSION_PREVIEW, TRV_REPORT_TYPE_DUPLICATE_SCAN, 0xFFFFFFFFu})
        EXPECT_EQ(TRV_HbkFindReportCreator(type), nullptr) << type;

    // Kept for two comparisons: registering this same pointer again succeeds, while a different
    // one for type 202 is refused and the lookup still yields this one.
    const TRV_HbkReportCreator sizeCreator = TRV_HbkFindReportCreator(TRV_REPORT_TYPE_DISK_SPACE);
    EXPECT_EQ(TRV_HbkRegisterReportCreator(TRV_REPORT_TYPE_DISK_SPACE, sizeCreator), 1);  // the same again
    ReportCapture capture;
    EXPECT_EQ(TRV_HbkRegisterReportCreator(TRV_REPORT_TYPE_DISK_SPACE, &OtherCreator), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkRegisterReportCreator: report type already registered - 202"));
    EXPECT_EQ(TRV_HbkFindReportCreator(TRV_REPORT_TYPE_DISK_SPACE), sizeCreator);
    EXPECT_EQ(TRV_HbkRegisterReportCreator(297, nullptr), 0);
    EXPECT_EQ(TRV_HbkFindReportCreator(297), nullptr);
}

// The report database moves exactly the kinds whose rows say it does: each
// has the transfer its engine registers, and no other kind has one.
TEST(TRV_HbkReportRegistry, DatabaseKindsAreThoseWithATransfer)
{
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        tagTRV_SQL_REPORT_TRANSFER transfer{};
        // Both sides become booleans, so a flagged kind without a transfer fails just like an
        // unflagged kind that has one.
        EXPECT_EQ(TRV_HbkFindSqlReportTransfer(kind.Type, &transfer) == 1, (kind.Flags & TRV_RK_DATABASE) != 0)
            << kind.Type;
    }
}
