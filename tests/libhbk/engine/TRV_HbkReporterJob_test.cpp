/*
 * Runs one successful and one failing native export through four reporter classes, using a single
 * typed test body. A tag type pairs each reporter with its report, and a function template gives
 * the class name expected in the error text. The fixture holds the report and a temporary
 * directory, so both outlive the reporters that the test body declares. Each job is started with
 * StartExport and waited for with WaitDone before its status text and progress are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_HbkReporterJob.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "size/TRV_SizeReport.h"
#include "size/export/TRV_SizeReporter.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// One row per engine: its reporter, its report and the report's class name
// in the texts of a native save.
template <class ReporterT, class ReportT>
struct Engine {
    using Reporter = ReporterT;
    using Report = ReportT;
};
using DupEngine = Engine<TRV_DupReporter, TRV_DupReport>;
using SearchEngine = Engine<TRV_SearchReporter, TRV_SearchReport>;
using ClsEngine = Engine<TRV_ClsReporter, TRV_ClsReport>;
using SizeEngine = Engine<TRV_SizeReporter, TRV_SizeReport>;

// Declared without a general body, so an engine added to the type list without its own
// specialization breaks the build instead of checking a wrong class name.
template <class E>
const char* ReportClass();
template <>
const char* ReportClass<DupEngine>() { return "TRV_DupReport"; }
template <>
const char* ReportClass<SearchEngine>() { return "TRV_SearchReport"; }
template <>
const char* ReportClass<ClsEngine>() { return "TRV_ClsReport"; }
template <>
const char* ReportClass<SizeEngine>() { return "TRV_SizeReport"; }

template <class E>
class ReporterJob : public ::testing::Test {
protected:
    TempDir m_Dir;
    typename E::Report m_Report{nullptr, nullptr, nullptr};

    std::string Path(const char* name) const { return m_Dir.Path() + "/" + name; }
};

using Engines = ::testing::Types<DupEngine, SearchEngine, ClsEngine, SizeEngine>;
TYPED_TEST_SUITE(ReporterJob, Engines);

}  // namespace

// A job ends in one of three states, each with its status text and
// progress, and WaitDone gives that state once the thread has ended.
TYPED_TEST(ReporterJob, WaitDoneGivesTheFinalStatusAndItsText)
{
    const std::string done = this->Path("done.qrp");
    typename TypeParam::Reporter reporter(nullptr, nullptr, nullptr);
    EXPECT_EQ(reporter.GetProcessStatus(), TRV_HBK_REPORTER_IDLE);
    ASSERT_EQ(reporter.StartExport(&this->m_Report, TRV_REPORT_FORMAT_NATIVE, 5, done.c_str()), 1);
    EXPECT_EQ(reporter.WaitDone(), TRV_HBK_REPORTER_DONE);
    EXPECT_STREQ(reporter.GetStatusString(), "Operation Successfully Completed");
    EXPECT_EQ(reporter.GetProgress(), 100u);
    EXPECT_STREQ(reporter.GetOperationName(), "Export");
    EXPECT_TRUE(std::filesystem::exists(done));

    // Set up ahead of the failing job, because the capture must exist when the job reports its
    // error.
    ReportCapture capture;
    typename TypeParam::Reporter failing(nullptr, nullptr, nullptr);
    // The directory no/dir is never created, so the file cannot be opened. StartExport still
    // returns 1 here: the failure shows once WaitDone returns.
    ASSERT_EQ(failing.StartExport(&this->m_Report, TRV_REPORT_FORMAT_NATIVE, 5, this->Path("no/dir/x.qrp").c_str()),
              1);
    EXPECT_EQ(failing.WaitDone(), TRV_HBK_REPORTER_FAILED);
    EXPECT_STREQ(failing.GetStatusString(), "Operation Failed");
    EXPECT_EQ(failing.GetProgress(), 0u);
    EXPECT_TRUE(capture.Contains(std::string(ReportClass<TypeParam>()) + "::Save: Cannot create (ERR:"));
}
