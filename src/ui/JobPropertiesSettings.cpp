/*
 * Builds the outgoing pair list and watermark fields from the PPD model and the job data, and
 * writes what the application returns into the same two objects, so nothing is remembered here
 * between calls. On the way out, the controls go first, with the positions of installable options
 * noted as they are added, and the pairs made from job data follow. On the way back, the selected
 * watermark is checked against the number of watermarks then present, so UpdateWatermarks has to
 * run before SetUpdatedSettings. Returned numbers are clamped before they are used.
 */
#include "ui/JobPropertiesSettings.h"

#include "PPDX/InstallableGroup.h"
#include "ui/SegmentText.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEBundle.h"
#include "pde/PDEData.h"
#include "pde/WideText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace {

// The longest value string a pair carries, in UTF-8 bytes.
constexpr std::size_t kValueTextLimit = 1023;
// The longest keyword made from a returned key, '*' included.
constexpr std::size_t kKeywordLimit = 65;
// The most copies the segment tells (four digits).
constexpr int32_t kMaxCopies = 9999;
// The number of default watermarks in the strings table.
constexpr int kDefaultWatermarks = 5;

constexpr std::array<const char*, 3> kTwoWayProfiles = {"*KZSimulation", "*KZOutProfile",
                                                        "*KZRGBOverride"};
// Not in the order of kTwoWayProfiles, so the two arrays must not be paired by index; the code
// gets from one name to the other by adding or removing "Bidi".
constexpr std::array<const char*, 3> kTwoWayTwins = {"*KZOutProfileBidi", "*KZSimulationBidi",
                                                     "*KZRGBOverrideBidi"};
constexpr std::array<const char*, 4> kMMPrefixes = {"*RangeProp", "*RangeNum", "*Chapters",
                                                    "*SubsetFinishing"};
constexpr std::array<const char*, 4> kPCPrefixes = {"*KZPCMID", "*KZPCName", "*KZCoverSizePCMID",
                                                    "*KZCoverSizePCName"};

// A text shorter than the prefix gives a shorter substr, which compares unequal, so no length
// check is needed.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

template <std::size_t N>
bool startsWithAny(std::string_view text, const std::array<const char*, N>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* prefix) { return startsWith(text, prefix); });
}

template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<const char*, N>& words) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

// A control's value string as the pair's wide value.
std::wstring valueOf(const PPDXControl& control) {
    const platform::StringRef value = control.CopyCurrentControlValueString();
    return value ? Utf8ToWide(Utf8Prefix(value->utf8(), kValueTextLimit)) : std::wstring();
}

std::wstring wide(std::string_view utf8) {
    return Utf8ToWide(utf8);
}

// Clamped while still a long long, since a plain cast would change the number: 3000000000 becomes
// 2147483647 here.
int32_t integerOf(std::string_view text) {
    return static_cast<int32_t>(std::clamp<long long>(SegmentDecimal(text), INT32_MIN, INT32_MAX));
}

// A dynamic choice the user left at its default: the printer's two-way answer
// decides it, so it is not sent.
bool isDynamicChoiceAtDefault(PPDXControl& control) {
    // The type test must come first, because the static_cast below is valid for pop-up controls
    // only.
    if (control.Type() != kControlPopup || !control.IsDynamic())
        return false;
    const auto& popup = static_cast<const PPDXPopupControl&>(control);
    return popup.GetValue() == popup.DefaultValue();
}

// The list under construction: only pairs the segment can carry go in.
class PairList {
public:
    PairList() : mList(std::make_unique<SDMKeyValueList>()) {}

    int32_t Count() const { return mList->Count(); }

    // Both halves must convert to the locale's text. It is separate from Add so that a caller can
    // learn beforehand whether the pair will take up an index.
    bool Fits(const std::wstring& key, const std::wstring& value) const {
        return ToSegmentText(key).has_value() && ToSegmentText(value).has_value();
    }
    void Add(const std::wstring& key, const std::wstring& value) {
        if (Fits(key, value))
            mList->Append(key, value);
    }
    // Leaves mList null, so no other method may be called afterwards.
    std::unique_ptr<SDMKeyValueList> Take() { return std::move(mList); }

private:
    std::unique_ptr<SDMKeyValueList> mList;
};

} // namespace

std::unique_ptr<SDMKeyValueList>
JobPropertiesSettings::GetDefaultSettings(SharedMemoryList& segment, const AddressStripState& strip,
                                          const platform::String* customPageSize) {
    PairList pairs;
    std::string installableIndexes;
    const bool twoWay = strip.twoWay;
    // Needs both the paper flag and a size text; with a null customPageSize the PPD's own
    // "*PageSize" is sent as usual.
    const bool customPage = mJobData.mPaperNotInPPD && customPageSize != nullptr;
    PPDXControls* controls = mModel.GetControls();

    for (PPDXControl* control = controls != nullptr ? controls->First() : nullptr;
         control != nullptr; control = controls->Next()) {
        const char* keyword = control->Keyword();
        if (keyword == nullptr)
            continue;
        const std::string_view name(keyword);
        // These are held back because they are added after the loop in another form, or, for the
        // profiles, under the same key with the twin's name as value. Sending them here as well
        // would put the key in the list twice.
        if ((twoWay && isOneOf(name, kTwoWayProfiles)) || name == "*CustomPrintSize" ||
            (customPage && name == "*PageSize"))
            continue;
        const bool installable = IsInInstallableGroup(*control);
        if (twoWay && !installable && isDynamicChoiceAtDefault(*control))
            continue;
        const std::wstring key = wide(name.substr(name.starts_with('*') ? 1 : 0));
        const std::wstring value = valueOf(*control);
        // Add would drop such a pair silently, but the index noted below would then belong to the
        // next pair that is added.
        if (!pairs.Fits(key, value))
            continue;
        if (installable) {
            // Whole entries only: a cut index would name another pair.
            const std::string entry = std::to_string(pairs.Count()) + ",";
            // Count() is the zero-based position the pair is about to take: with two pairs in the
            // list, an installable third one adds "2,". Indexes only grow, so once an entry does
            // not fit, no later one does either, and the field holds an unbroken start of the
            // sequence. The pair itself is still sent.
            if (installableIndexes.size() + entry.size() <=
                SharedMemoryList::kInstallableIndexes.width)
                installableIndexes += entry;
        }
        pairs.Add(key, value);
    }
    // Written even when empty, so that indexes from an earlier launch do not remain. The pairs
    // added from here on go to the end and leave the noted positions valid.
    segment.WriteText(SharedMemoryList::kInstallableIndexes, installableIndexes);

    if (PPDXControl* printSize =
            controls != nullptr ? controls->Find("*CustomPrintSize") : nullptr) {
        std::wstring value = valueOf(*printSize);
        // The size text counts only while "*KZPrintSize" is set to "CustomPrintSize", in any
        // letter case; a choice without a value also gives "False". A model without that control
        // sends the size text as it is.
        if (PPDXControl* choice = controls->Find("*KZPrintSize")) {
            const platform::StringRef chosen = choice->CopyCurrentControlValueString();
            const platform::StringRef custom = platform::String::fromUtf8("CustomPrintSize");
            if (!chosen || !chosen->equalsIgnoringCase(*custom))
                value = L"False";
        }
        pairs.Add(L"CustomPrintSize", value);
    }

    if (customPage) {
        pairs.Add(L"PageSize", L"Custom");
        pairs.Add(L"CustomPageSize", wide(Utf8Prefix(customPageSize->utf8(), kValueTextLimit)));
    }

    if (twoWay && controls != nullptr) {
        for (const char* twin : kTwoWayTwins) {
            PPDXControl* control = controls->Find(twin);
            if (control == nullptr)
                continue;
            // "*KZOutProfileBidi" loses its '*' and its "Bidi", so the twin's display name travels
            // under the key "KZOutProfile". A twin without a display name sends an empty value.
            std::string_view profile(twin);
            profile.remove_prefix(1);
            profile.remove_suffix(std::string_view("Bidi").size());
            const platform::StringRef& name = control->Translation();
            pairs.Add(wide(profile), name ? wide(name->utf8()) : std::wstring());
        }
    }

    const KZOWatermarkList& watermarks = mJobData.GetWatermarkList();
    const KZOWatermark* selected = watermarks.GetSelected();
    // The model counts from 0 and the pair from 1, which frees "0" to mean no selection: index 2
    // goes out as "3".
    pairs.Add(L"*KZ_WATERMARK",
              selected != nullptr ? std::to_wstring(watermarks.GetSelectedIndex() + 1) : L"0");
    pairs.Add(L"*KZ_WATERMARK_FIRSTPAGEONLY",
              selected != nullptr && selected->IsFirstPageOnly() ? L"True" : L"False");

    for (int32_t i = 0; i < PDEData::kPCPairCount; ++i)
        pairs.Add(mJobData.GetPCPair(i).key, mJobData.GetPCPair(i).value);

    // Keeps the number within four digits and not negative: 12000 goes as "9999" and -1 as "0".
    pairs.Add(L"*KZ_COPIES", std::to_wstring(std::clamp(mJobData.GetCopies(), 0, kMaxCopies)));

    for (int32_t i = 0; i < mJobData.GetMMCount(); ++i) {
        const PDEData::MMPair& pair = mJobData.GetMMPair(i);
        // Mixed-media slots without a key are skipped, a test the paper-catalog slots above do not
        // get.
        if (!pair.key.empty())
            pairs.Add(pair.key, pair.value);
    }
    return pairs.Take();
}

void JobPropertiesSettings::SetUpdatedSettings(const SDMKeyValueList& list,
                                               const AddressStripState& strip) {
    // Cleared before the loop, which only adds, so a returned list without such pairs leaves the
    // job data with none.
    mJobData.ClearMMPairs();
    KZOWatermarkList& watermarks = mJobData.GetWatermarkList();
    PPDXControls* controls = mModel.GetControls();
    int32_t pcSlot = 0;

    for (const SDMKeyValue& pair : list.items) {
        // The control is looked up by the cut keyword, '*' included, so at most 64 bytes of the
        // returned key take part. The tests below are independent of each other: one pair may
        // update the job data and also set a control.
        const std::string keywordText = "*" + WideToUtf8(pair.key);
        const std::string keyword(Utf8Prefix(keywordText, kKeywordLimit));
        const std::string valueText(Utf8Prefix(WideToUtf8(pair.value), kValueTextLimit));
        PPDXControl* control = controls != nullptr ? controls->Find(keyword.c_str()) : nullptr;

        if (startsWith(keyword, "*KZ_WATERMARK")) {
            // The longer key begins with the shorter one, so it has to be tested first. The flag
            // goes to the watermark selected at that moment, which means the selection pair must
            // come earlier in the list, as it does in the list sent out.
            if (startsWith(keyword, "*KZ_WATERMARK_FIRSTPAGEONLY")) {
                if (KZOWatermark* chosen = watermarks.GetSelected())
                    chosen->SetFirstPageOnly(pair.value);
            } else {
                const int32_t number = integerOf(valueText);
                int32_t index = KZOWatermarkList::kNoSelection;
                // A 3 selects index 2. A negative number or one above 20 is taken as the
                // twentieth: 25 gives index 19, which the check below turns into no selection when
                // only five watermarks exist.
                if (number >= 1 && number <= SharedMemoryList::kMaxWatermarks)
                    index = number - 1;
                else if (number != 0)
                    index = SharedMemoryList::kMaxWatermarks - 1;
                // A number beyond the list selects nothing rather than a watermark
                // that is not there.
                if (index >= watermarks.GetCount())
                    index = KZOWatermarkList::kNoSelection;
                watermarks.SetSelectedIndex(index);
            }
        }
        if (startsWith(keyword, "*KZ_COPIES"))
            mJobData.SetJPCopies(integerOf(valueText));
        if (startsWithAny(keyword, kMMPrefixes))
            mJobData.AddMMPair(pair.key, pair.value); // refused beyond the last slot
        // The slot advances for each matching pair, so slots are filled by order of arrival,
        // whatever the key.
        if (startsWithAny(keyword, kPCPrefixes))
            mJobData.SetPCPair(pcSlot++, pair.key, pair.value); // refused beyond the fourth
        if (strip.twoWay && control != nullptr &&
            isOneOf(std::string_view(keyword), kTwoWayProfiles)) {
            // The twin gets a single item with the returned text as both keyword and display name.
            // It is created only if the model lacks it; otherwise the existing menu is reconciled
            // with the new item.
            const std::string twin = std::string(control->Keyword()) + "Bidi";
            PopupItemList items(1);
            items[0].mKeyword = CString(std::string_view(valueText));
            items[0].mTranslation = platform::String::fromUtf8(valueText);
            if (controls->Find(twin.c_str()) != nullptr)
                mModel.PPDReconcilePopupMenu(twin.c_str(), valueText.c_str(), std::move(items),
                                             valueText.c_str());
            else
                mModel.PPDCreatePopupMenu(kTwoWayProfileGroup, twin.c_str(), valueText.c_str(),
                                          std::move(items), valueText.c_str());
        }
        // Also reached for a colour profile, so the profile itself takes the returned value in
        // addition to its twin.
        if (control != nullptr) {
            const platform::StringRef value = platform::String::fromUtf8(valueText);
            control->SetCurrentControlWithCFString(value.get());
        }
    }
}

void JobPropertiesSettings::GetWatermarks(SharedMemoryList& segment) {
    mJobData.GetWatermarksFromPreferences();
    KZOWatermarkList& watermarks = mJobData.GetWatermarkList();
    if (watermarks.GetCount() == 0) {
        for (int i = 0; i < kDefaultWatermarks; ++i) {
            const platform::StringRef definition =
                PDEBundle::CopyLocalizedCFString("Watermark" + std::to_string(i));
            if (definition)
                watermarks.Add(Utf8Prefix(definition->utf8(), KZOWatermark::kDefinitionLimit));
        }
    }
    const int32_t shown = std::min(watermarks.GetCount(), SharedMemoryList::kMaxWatermarks);
    // Runs over all slots, not just the used ones, so that texts from a longer earlier list are
    // blanked. The numbers written count from 0, unlike the "*KZ_WATERMARK" pair.
    for (int32_t j = 0; j < SharedMemoryList::kMaxWatermarks; ++j) {
        const KZOWatermark* watermark = j < shown ? watermarks.GetWatermark(j) : nullptr;
        std::string description;
        if (watermark != nullptr)
            description = Utf8ToSegmentText(watermark->GetDefinition(),
                                            SharedMemoryList::kWatermarkDescriptionWidth)
                              .value_or(std::string());
        segment.WriteText(SharedMemoryList::WatermarkNumber(j),
                          watermark != nullptr ? std::to_string(j) : std::string());
        segment.WriteText(SharedMemoryList::WatermarkDescription(j), description);
    }
    segment.WriteNumber(SharedMemoryList::kWatermarkCount, shown);
}

void JobPropertiesSettings::UpdateWatermarks(const SharedMemoryList& segment) {
    // Clamped before it bounds the loop, because the count comes from the segment and a larger one
    // would ask for slots that do not exist.
    const auto count = static_cast<int32_t>(
        std::clamp<long long>(segment.ReadNumber(SharedMemoryList::kWatermarkCount), 0,
                              SharedMemoryList::kMaxWatermarks));
    KZOWatermarkList& watermarks = mJobData.GetWatermarkList();
    std::vector<std::string> notShown;
    // Copied out before Clear removes them. With 23 watermarks and 18 returned, the last three are
    // kept and follow at indexes 18 to 20, making 21.
    for (int32_t j = SharedMemoryList::kMaxWatermarks; j < watermarks.GetCount(); ++j)
        notShown.push_back(watermarks.GetWatermark(j)->GetDefinition());

    watermarks.Clear();
    for (int32_t j = 0; j < count; ++j) {
        const auto definition =
            SegmentTextToUtf8(segment.ReadText(SharedMemoryList::WatermarkDescription(j)));
        // An unreadable description still takes its place; skipping it would shift the later ones
        // and make the returned selection number point at a different watermark.
        watermarks.Add(definition.value_or(std::string()));
    }
    for (const std::string& definition : notShown)
        watermarks.Add(definition);
}
