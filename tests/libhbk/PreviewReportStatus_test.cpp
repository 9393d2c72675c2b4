// The preview reports of synchronization and file organizing keep the run's
// end status under the header's key: a save reports nothing, and an aborted
// scan reads back as aborted (the windows refuse to carry out such a plan).
#include <gtest/gtest.h>

#include "core/TRV_Types.h"
#include "organize/TRV_HsmReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "sync/TRV_SyncReport.h"

namespace {

template <class Report>
class PreviewReportStatus : public ::testing::Test {};

using PreviewReports = ::testing::Types<TRV_SyncReport, TRV_HsmReport>;
TYPED_TEST_SUITE(PreviewReportStatus, PreviewReports);

TYPED_TEST(PreviewReportStatus, TheEndStatusIsSavedOnceQuietlyAndReadBack)
{
    TempDir dir;
    const std::string path = dir / "preview.qrp";
    for (const uint32_t status : {TRV_STATUS_ABORTED, TRV_STATUS_COMPLETED, TRV_STATUS_FAILED}) {
        SCOPED_TRACE(status);
        ReportCapture capture;
        TypeParam report(nullptr, nullptr, nullptr);
        report.SetProcessStatus(status);
        uint32_t error = 0;
        ASSERT_EQ(report.Save(path.c_str(), nullptr, nullptr, &error), 1) << error;
        for (const auto& message : capture.Messages())
            ADD_FAILURE() << message.Text;

        TypeParam stored(nullptr, nullptr, nullptr);
        ASSERT_EQ(stored.Load(path.c_str(), 1, nullptr, &error), 1) << error;
        EXPECT_EQ(stored.GetProcessStatus(), status);
        EXPECT_EQ(stored.TRV_HbkReport::GetProcessStatus(), status);
    }
}

}  // namespace
