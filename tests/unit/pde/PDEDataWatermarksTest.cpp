/*
 * Follows watermarks along two paths out of PDEData: into the current printer's preferences record
 * and back, and into the PostScript of a job. For the job, a page format ticket in the session
 * gives the orientation, the list's selected index picks the watermark, and CommitAndRead returns
 * the written blocks, where the watermark resource comes after the option blocks. The expected
 * resource comes from watermarkResourceText, backed by searches for single lines in the written
 * text.
 */
#include "JobDataTestSupport.h"

#include "pde/KZOWatermarkList.h"
#include "pde/KZOWatermarkResource.h"
#include "security/KZOJobNoteList.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Bundle.h"

namespace {

// Only the last field depends on the number, and it is the one GetText returns: Definition(1) has
// the text "Mark 1".
std::string Definition(int number) {
    return "0,0,0,0,0,0,0,0,0,0,0,24,Courier,Mark " + std::to_string(number);
}

} // namespace

TEST_F(JobDataTest, WatermarksGoToThePrintersPreferencesAndComeBack) {
    SetTwoWay(false);
    {
        // The first object lives only in this block, so the list read below cannot come from its
        // memory.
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

    // Reads the record of "Sample" without going through PDEData, which shows that both
    // definitions are stored as separate entries of the kPreferencesBlob array.
    KZOCalvexPrinterPList list;
    platform::MutableArrayRef stored = platform::MutableArray::create();
    ASSERT_TRUE(list.GetDataBlob(platform::String::fromUtf8("Sample"),
                                 KZOWatermarkList::kPreferencesBlob, stored));
    EXPECT_EQ(stored->count(), 2u);
}

TEST_F(JobDataTest, WatermarkPreferencesNeedACurrentPrinter) {
    platform::PrintSession noPrinter;
    PDEData data(&noPrinter, nullptr, nullptr);
    // One watermark is added first, so the count of 1 at the end shows that a failed read does not
    // empty the list.
    data.GetWatermarkList().Add(Definition(0));
    EXPECT_FALSE(data.GetWatermarksFromPreferences());
    EXPECT_FALSE(data.SaveWatermarksToPreferences());
    EXPECT_EQ(data.GetWatermarkList().GetCount(), 1);
}

namespace {

// A job whose page format says orientation; the job notes read it from there.
class WatermarkOutputTest : public JobDataTest {
protected:
    // Puts a new page format ticket in the session in place of the previous one. Call it before
    // CommitAndRead, which is when the orientation is needed.
    void SetOrientation(int32_t orientation) {
        platform::TicketRef pageFormat =
            platform::Ticket::create(std::string(platform::kPageFormatTicketKind));
        pageFormat->setInt32("host", KZOJobNoteList::kOrientationKey, orientation);
        mSession->setTicket(platform::kSessionPageFormatTicket, pageFormat);
    }
};

} // namespace

TEST_F(WatermarkOutputTest, SelectedWatermarkFollowsTheOptionCodeInThePagesOrientation) {
    struct Case {
        int32_t orientation;
        bool firstPageOnly;
    };
    // Orientation 2 must set only landscapeDoc and 4 only invLandscapeDoc, while 1 leaves both
    // false. The first-page flag is on in just one case, so both of its outputs are seen.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{4, false}}) {
        SetOrientation(c.orientation);
        auto model = Parse("job-data-plain-options.ppd");
        PDEData data(mSession.get(), model.get(), nullptr);
        data.GetWatermarkList().Add(Definition(0));
        data.GetWatermarkList().Add(Definition(1));
        // Index 1 is chosen from two watermarks, so output built from the first entry would not
        // match.
        data.GetWatermarkList().SetSelectedIndex(1);
        data.GetWatermarkList().GetWatermark(1)->SetFirstPageOnly(c.firstPageOnly ? L"True"
                                                                                  : L"False");

        const std::vector<std::string> written = At(CommitAndRead(data), kPSSiteFeatureCode);
        // The three options' blocks, then the resource; a model without colour
        // profiles, scale or print size adds nothing after it.
        ASSERT_EQ(written.size(), 4u) << "orientation " << c.orientation;
        EXPECT_EQ(written[0], Feature("*PageSize", "A4", "a4\n"));
        // The resource has index 3 because the model's three options fill 0 to 2.
        EXPECT_EQ(written[3], watermarkResourceText(*data.GetWatermarkList().GetWatermark(1),
                                                    c.orientation, ""));
        // The two spaces after "true" are part of the output and pad it to the width of "false",
        // so the search strings must keep them.
        EXPECT_NE(written[3].find(c.orientation == 2 ? "/landscapeDoc true  put"
                                                     : "/landscapeDoc false put"),
                  std::string::npos);
        EXPECT_NE(written[3].find(c.orientation == 4 ? "/invLandscapeDoc true  put"
                                                     : "/invLandscapeDoc false put"),
                  std::string::npos);
        // The flag is inverted on its way out: first page only "True" becomes waterMarkAllPages
        // false.
        EXPECT_NE(written[3].find(c.firstPageOnly ? "/waterMarkAllPages false put"
                                                  : "/waterMarkAllPages true  put"),
                  std::string::npos);
    }
}

TEST_F(WatermarkOutputTest, NoSelectedWatermarkAddsNoResource) {
    SetOrientation(1);
    auto model = Parse("job-data-plain-options.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    data.GetWatermarkList().Add(Definition(0));
    // The list holds a single watermark, so 5 lies past its end. It must act like kNoSelection:
    // three option blocks and no fourth.
    for (int32_t selected : {KZOWatermarkList::kNoSelection, 5}) {
        data.GetWatermarkList().SetSelectedIndex(selected);
        const std::vector<std::string> written = At(CommitAndRead(data), kPSSiteFeatureCode);
        EXPECT_EQ(written.size(), 3u) << "selected " << selected;
        for (const std::string& block : written) {
            EXPECT_EQ(block.find("Watermark resource"), std::string::npos);
        }
    }
}

TEST_F(WatermarkOutputTest, JapaneseServerGetsTheFontAsItIs) {
    // The server language comes from the bundle, so the bundle has to be set before the job is
    // written.
    PDEBundle::InitBundle(platform::Bundle::open(FixturePath("bundle-server-language-ja")));
    ASSERT_EQ(PDEData::GetServerLanguage(), "ja");
    SetOrientation(2);
    auto model = Parse("job-data-plain-options.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    // The last three bytes are U+65E5 in UTF-8. In Shift-JIS that character is 93 FA, which is why
    // the resource must hold the hex string <93FA>.
    data.GetWatermarkList().Add("0,0,0,0,0,0,0,0,0,0,0,24,Ryumin-Light,\xE6\x97\xA5");
    data.GetWatermarkList().SetSelectedIndex(0);

    const std::vector<std::string> written = At(CommitAndRead(data), kPSSiteFeatureCode);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(),
              watermarkResourceText(*data.GetWatermarkList().GetWatermark(0), 2, "ja"));
    EXPECT_NE(written.back().find(" /Watermark <93FA> def\n"), std::string::npos);
    // The font must be used under its own encoding, so no Latin-1 re-encoding may appear in the
    // resource.
    EXPECT_EQ(written.back().find("ISOLatin1"), std::string::npos);
}
