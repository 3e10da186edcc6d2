// The job's PostScript data: what OutPostscriptData adds to the job ticket.

#include "pde/PDEData.h"

#include "pde/KZOJobTicket.h"
#include "pde/PostScriptInjectionSite.h"
#include "pde/WideText.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"
#include "core/CStringUtils.h"
#include "security/KZOJobNoteList.h"

#include "platform/foundation/HostStatus.h"
#include "platform/foundation/TextEncoding.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The colour-profile keywords and, in the same order, their two-way twins.
constexpr const char* kProfileKeywords[] = {"*KZOutProfile", "*KZSimulation", "*KZRGBOverride"};
constexpr const char* kProfileBidiKeywords[] = {"*KZOutProfileBidi", "*KZSimulationBidi",
                                                "*KZRGBOverrideBidi"};

// The longest feature text of an MM or paper-catalog pair, in characters and in
// bytes. A longer text is not added: a cut block would lose its "%%EndFeature".
constexpr std::size_t kPairTextLimit = 255;
// The longest print-size value written into the paper-catalog size block.
constexpr std::size_t kPrintSizeValueLimit = 63;
// The longest mailbox path, in bytes.
constexpr std::size_t kMailboxPathLimit = 1023;

// The three bytes of the UTF-8 byte-order mark, and the hexadecimal text a
// profile name uses in their place.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::string_view kByteOrderMarkHex = "EFBBBF";

// printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

void addText(KZOJobTicket& jobTicket, const std::string& text,
             PostScriptInjectionSite site = kPSSiteFeatureCode) {
    jobTicket.Add(site, text.data(), text.size());
}

// A pair's feature block, "%%BeginFeature: KEY VALUE\n%%EndFeature\n", as UTF-8;
// nullopt when it is longer than a pair's text may be.
std::optional<std::string> pairFeatureText(std::wstring_view key, std::wstring_view value) {
    std::wstring wide = L"%%BeginFeature: ";
    wide += key;
    wide += L' ';
    wide += value;
    wide += L"\n%%EndFeature\n";
    if (wide.size() > kPairTextLimit)
        return std::nullopt;
    std::string text = WideToUtf8(wide);
    if (text.size() > kPairTextLimit)
        return std::nullopt;
    return text;
}

std::string valueString(const PPDXControl* control) {
    const platform::StringRef value = control->CopyCurrentControlValueString();
    return value ? value->utf8() : std::string();
}

bool valueEqualsIgnoringCase(const PPDXControl* control, std::string_view text) {
    const platform::StringRef value = control->CopyCurrentControlValueString();
    const platform::StringRef other = platform::String::fromUtf8(text);
    return value && other && value->equalsIgnoringCase(*other);
}

// Controls whose code the option walk leaves to a later step, or never writes.
bool isExcludedFromFeatureCode(const PPDXControl* control, CNTL_TYPE kind) {
    if (kind == kControlJobNote)
        return true;
    const char* keyword = control->Keyword();
    if (keyword == nullptr)
        return false;
    return isSpecialTintoraControl(keyword) || std::strcmp(keyword, "*KZScale") == 0 ||
           std::strcmp(keyword, "*KZPrintSize") == 0 || std::strcmp(keyword, "*Collate") == 0;
}

// Adds the job notes of model through a fresh job-note list; sets pageOrientation
// to the orientation it read (0 when none). Answers KZOJobNoteList::kNoKeyMaterial
// when a note that must go out protected could not be, for want of key material:
// the job must not print without it. Other statuses of the list (a ticket item it
// could not read) leave the job to go out, as the notes were all written.
int32_t OutJobNotes(KZOPPD* model, KZOJobTicket& jobTicket, platform::PrintSession* session,
                    int32_t& pageOrientation) {
    KZOJobNoteList jobNotes(model, false);
    const int32_t status = jobNotes.outInjectionData(&jobTicket, session);
    pageOrientation = jobNotes.GetPageOrientation();
    return status == KZOJobNoteList::kNoKeyMaterial ? status : 0;
}

} // namespace

void PDEData::SuppressApplePostscript(KZOJobTicket& jobTicket) {
    if (mModel == nullptr || mModel->GetControls() == nullptr)
        return;
    PPDXControls& controls = *mModel->GetControls();
    for (PPDXControl* control = controls.First(); control != nullptr; control = controls.Next()) {
        const char* keyword = control->Keyword();
        if (keyword == nullptr || std::strcmp(keyword, "*PageSize") == 0)
            continue;
        jobTicket.Add(kPSSiteSuppressedOptions, keyword, std::strlen(keyword));
    }
}

int32_t PDEData::OutPostscriptData(KZOJobTicket& jobTicket) {
    if (!jobTicket.IsValid())
        return platform::kBadParameter;

    SuppressApplePostscript(jobTicket);

    // A printer with the "*Halden" option hands the job to its workflow server
    // first, so the new job's identifier is in the options' feature code below.
    if (mModel != nullptr && mModel->GetControls() != nullptr &&
        mModel->GetControls()->FindSpecialOption("*Halden") != nullptr)
        UploadMervaneXMLFiles(kWorkflowCreateJob);

    // The options' own feature code. The first control of the walk is always
    // written; the orientation switch only when it is meant for this panel; the
    // controls whose code the later steps write are left out here.
    if (mModel != nullptr && mModel->GetControls() != nullptr) {
        PPDXControls& controls = *mModel->GetControls();
        CNTL_TYPE kind = kControlPlain;
        bool first = true;
        for (PPDXControl* control = controls.First(&kind); control != nullptr;
             control = controls.Next(&kind)) {
            const char* keyword = control->Keyword();
            bool add = true;
            if (first) {
                first = false;
            } else if (keyword != nullptr && std::strcmp(keyword, "*KZOrientation") == 0) {
                add = !control->IsNoTandelDriverUI();
            } else {
                add = !isExcludedFromFeatureCode(control, kind);
            }
            if (add)
                jobTicket.Add(kPSSiteFeatureCode, control);
        }
    }

    OutMMPairs(jobTicket);

    // The job notes: header comments, one comment per note, the notes' blocks, with
    // protected notes and the authentication token. The page orientation the notes
    // read decides the watermark's variant.
    int32_t pageOrientation = 0;
    if (const int32_t status = OutJobNotes(mModel, jobTicket, mSession, pageOrientation))
        return status;

    // The selected watermark's resource.
    OutWatermark(jobTicket, pageOrientation);

    OutColorProfiles(jobTicket);
    OutScale(jobTicket);
    OutPCPairs(jobTicket);
    OutCustomPrintSize(jobTicket);
    OutPrintSize(jobTicket);
    OutMailbox(jobTicket);
    return 0;
}

void PDEData::OutMMPairs(KZOJobTicket& jobTicket) {
    for (const MMPair& pair : mMMPairs) {
        if (const auto text = pairFeatureText(pair.key, pair.value))
            addText(jobTicket, *text);
    }
}

void PDEData::OutColorProfiles(KZOJobTicket& jobTicket) {
    if (mModel == nullptr || mModel->GetControls() == nullptr)
        return;
    PPDXControls& controls = *mModel->GetControls();
    const bool twoWay = GetIPAddressEnabled();
    for (std::size_t i = 0; i < std::size(kProfileKeywords); ++i) {
        PPDXControl* profile = controls.Find(kProfileKeywords[i]);
        PPDXControl* twin = controls.Find(kProfileBidiKeywords[i]);
        if (twoWay && twin != nullptr) {
            if (profile == nullptr)
                continue;
            // The printer reports the profile in use; its name goes to the printer
            // as a dynamic option. A name may carry the byte-order mark as text.
            const char* userName = twin->UserName();
            std::string name = userName != nullptr ? userName : "";
            if (name.starts_with(kByteOrderMarkHex))
                name.replace(0, kByteOrderMarkHex.size(), kByteOrderMark);
            const char* keyword = kProfileKeywords[i];
            addText(jobTicket, format("%%%%BeginFeature: %s %s\n /XJXsetDynamicOption where\n"
                                      "        { pop (%s) (%s) XJXsetDynamicOption } if\n"
                                      "%%%%EndFeature\n",
                                      keyword, name.c_str(), keyword, name.c_str()));
        } else if (profile != nullptr) {
            jobTicket.Add(kPSSiteFeatureCode, profile);
        }
    }
}

void PDEData::OutScale(KZOJobTicket& jobTicket) {
    if (mModel == nullptr || mModel->GetControls() == nullptr)
        return;
    PPDXRangeControl* scale = mModel->GetControls()->FindRangeControl("*KZScale");
    if (scale == nullptr)
        return;
    const int value = scale->GetValue();
    const double factor = value / 100.0;
    addText(jobTicket,
            format("%%%%BeginFeature: *KZScale %d\n userdict /XJXKZOsetpageproperties known {  "
                   "<< /DIZSetKZScale [ %.2f ] >> XJXKZOsetpageproperties } { /DIZSetKZScale "
                   "where { pop %.2f DIZSetKZScale } if } ifelse \n%%%%EndFeature\n",
                   value, factor, factor));
}

void PDEData::OutPCPairs(KZOJobTicket& jobTicket) {
    if (!GetIPAddressEnabled())
        return;
    const bool japanese = GetServerLanguage() == "ja";
    int added = 0;
    for (const PCPair& pair : mPCPairs) {
        if (wtoi(pair.value.c_str()) == -1)
            continue;
        std::optional<std::string> text = pairFeatureText(pair.key, pair.value);
        if (!text)
            continue;
        if (japanese) {
            // A text Shift JIS cannot hold goes as it is rather than not at all.
            if (auto converted = platform::convertText(*text, platform::TextEncoding::Utf8,
                                                       platform::TextEncoding::ShiftJis))
                text = std::move(converted);
        }
        addText(jobTicket, *text);
        ++added;
    }
    if (added == 0 || mModel == nullptr || mModel->GetControls() == nullptr)
        return;
    PPDXControl* printSize = mModel->GetControls()->Find("*KZPrintSize");
    if (printSize == nullptr)
        return;
    std::string size = "CustomPageSize0";
    if (!valueEqualsIgnoringCase(printSize, "CustomPrintSize"))
        size = std::string(Utf8Prefix(valueString(printSize), kPrintSizeValueLimit));
    addText(jobTicket,
            format("%%%%BeginFeature: %s %s\n%%%%EndFeature\n", "*KZPCPPDSize", size.c_str()));
}

void PDEData::OutCustomPrintSize(KZOJobTicket& jobTicket) {
    if (mModel == nullptr || mModel->GetControls() == nullptr)
        return;
    PPDXControls& controls = *mModel->GetControls();
    CNTL_TYPE kind = kControlPlain;
    PPDXControl* custom = controls.Find("*CustomPrintSize", &kind);
    if (custom == nullptr || kind != kControlCustomPageSize)
        return;
    PPDXControl* printSize = controls.Find("*KZPrintSize");
    if (printSize == nullptr || !valueEqualsIgnoringCase(printSize, "CustomPrintSize"))
        return;
    const auto* size = static_cast<PPDXCustomPageSizeControl*>(custom);
    const float width = size->GetWidth();
    const float height = size->GetHeight();
    addText(jobTicket, format("%%%%BeginFeature: *CustomPrintSize %.2f %.2f\n"
                              "   userdict /XJXKZOsetpageproperties known\n"
                              "   {<< /XJXsetPrintSize [ %.2f %.2f 0 0 1 ] >> "
                              "XJXKZOsetpageproperties} if\n%%%%EndFeature\n",
                              width, height, width, height));
}

void PDEData::OutPrintSize(KZOJobTicket& jobTicket) {
    if (mModel == nullptr || mModel->GetControls() == nullptr)
        return;
    PPDXControls& controls = *mModel->GetControls();
    PPDXControl* printSize = controls.Find("*KZPrintSize");
    PPDXControl* pageSize = controls.Find("*PageSize");
    if (printSize == nullptr || pageSize == nullptr)
        return;
    const platform::StringRef printValue = printSize->CopyCurrentControlValueString();
    const platform::StringRef pageValue = pageSize->CopyCurrentControlValueString();
    const bool same = printValue && pageValue && printValue->equalsIgnoringCase(*pageValue);
    if (!same || mPaperNotInPPD) {
        jobTicket.Add(kPSSiteFeatureCode, printSize);
    } else {
        addText(jobTicket, "%%BeginFeature: *KZPrintSize SameAsPageSize\n\n%%EndFeature\n");
    }
}

void PDEData::OutMailbox(KZOJobTicket& jobTicket) {
    if (mModel == nullptr || mModel->GetControls() == nullptr)
        return;
    PPDXControls& controls = *mModel->GetControls();
    PPDXControl* destination = controls.Find("*KZDestination");
    if (destination == nullptr || !valueEqualsIgnoringCase(destination, "File"))
        return;
    PPDXControl* mailbox = controls.Find("*KZMailboxName");
    if (mailbox == nullptr)
        return;
    const std::string path = valueString(mailbox);
    // A path that does not fit is not cut: the cut path would name another file.
    if (path.empty() || path.size() > kMailboxPathLimit)
        return;
    addText(jobTicket, path, kPSSiteMailbox);
    CreateMailboxFile(path);
}
