/*
 * Takes PDEData through its print settings and its own limits. SaveNonPSSettings writes the MM
 * pairs and the watermark selection into the session's print-settings ticket, which the tests read
 * directly through mSettings, and RestoreNonPSSettings brings them back into a second PDEData that
 * shares only the session and the model. The remaining tests cover a ticket without such settings,
 * counts outside the range, a null client, a session without ticket or printer, and the caps on
 * pairs.
 */
#include "JobDataTestSupport.h"

#include "pde/KZOWatermarkList.h"

namespace {

TEST_F(JobDataTest, MMPairsAreSavedByIndexAndRestoredInOrder) {
    auto model = Parse("job-data-plain-options.ppd");
    PDEData saved(mSession.get(), model.get(), nullptr);
    saved.AddMMPair(L"*KZMMTray", L"3");
    saved.AddMMPair(L"*KZMMPaper", L"Plain");
    // An empty value is still a pair: it takes index 2, is stored as an empty string and counts
    // towards the 3 under ".MMKey".
    saved.AddMMPair(L"*KZMMEmpty", L"");
    saved.GetWatermarkList().SetSelectedIndex(2);
    PrintSettingsTicket printSettings(mSession.get());
    ASSERT_EQ(saved.SaveNonPSSettings(printSettings, mClient.get()), 0);

    int32_t number = 0;
    // The count sits under ".MMKey", while the pairs use "MMKey" and "MMValue" plus an index from
    // 0, so a count of 3 means indexes 0 to 2.
    ASSERT_EQ(mSettings->getInt32(".MMKey", number), 0);
    EXPECT_EQ(number, 3);
    ASSERT_EQ(mSettings->getInt32(".SelectedWatermarkKey", number), 0);
    EXPECT_EQ(number, 2);
    const std::vector<std::pair<std::string, std::string>> items = {
        {"MMKey0", "*KZMMTray"}, {"MMValue0", "3"},        {"MMKey1", "*KZMMPaper"},
        {"MMValue1", "Plain"},   {"MMKey2", "*KZMMEmpty"}, {"MMValue2", ""}};
    for (const auto& [key, value] : items) {
        const platform::Ticket::Item* item = nullptr;
        ASSERT_EQ(mSettings->getItem(key, &item), 0) << key;
        // The items belong to the client passed to SaveNonPSSettings, not to a fixed name.
        EXPECT_EQ(item->client, mClient->utf8());
        platform::StringRef text;
        ASSERT_EQ(mSettings->getString(key, text), 0) << key;
        EXPECT_EQ(text->utf8(), value) << key;
    }

    // A fresh object holds none of the saved pairs, so whatever it returns below came through the
    // ticket.
    PDEData restored(mSession.get(), model.get(), nullptr);
    ASSERT_EQ(restored.RestoreNonPSSettings(printSettings), 0);
    ASSERT_EQ(restored.GetMMCount(), 3);
    EXPECT_EQ(restored.GetMMPair(0).key, L"*KZMMTray");
    EXPECT_EQ(restored.GetMMPair(0).value, L"3");
    EXPECT_EQ(restored.GetMMPair(1).key, L"*KZMMPaper");
    EXPECT_EQ(restored.GetMMPair(1).value, L"Plain");
    EXPECT_EQ(restored.GetMMPair(2).key, L"*KZMMEmpty");
    EXPECT_EQ(restored.GetMMPair(2).value, L"");
    EXPECT_EQ(restored.GetWatermarkList().GetSelectedIndex(), 2);
}

TEST_F(JobDataTest, TicketWithoutSettingsRestoresNoWatermarkAndNoPairs) {
    PDEData data(mSession.get(), nullptr, nullptr);
    // Selection 4 and one pair are put in first, so the checks show that restoring from an empty
    // ticket clears old state instead of leaving it.
    data.GetWatermarkList().SetSelectedIndex(4);
    data.AddMMPair(L"*KZMMTray", L"3");
    PrintSettingsTicket printSettings(mSession.get());

    EXPECT_EQ(data.RestoreNonPSSettings(printSettings), 0);
    EXPECT_EQ(data.GetWatermarkList().GetSelectedIndex(), KZOWatermarkList::kNoSelection);
    EXPECT_EQ(data.GetMMCount(), 0);
}

TEST_F(JobDataTest, StoredPairCountIsHeldToWhatTheJobDataHolds) {
    // A stored count of 300 is held to 255 and -4 is raised to 0. No pair items are stored here,
    // so the count alone decides how many pairs the object reports.
    const std::vector<std::pair<int32_t, int32_t>> cases = {{300, 255}, {-4, 0}};
    for (const auto& [stored, held] : cases) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(mSettings->setInt32(mClient->utf8(), ".MMKey", stored), 0);
        PDEData data(mSession.get(), nullptr, nullptr);
        PrintSettingsTicket printSettings(mSession.get());
        EXPECT_EQ(data.RestoreNonPSSettings(printSettings), 0);
        EXPECT_EQ(data.GetMMCount(), held);
    }
}

TEST_F(JobDataTest, SettingsNeedATicketAndAClient) {
    PDEData data(mSession.get(), nullptr, nullptr);
    PrintSettingsTicket printSettings(mSession.get());
    // A null client makes the save fail with -1, even though the session has a ticket.
    EXPECT_EQ(data.SaveNonPSSettings(printSettings, nullptr), -1);

    platform::PrintSession bare;
    PrintSettingsTicket none(&bare);
    EXPECT_EQ(data.SaveNonPSSettings(none, mClient.get()), -1);
    EXPECT_EQ(data.RestoreNonPSSettings(none), -1);
    // None of the failed calls left a partial result: the session's ticket still has no items.
    EXPECT_EQ(mSettings->count(), 0u);
}

TEST_F(JobDataTest, CopiesComeFromThePrintSettings) {
    PDEData data(mSession.get(), nullptr, nullptr);
    EXPECT_EQ(data.GetNumCopiesFromOS(), 0);
    // The object already exists when the copies are set, and the next call returns 3, so the
    // number is read at the time of the call and not kept from construction. Without the item the
    // answer is 0.
    ASSERT_EQ(mSettings->setInt32("host", "com.apple.print.PrintSettings.PMCopies", 3), 0);
    EXPECT_EQ(data.GetNumCopiesFromOS(), 3);
}

TEST_F(JobDataTest, SummaryLineIsNeverProduced) {
    PDEData data(mSession.get(), nullptr, nullptr);
    platform::StringRef title = platform::String::create();
    platform::StringRef summary = platform::String::create();
    bool valid = true;
    EXPECT_FALSE(data.GetSummaryLine(title, summary, valid));
    // The summary starts empty, so this shows that the refused call added no text to it.
    EXPECT_TRUE(summary->empty());
}

TEST_F(JobDataTest, JobDataNeedsTheCurrentPrintersName) {
    // A session with no current printer gives an object that exists but has mValid false.
    platform::PrintSession noPrinter;
    PDEData without(&noPrinter, nullptr, nullptr);
    EXPECT_FALSE(without.mValid);

    SetTwoWay(true);
    auto model = Parse("job-data-plain-options.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    EXPECT_TRUE(data.mValid);
    EXPECT_EQ(data.GetPPDPath(), FixturePath("job-data-plain-options.ppd"));
    ASSERT_TRUE(data.GetPrinterAddress());
    EXPECT_EQ(data.GetPrinterAddress()->utf8(), "192.0.2.7");
    // Before any SetPCPair call every PC pair holds the key "*KZPCMID" and the value "-1".
    for (int32_t i = 0; i < PDEData::kPCPairCount; ++i) {
        EXPECT_EQ(data.GetPCPair(i).key, L"*KZPCMID");
        EXPECT_EQ(data.GetPCPair(i).value, L"-1");
    }
}

TEST_F(JobDataTest, PairsKeepTheirLimits) {
    PDEData data(mSession.get(), nullptr, nullptr);
    // Text that is too long is cut without a failure: 30 key characters and 600 value characters
    // are accepted and come back at the two limits. Only the index is refused, with 3 accepted and
    // 4 not.
    EXPECT_TRUE(data.SetPCPair(3, std::wstring(30, L'k'), std::wstring(600, L'v')));
    EXPECT_EQ(data.GetPCPair(3).key.size(), PDEData::kPCKeyLimit);
    EXPECT_EQ(data.GetPCPair(3).value.size(), PDEData::kPCValueLimit);
    EXPECT_FALSE(data.SetPCPair(4, L"*KZPCMID", L"1"));

    // The same key and value fill every slot, so duplicates are not merged. The pair after
    // kMaxMMPairs is refused and the count stays where it was.
    for (int32_t i = 0; i < PDEData::kMaxMMPairs; ++i)
        ASSERT_TRUE(data.AddMMPair(L"k", L"v"));
    EXPECT_FALSE(data.AddMMPair(L"k", L"v"));
    EXPECT_EQ(data.GetMMCount(), PDEData::kMaxMMPairs);
}

} // namespace
