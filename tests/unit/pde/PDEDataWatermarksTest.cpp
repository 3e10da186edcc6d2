#include "JobDataTestSupport.h"

#include "pde/KZOWatermarkList.h"

#include "platform/foundation/Array.h"

namespace {

std::string Definition(int number) {
    return "0,0,0,0,0,0,0,0,0,0,0,24,Courier,Mark " + std::to_string(number);
}

} // namespace

TEST_F(JobDataTest, WatermarksGoToThePrintersPreferencesAndComeBack) {
    SetTwoWay(false);
    {
        PDEData data(mSession.get(), nullptr, nullptr);
        ASSERT_TRUE(data.mValid);
        data.GetWatermarkList().Add(Definition(0));
        data.GetWatermarkList().Add(Definition(1));
        ASSERT_TRUE(data.SaveWatermarksToPreferences());
    }

    // A new dialog reads the list file afresh.
    PDEData data(mSession.get(), nullptr, nullptr);
    ASSERT_TRUE(data.GetWatermarksFromPreferences());
    ASSERT_EQ(data.GetWatermarkList().GetCount(), 2);
    EXPECT_EQ(data.GetWatermarkList().GetWatermark(1)->GetText(), "Mark 1");

    KZOCalvexPrinterPList list;
    platform::MutableArrayRef stored = platform::MutableArray::create();
    ASSERT_TRUE(list.GetDataBlob(platform::String::fromUtf8("Sample"),
                                 KZOWatermarkList::kPreferencesBlob, stored));
    EXPECT_EQ(stored->count(), 2u);
}

TEST_F(JobDataTest, WatermarkPreferencesNeedACurrentPrinter) {
    platform::PrintSession noPrinter;
    PDEData data(&noPrinter, nullptr, nullptr);
    data.GetWatermarkList().Add(Definition(0));
    EXPECT_FALSE(data.GetWatermarksFromPreferences());
    EXPECT_FALSE(data.SaveWatermarksToPreferences());
    EXPECT_EQ(data.GetWatermarkList().GetCount(), 1);
}
