/*
 * Exercises the exchange of job settings in both directions between a printer model with its job
 * data and a list of key/value pairs, with a shared-memory segment carrying the watermarks and the
 * installable indexes. The fixture loads a model from the sample PPD or from text a test composes,
 * then builds the job data over the model and the settings object over both. A test changes
 * controls, watermarks or pairs and reads the outgoing list through Defaults(), or hands a
 * returned list in through Apply() and looks at the controls and the job data afterwards. Every
 * reload replaces model, data and settings together.
 */
#include "ui/JobPropertiesSettings.h"
#include "ui/SharedMemoryListPairs.h"

#include "Fixtures.h"
#include "ScopedEnvironment.h"
#include "SegmentTestSupport.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEBundle.h"
#include "pde/PDEData.h"

#include "platform/foundation/Bundle.h"
#include "platform/printing/PrintSession.h"
#include "tests/support/RuntimeFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

using Pair = std::pair<std::wstring, std::wstring>;

// Tests that load no text of their own run on this model, so expected defaults such as A4 for
// PageSize or None for KZDuplex depend on its contents.
std::string SamplePPD() {
    return std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";
}

// The header already declares the page P and the scroll pane S. RollDown() names S as its parent,
// so a body passed to LoadText() needs only roll-downs and choices.
const char* kPPDHeader = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                         "*PCFileName: \"KZOTEST.PPD\"\n*LanguageVersion: English\n"
                         "*LanguageEncoding: ISOLatin1\n*ModelName: \"KZO Test Printer\"\n"
                         "*%KZOPropPage P/Job: \"True\"\n*%KZOGroupName S/Options: \"True\"\n"
                         "*%KZOParent S/P: \"Scrollpane|True\"\n";

// A choice block of a roll-down, with its options.
std::string Choice(const std::string& name, const std::string& group, const std::string& flags,
                   const std::vector<std::string>& options) {
    // The first option becomes the default, so the list must not be empty. Empty flags leave a
    // bare "*%KZOFlags *KZStaple" line, while "Dynamic" adds the quoted value after a colon.
    std::string text = "*%KZOFlags *" + name + (flags.empty() ? "" : ": \"" + flags + "\"") +
                       "\n*%KZOGroup *" + name + " " + group + "\n*OpenUI *" + name + "/" + name +
                       ": PickOne\n*Default" + name + ": " + options.front() + "\n";
    for (const std::string& option : options)
        text += "*" + name + " " + option + "/" + option + ": \"\"\n";
    return text + "*CloseUI: *" + name + "\n";
}

// The group name serves as its own translation. A Choice() refers to it by that name, so each test
// puts the roll-down ahead of the choices that sit in it.
std::string RollDown(const std::string& group) {
    return "*%KZOGroupName " + group + "/" + group + ": \"True\"\n*%KZOParent " + group +
           "/S: \"Rolldown|True\"\n";
}

// The job data and model of one dialog for the printer "Sample", with a home
// folder of the test's own (the printer address list lives there) and the
// built plug-in bundle for the default watermarks.
class JobPropertiesSettingsTest : public SegmentTest {
protected:
    void SetUp() override {
        SegmentTest::SetUp();
        // HOME has to point at the test's folder before Load() makes the job data, or the address
        // list of the user running the tests could influence the results.
        mHomeScope.emplace("HOME", mHome.Path());
        PDEBundle::InitBundle(platform::Bundle::open(PluginBundlePath()));
        mDisplayOptions.emplace(kDisplayDefault);
        mSession = platform::PrintSession::create();
        mSession->setCurrentPrinter(
            platform::Printer::create(platform::String::fromUtf8("Sample"), nullptr, nullptr));
        mSegment = SharedMemoryList::Create();
        // A fatal failure here leaves SetUp before Load(), and the test body is then skipped.
        // TearDown still runs, and its resets do nothing on members that are still empty.
        ASSERT_NE(mSegment, nullptr);
        Load(SamplePPD());
    }
    void TearDown() override {
        // Users go before what they use: the settings refer to data and model, and the data holds
        // a plain pointer to the model. HOME is given back only after all of them are gone.
        mSettings.reset();
        mData.reset();
        mModel.reset();
        mSegment.reset();
        PDEBundle::InitBundle(nullptr);
        mDisplayOptions.reset();
        mHomeScope.reset();
        SegmentTest::TearDown();
    }

    void Load(const std::string& ppd) {
        // Assigning mModel destroys the previous model, so the settings and data built over it
        // must be gone by then. Pointers to controls taken before a reload are invalid after it.
        mSettings.reset();
        mData.reset();
        mModel = std::make_unique<KZOPPD>(ppd, kParseEverything);
        mData = std::make_unique<PDEData>(mSession.get(), mModel.get(), nullptr);
        mSettings = std::make_unique<JobPropertiesSettings>(*mModel, *mData);
    }
    void LoadText(const std::string& body) {
        const std::string path = mHome.Path() + "/model.ppd";
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before Load() opens the file.
        std::ofstream(path) << kPPDHeader << body;
        Load(path);
    }

    // Besides returning the pairs, the call writes the installable indexes into the segment, and
    // some tests make it for that alone. The pairs are copied in list order because many tests
    // check positions. Without a customPageSize a null pointer is passed, which means that no
    // custom value is offered.
    std::vector<Pair> Defaults(bool twoWay = false, const char* customPageSize = nullptr) {
        AddressStripState strip;
        strip.twoWay = twoWay;
        auto custom = customPageSize ? platform::String::fromUtf8(customPageSize) : nullptr;
        auto list = mSettings->GetDefaultSettings(*mSegment, strip, custom.get());
        std::vector<Pair> pairs;
        for (const auto& item : list->items)
            pairs.emplace_back(item.key, item.value);
        return pairs;
    }

    // Returns the first match. A key that occurs several times, as *KZPCMID does when no paper is
    // set, has to be checked by position instead.
    static std::optional<std::wstring> Find(const std::vector<Pair>& pairs, const wchar_t* key) {
        for (const auto& [k, v] : pairs)
            if (k == key)
                return v;
        return std::nullopt;
    }
    // Gives -1 for an absent key, which is how tests state that a pair was left out.
    static int IndexOf(const std::vector<Pair>& pairs, const wchar_t* key) {
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (pairs[i].first == key)
                return static_cast<int>(i);
        return -1;
    }

    void Apply(std::vector<Pair> pairs, bool twoWay = false) {
        SDMKeyValueList list;
        for (const auto& [key, value] : pairs)
            list.Append(key, value);
        AddressStripState strip;
        strip.twoWay = twoWay;
        mSettings->SetUpdatedSettings(list, strip);
    }

    // The two placeholders keep a missing control apart from a control without a value when an
    // expectation fails.
    std::string Value(const char* keyword) {
        PPDXControl* control = mModel->GetControls()->Find(keyword);
        if (control == nullptr)
            return "<no control>";
        auto value = control->CopyCurrentControlValueString();
        return value ? value->utf8() : "<null>";
    }

    // A definition is a comma-separated record with the text as its fourteenth field; the seventh
    // is the first-page-only flag, 0 here. The running number in the text lets a test tell which
    // watermark ended up in which place.
    void AddWatermarks(int count) {
        for (int i = 0; i < count; ++i)
            mData->GetWatermarkList().Add("0,0,0,0,0,0,0,0,0,0,0,24,Courier,Mark " +
                                          std::to_string(i));
    }

    // Declared from the folder up to the settings, so that destruction in reverse order also takes
    // each user before what it uses.
    RuntimeFolder mHome;
    std::optional<ScopedEnvironment> mHomeScope;
    std::optional<ScopedDisplayOptions> mDisplayOptions;
    platform::PrintSessionRef mSession;
    std::unique_ptr<SharedMemoryList> mSegment;
    std::unique_ptr<KZOPPD> mModel;
    std::unique_ptr<PDEData> mData;
    std::unique_ptr<JobPropertiesSettings> mSettings;
};

} // namespace

TEST_F(JobPropertiesSettingsTest, ControlsGoWithoutTheirAsteriskAndTheJobSettingsFollow) {
    mData->SetCopies(3);
    // A pair of this kind travels at the very end of the list, with its key unchanged.
    mData->AddMMPair(L"RangeNum0", L"1-4");
    const std::vector<Pair> pairs = Defaults();

    EXPECT_EQ(pairs.front(), Pair(L"KZFinisherUnit", L"None"));
    EXPECT_EQ(Find(pairs, L"KZDuplex"), L"None");
    EXPECT_EQ(Find(pairs, L"KZSimulation"), L"None"); // two-way off: sent as it is
    EXPECT_EQ(Find(pairs, L"Notes1"), L"Notes");
    EXPECT_EQ(IndexOf(pairs, L"*KZDuplex"), -1);
    // The print size goes after the controls, "False" while another print size
    // is chosen.
    EXPECT_GT(IndexOf(pairs, L"CustomPrintSize"), IndexOf(pairs, L"KZGammaAdjust"));
    EXPECT_EQ(Find(pairs, L"CustomPrintSize"), L"False");

    // Two watermark pairs, four paper pairs, the copies and the one range pair make eight. Unlike
    // the control keywords, these job keys keep their asterisk. The paper slots are sent as -1
    // even when nothing was set, so this part has the same length whatever the papers are.
    const std::vector<Pair> tail(pairs.end() - 8, pairs.end());
    const std::vector<Pair> expected = {
        {L"*KZ_WATERMARK", L"0"}, {L"*KZ_WATERMARK_FIRSTPAGEONLY", L"False"},
        {L"*KZPCMID", L"-1"},     {L"*KZPCMID", L"-1"},
        {L"*KZPCMID", L"-1"},     {L"*KZPCMID", L"-1"},
        {L"*KZ_COPIES", L"3"},    {L"RangeNum0", L"1-4"}};
    EXPECT_EQ(tail, expected);
}

TEST_F(JobPropertiesSettingsTest, TheSelectedWatermarkGoesCountingFromOneWithItsFirstPageFlag) {
    mData->GetWatermarkList().Add("0,0,0,0,0,0,0,0,0,0,0,24,Courier,A");
    mData->GetWatermarkList().Add("0,0,0,0,0,0,1,0,0,0,0,24,Courier,B");
    mData->GetWatermarkList().SetSelectedIndex(1);
    // Index 1 is sent as "2", because 0 is reserved for no watermark.
    std::vector<Pair> pairs = Defaults();
    EXPECT_EQ(Find(pairs, L"*KZ_WATERMARK"), L"2");
    EXPECT_EQ(Find(pairs, L"*KZ_WATERMARK_FIRSTPAGEONLY"), L"True");

    // A selection that names no watermark is sent as none.
    mData->GetWatermarkList().SetSelectedIndex(7);
    pairs = Defaults();
    EXPECT_EQ(Find(pairs, L"*KZ_WATERMARK"), L"0");
    EXPECT_EQ(Find(pairs, L"*KZ_WATERMARK_FIRSTPAGEONLY"), L"False");
}

TEST_F(JobPropertiesSettingsTest, WithTwoWayOnTheProfilesGoAsTheNamesOfTheirTwins) {
    // Each of the three profile controls has a twin whose keyword ends in Bidi. With two-way on,
    // the profile's own key carries the display name of the twin's current choice, and the twin
    // itself is not sent under its own key.
    std::vector<Pair> pairs = Defaults(true);
    EXPECT_EQ(Find(pairs, L"KZSimulation"), L"CMYK Simulation (from Server)");
    EXPECT_EQ(Find(pairs, L"KZOutProfile"), L"Output Profile (from Server)");
    EXPECT_EQ(Find(pairs, L"KZRGBOverride"), L"RGB Source (from Server)");
    // The profiles are taken out of their usual places among the controls and appended after the
    // print size.
    EXPECT_GT(IndexOf(pairs, L"KZSimulation"), IndexOf(pairs, L"CustomPrintSize"));
    // The dynamic choices at their defaults are the printer's to say.
    for (const wchar_t* key : {L"KZDuplex", L"KZPrintSize", L"KZSimulationBidi"})
        EXPECT_EQ(IndexOf(pairs, key), -1) << key;
    EXPECT_EQ(Find(pairs, L"KZOrientation"), L"False"); // a dynamic boolean is sent

    PPDXControl* duplex = mModel->GetControls()->Find("*KZDuplex");
    // Only the default is held back: once the dynamic choice is moved to another option, its pair
    // appears in the list.
    duplex->SetCurrentControlWithCFString(platform::String::fromUtf8("DuplexTumble").get());
    pairs = Defaults(true);
    EXPECT_EQ(Find(pairs, L"KZDuplex"), L"DuplexTumble");
}

TEST_F(JobPropertiesSettingsTest, InstallableOptionsAreSentAtTheirDefaultsAndListedByIndex) {
    LoadText(RollDown("KZPPInstallableOptions") + RollDown("FPFinishing") +
             Choice("KZStaple", "FPFinishing", "", {"None", "One"}) +
             Choice("KZFinisherUnit", "KZPPInstallableOptions", "Dynamic", {"None", "FS12"}) +
             Choice("KZDuplex", "FPFinishing", "Dynamic", {"None", "DuplexTumble"}) +
             Choice("KZPunchUnit", "KZPPInstallableOptions", "Dynamic", {"None", "PU1"}));
    // KZStaple takes index 0 and KZFinisherUnit index 1. KZDuplex is dynamic and at its default,
    // so it is skipped and uses up no index, which makes KZPunchUnit index 2. The two installable
    // options are dynamic as well but are sent regardless, and the field lists them as "1,2,".
    const std::vector<Pair> pairs = Defaults(true);
    EXPECT_EQ(IndexOf(pairs, L"KZStaple"), 0);
    EXPECT_EQ(IndexOf(pairs, L"KZFinisherUnit"), 1);
    EXPECT_EQ(IndexOf(pairs, L"KZDuplex"), -1);
    EXPECT_EQ(IndexOf(pairs, L"KZPunchUnit"), 2);
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::kInstallableIndexes), "1,2,");

    // The field holds whole entries only; a cut one would name another pair.
    std::string many = RollDown("KZPPInstallableOptions");
    // Thirty options need more room than the field has, so the list of indexes must stop early.
    for (int i = 0; i < 30; ++i)
        many += Choice("KZUnit" + std::to_string(i), "KZPPInstallableOptions", "", {"None"});
    LoadText(many);
    // Called for its effect on the segment; the returned pairs are not needed.
    Defaults();
    std::string expected;
    for (int i = 0; expected.size() + std::to_string(i).size() + 1 <= 64; ++i)
        expected += std::to_string(i) + ",";
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::kInstallableIndexes), expected);
    // Indexes 0 to 9 take two bytes each, 20 in all, and 10 to 23 take three each, 42 more. The
    // entry "24," would bring the 62 bytes to 65, past the limit of 64.
    EXPECT_EQ(expected.size(), 62u);
}

TEST_F(JobPropertiesSettingsTest, ThePrintSizeGoesOnlyWhileTheCustomOneIsChosen) {
    PPDXControl* printSize = mModel->GetControls()->Find("*KZPrintSize");
    printSize->SetCurrentControlWithCFString(platform::String::fromUtf8("CustomPrintSize").get());
    PPDXControl* custom = mModel->GetControls()->Find("*CustomPrintSize");
    custom->SetCurrentControlWithCFString(platform::String::fromUtf8("300 400").get());
    const std::vector<Pair> pairs = Defaults();
    // The value was set as "300 400" and is sent with six decimals for each number.
    EXPECT_EQ(Find(pairs, L"CustomPrintSize"), L"300.000000 400.000000");
}

TEST_F(JobPropertiesSettingsTest, APaperThePPDLacksGoesAsACustomPageSize) {
    // A custom value alone changes nothing: while the paper is not marked as missing from the PPD,
    // the control's own page size is sent.
    EXPECT_EQ(Find(Defaults(false, "612.000000 792.000000"), L"PageSize"), L"A4");

    mData->mPaperNotInPPD = true;
    EXPECT_EQ(Find(Defaults(), L"PageSize"), L"A4"); // no custom value: as it is
    // With the mark and a value both present, the usual PageSize pair gives way to "Custom"
    // followed directly by the dimensions.
    const std::vector<Pair> pairs = Defaults(false, "612.000000 792.000000");
    const int pageSize = IndexOf(pairs, L"PageSize");
    // Fatal, because the next lines index with pageSize. An absent key gives -1, which cannot be
    // greater than the other position, so the test stops here.
    ASSERT_GT(pageSize, IndexOf(pairs, L"CustomPrintSize"));
    EXPECT_EQ(pairs[pageSize], Pair(L"PageSize", L"Custom"));
    EXPECT_EQ(pairs[pageSize + 1], Pair(L"CustomPageSize", L"612.000000 792.000000"));
    // The A4 pair must be gone rather than merely followed by a second one, since a reader that
    // takes the first match would see the old size.
    EXPECT_EQ(std::count_if(pairs.begin(), pairs.end(),
                            [](const Pair& p) { return p.first == L"PageSize"; }),
              1);
}

TEST_F(JobPropertiesSettingsTest, AReturnedWatermarkNumberSelectsOnlyAWatermarkThatExists) {
    // The number counts from one and selected is the zero-based result, with -1 for none. Five
    // watermarks and "5" give index 4, while "6" names nothing. With 25 watermarks, "25" and "-3"
    // both end at the twentieth, index 19; with only five, "25" selects none. Text that is no
    // number selects none either.
    struct Case {
        int watermarks;
        const wchar_t* number;
        int32_t selected;
    };
    const Case cases[] = {
        {5, L"0", -1},   {5, L"1", 0},    {5, L"5", 4},    {5, L"6", -1},  {5, L"25", -1},
        {25, L"25", 19}, {25, L"20", 19}, {25, L"-3", 19}, {25, L"x", -1}, {0, L"1", -1},
    };
    for (const Case& c : cases) {
        mData->GetWatermarkList().Clear();
        AddWatermarks(c.watermarks);
        // Index 2 is the expected result of no case, so a call that left the selection untouched
        // would fail in each of them.
        mData->GetWatermarkList().SetSelectedIndex(2);
        Apply({{L"KZ_WATERMARK", c.number}});
        // The message takes two characters of the number. For a one-digit number the second is its
        // terminating null, still inside the literal.
        EXPECT_EQ(mData->GetWatermarkList().GetSelectedIndex(), c.selected)
            << c.watermarks << " watermarks, number " << std::string(c.number, c.number + 2);
    }
}

TEST_F(JobPropertiesSettingsTest, ReturnedKeysGetTheirAsteriskAndReachTheirControlsAndSlots) {
    AddWatermarks(3);
    // The returned pairs replace the earlier ones as a set, so this one has to disappear although
    // no returned key mentions it.
    mData->AddMMPair(L"RangeProp0", L"stale");
    Apply({
        {L"KZDuplex", L"DuplexTumble"},
        {L"KZ_WATERMARK", L"2"},
        {L"KZ_WATERMARK_FIRSTPAGEONLY", L"True"},
        {L"KZ_COPIES", L"12"},
        {L"RangeNum1", L"5-9"},
        {L"ChaptersList", L"1,3"},
        {L"KZPCMID", L"101"},
        {L"KZPCName", L"Heavy"},
        {L"KZCoverSizePCMID", L"102"},
        {L"KZCoverSizePCName", L"Cover"},
        {L"KZPCMID", L"fifth, refused"},
        {L"KZNoSuchOption", L"x"},
        {L"Notes1", L"Grüße"},
    });
    // Control keywords come back without their asterisk, and it has to be put in front again
    // before the control can be found.
    EXPECT_EQ(Value("*KZDuplex"), "DuplexTumble");
    EXPECT_EQ(Value("*Notes1"), "Grüße");
    EXPECT_EQ(mData->GetWatermarkList().GetSelectedIndex(), 1);
    EXPECT_TRUE(mData->GetWatermarkList().GetSelected()->IsFirstPageOnly());
    EXPECT_EQ(mData->GetJPCopies(), 12);
    // RangeNum1 and ChaptersList are the two pairs kept. The check is fatal because the lines
    // below read both by position.
    ASSERT_EQ(mData->GetMMCount(), 2);
    EXPECT_EQ(mData->GetMMPair(0).key, L"RangeNum1");
    EXPECT_EQ(mData->GetMMPair(1).value, L"1,3");
    // The four paper slots fill in the order of arrival: 101, Heavy, 102, Cover. The second
    // KZPCMID arrives when they are full and overwrites nothing.
    EXPECT_EQ(mData->GetPCPair(0).value, L"101");
    EXPECT_EQ(mData->GetPCPair(3).key, L"KZCoverSizePCName");
    // An unknown key is passed over without a control being made for it.
    EXPECT_EQ(mModel->GetControls()->Find("*KZNoSuchOption"), nullptr);

    // The MM pairs go back with the next launch.
    const std::vector<Pair> pairs = Defaults();
    EXPECT_EQ(pairs.back(), Pair(L"ChaptersList", L"1,3"));
    EXPECT_EQ(Find(pairs, L"KZCoverSizePCMID"), L"102");
}

TEST_F(JobPropertiesSettingsTest, AReturnedProfileBecomesTheOnlyChoiceOfItsTwin) {
    Apply({{L"KZSimulation", L"Coated FOGRA39"}}, true);
    auto* twin = mModel->GetControls()->FindPopup("*KZSimulationBidi");
    ASSERT_NE(twin, nullptr);
    // Fatal because the first item is read next. The server's answer replaces the twin's whole
    // list of choices, including the default "from Server" entry.
    ASSERT_EQ(twin->ItemCount(), 1);
    EXPECT_STREQ(twin->Items()[0].mKeyword, "Coated FOGRA39");
    EXPECT_EQ(Value("*KZSimulationBidi"), "Coated FOGRA39");
    EXPECT_EQ(Value("*KZSimulation"), "None"); // no such option of its own

    // Two-way off: the profile is only set on its control.
    Apply({{L"KZOutProfile", L"Uncoated"}}, false);
    EXPECT_EQ(Value("*KZOutProfile"), "Uncoated");
    // The twin keeps its default, so a profile returned with two-way off cannot be mistaken for an
    // answer from the server.
    EXPECT_EQ(Value("*KZOutProfileBidi"), "ServerDefault");

    // A model without the twin gets one, in the two-way profile group.
    LoadText(RollDown("FPColorExpert") + RollDown("FPTintora") +
             Choice("KZRGBOverride", "FPColorExpert", "", {"sRGB", "AdobeRGB"}));
    // Display P3 is neither of the control's two options, so it can only show up on the twin. The
    // twin pointer above belonged to the model that LoadText() destroyed and must not be used from
    // here on.
    Apply({{L"KZRGBOverride", L"Display P3"}}, true);
    PPDXControl* made = mModel->GetControls()->Find("*KZRGBOverrideBidi");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetParent(), nullptr);
    // The profile itself sits in FPColorExpert; the twin made for it goes to FPTintora instead.
    EXPECT_STREQ(made->GetParent()->Keyword(), "FPTintora");
    EXPECT_EQ(Value("*KZRGBOverrideBidi"), "Display P3");
}

TEST_F(JobPropertiesSettingsTest, DefaultWatermarksComeFromTheStringsTableWhenThePrinterHasNone) {
    // The job data starts without watermarks, so the call first fills its list with the five
    // defaults and then writes the list to the segment.
    mSettings->GetWatermarks(*mSegment);
    ASSERT_EQ(mData->GetWatermarkList().GetCount(), 5);
    EXPECT_EQ(mData->GetWatermarkList().GetWatermark(0)->GetText(), "CONFIDENTIAL");
    EXPECT_TRUE(mData->GetWatermarkList().GetWatermark(2)->IsFirstPageOnly());
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::kWatermarkCount), "5");
    // The number field holds the zero-based slot, so the last of the five says "4" and the first
    // unused slot stays empty.
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::WatermarkNumber(4)), "4");
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::WatermarkDescription(1)),
              "0,0,128,128,128,0,0,0,450,0,0,96,Helvetica-Bold,DRAFT");
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::WatermarkNumber(5)), "");
}

TEST_F(JobPropertiesSettingsTest, TheSegmentCarriesTwentyWatermarksAndTheRestAreKept) {
    AddWatermarks(25);
    // Together with the 25 above this makes 26, so places 20 to 25, six in all, do not fit into
    // the segment.
    mData->GetWatermarkList().Add("0,0,0,0,0,0,0,0,0,0,0,24,Courier," + std::string(120, 'w') +
                                  "\xC3\xA9");
    mSettings->GetWatermarks(*mSegment);
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::kWatermarkCount), "20");
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::WatermarkDescription(19)),
              "0,0,0,0,0,0,0,0,0,0,0,24,Courier,Mark 19");

    // The application returns three; the six it never saw stay after them.
    mSegment->WriteText(SharedMemoryList::kWatermarkCount, "3");
    mSegment->WriteText(SharedMemoryList::WatermarkDescription(2), "0,0,0,0,0,0,1,0,0,0,0,9,X,New");
    mData->GetWatermarkList().SetSelectedIndex(4);
    // Three watermarks from the segment and the six it never carried make nine. Place 2 holds the
    // edited text, and place 3 holds Mark 20, the first of the six.
    mSettings->UpdateWatermarks(*mSegment);
    const KZOWatermarkList& list = mData->GetWatermarkList();
    ASSERT_EQ(list.GetCount(), 9);
    EXPECT_EQ(list.GetWatermark(2)->GetText(), "New");
    EXPECT_EQ(list.GetWatermark(3)->GetText(), "Mark 20");
    // The selection is kept as a place in the list: place 4 held Mark 4 before and belongs to one
    // of the six now.
    EXPECT_EQ(list.GetSelectedIndex(), 4);

    // A count beyond the layout is taken as 20.
    mSegment->WriteText(SharedMemoryList::kWatermarkCount, "99");
    mSettings->UpdateWatermarks(*mSegment);
    // The slots from 3 on still hold what GetWatermarks() wrote, so 20 can be read. The list of
    // nine had nothing beyond the first 20 to add after them.
    EXPECT_EQ(mData->GetWatermarkList().GetCount(), 20);
}

TEST_F(JobPropertiesSettingsTest, ALongWatermarkDescriptionIsCutBetweenCharacters) {
    // The fields before the text take 33 bytes, and 94 more bring the definition to 127.
    const std::string definition = "0,0,0,0,0,0,0,0,0,0,0,24,Courier," + std::string(94, 'w');
    ASSERT_EQ(definition.size(), 127u);
    mData->GetWatermarkList().Add(definition + "\xC3\xA9" + "tail"); // é would need byte 129
    mSettings->GetWatermarks(*mSegment);
    // The two bytes of é would be the 128th and 129th. Cutting between them would leave half a
    // character, so the text ends before it.
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::WatermarkDescription(0)), definition);
}

TEST_F(JobPropertiesSettingsTest, PairsTheLocaleCannotCarryAreLeftOutBeforeTheyGetAnIndex) {
    // Plain ASCII text is all this locale can convert, which is what makes the note below
    // impossible to send.
    LocaleScope ascii("C");
    LoadText(RollDown("KZPPInstallableOptions") + RollDown("FPNotes") +
             "*%KZOFlags *Notes1\n*%KZOGroup *Notes1 FPNotes\n"
             "*%KZOJobNote *Notes1/Notes: 31 \"Alpha\"\n*%Notes1: \"%%Notes: <*Notes1>\"\n" +
             Choice("KZFinisherUnit", "KZPPInstallableOptions", "", {"None"}));
    mModel->GetControls()->Find("*Notes1")->SetCurrentControlWithCFString(
        platform::String::fromUtf8("Gr\xC3\xBC\xC3\x9F").get());
    // The control does hold the text, so its absence from the list can only come from the
    // conversion.
    ASSERT_EQ(Value("*Notes1"), "Gr\xC3\xBC\xC3\x9F");
    const std::vector<Pair> pairs = Defaults();
    EXPECT_EQ(IndexOf(pairs, L"Notes1"), -1);
    // Notes1 comes first in the model but is dropped before indexes are counted. If it still used
    // up index 0, the field would say "1," and point past the only pair.
    EXPECT_EQ(IndexOf(pairs, L"KZFinisherUnit"), 0);
    EXPECT_EQ(mSegment->ReadText(SharedMemoryList::kInstallableIndexes), "0,");
}
