/*
 * Drives the report base class through a minimal derived report whose Save and Load pass one state
 * object through a file. One test follows the constructor's type and pointers through copying and
 * assignment; the other saves a labelled report and loads it into a second object, both held by
 * base pointers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "reports/TRV_HbkReport.h"
#include "support/TempDir.h"

namespace {

// The smallest engine report: its header goes into a state object file.
class StateOnlyReport : public TRV_HbkReport {
public:
    StateOnlyReport(TRV_ConfigObj* params) : TRV_HbkReport(nullptr, nullptr, params, 209) {}

    int Save(const char* fileName, void*, TRV_ProgressObj*, uint32_t* error) override
    {
        TRV_ConfigObj state("State", nullptr);
        // Serializing and writing share one failure exit, so the saved mark below is set only
        // after the file has been written.
        if (!SerializeReportState(&state, GetType(), "1.0", nullptr) || !state.Save(fileName, nullptr, error))
            return 0;
        SetSaved(1);
        return 1;
    }
    int Load(const char* fileName, int, TRV_ProgressObj*, uint32_t* error) override
    {
        TRV_ConfigObj state("State", nullptr);
        uint32_t type = 0;
        // The type read back must equal GetType(); a state of another report type gives 0 and the
        // loaded mark stays unset.
        if (!state.Load(fileName, nullptr, error) || !DeserializeReportState(&state, &type, nullptr, nullptr) ||
            type != GetType())
            return 0;
        SetLoaded(1);
        return 1;
    }
    int Export(const char*, uint32_t, uint32_t, uint32_t*) override { return 0; }
    int ClearAll() override
    {
        SetLoaded(0);
        return 1;
    }
    uint32_t GetType() const override { return 209; }
};

}  // namespace

TEST(HbkReport, TheBaseKeepsTypeAndPointersThroughCopies)
{
    TRV_ConfigObj params("Params", nullptr);
    StateOnlyReport report(&params);
    EXPECT_EQ(report.IsObjectValid(), 1u);
    EXPECT_EQ(report.GetReportType(), 209u);
    EXPECT_EQ(report.GetParams(), &params);
    EXPECT_EQ(report.GetConfig(), nullptr);
    EXPECT_EQ(report.GetUserConfig(), nullptr);
    EXPECT_EQ(report.GetUserList(), nullptr);
    report.SetHostName("h");
    StateOnlyReport copy(report);
    EXPECT_EQ(copy.GetParams(), &params);
    EXPECT_STREQ(copy.GetHostName(), "h");
    // Built with null parameters, so the pointer checked below can only have come from the
    // assignment.
    StateOnlyReport assigned(nullptr);
    assigned = report;
    EXPECT_EQ(assigned.GetParams(), &params);
    EXPECT_EQ(assigned.GetReportType(), 209u);
}

TEST(HbkReport, AReportIsUsedThroughItsBase)
{
    TempDir dir;
    std::string file = dir / "r.qrp";
    std::unique_ptr<TRV_HbkReport> report = std::make_unique<StateOnlyReport>(nullptr);
    report->SetLabel("gold");
    uint32_t error = 0;
    ASSERT_EQ(report->Save(file.c_str(), nullptr, nullptr, &error), 1);
    EXPECT_EQ(report->IsSaved(), 1);
    std::unique_ptr<TRV_HbkReport> loaded = std::make_unique<StateOnlyReport>(nullptr);
    ASSERT_EQ(loaded->Load(file.c_str(), 1, nullptr, &error), 1);
    EXPECT_STREQ(loaded->GetLabel(), "gold");
    // This object was never saved itself, so its persistence follows from the load alone.
    EXPECT_EQ(loaded->IsPersistent(), 1);
}
