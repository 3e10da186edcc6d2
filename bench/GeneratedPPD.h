#pragma once

// Generated vendor PPDs for the benchmarks: options in roll-downs on property
// pages, constraints between neighbours and a few shortcuts, of about a given
// size, with a plain twin holding the same options without the vendor's lines.

#include <cstddef>
#include <string>

namespace generated_ppd {

inline constexpr int kChoices = 8;
inline constexpr int kOptionsPerRollDown = 25;

// Appends the lines of one generated option to vendor and plain.
inline void appendOption(int n, std::string& vendor, std::string& plain) {
    const std::string key = "*KZOpt" + std::to_string(n);
    const std::string bare = key.substr(1);
    const std::string rollDown = "FPRoll" + std::to_string(n / kOptionsPerRollDown);

    std::string block;
    block += "*OpenUI " + key + "/Option <28>" + std::to_string(n) + "<29>: PickOne\n";
    block += "*OrderDependency: " + std::to_string(10 + n % 50) + " AnySetup " + key + "\n";
    block += "*Default" + bare + ": C" + std::to_string(n % kChoices) + "\n";
    for (int c = 0; c < kChoices; ++c) {
        const std::string choice = "C" + std::to_string(c);
        block += key + " " + choice + "/C<B0>" + std::to_string(c) + ": ";
        if (c == kChoices - 1 && n % 4 == 0) {
            // Some code spans lines, as real feature code does.
            block += "\"\n  userdict /XJXKZOset known\n  { << /K " + std::to_string(c) +
                     " >> XJXKZOset } if\"\n*End\n";
        } else {
            block += "\"/K " + std::to_string(c) + " def\"\n";
        }
    }
    block += "*CloseUI: " + key + "\n";

    vendor += "*%KZOFlags " + key + ": \"Dynamic\"\n";
    vendor += "*%KZOGroup " + key + " " + rollDown + "\n";
    vendor += block;
    plain += block;
}

// One constraint line in each direction between an option and its neighbour.
inline void appendConstraints(int n, int options, std::string& text) {
    const std::string key = "*KZOpt" + std::to_string(n);
    const std::string other = "*KZOpt" + std::to_string((n + 1) % options);
    text += "*UIConstraints: " + key + " C1 " + other + " C2\n";
    text += "*UIConstraints: " + other + " C2 " + key + " C1\n";
}

inline const char* kHeader = "*PPD-Adobe: \"4.3\"\n"
                             "*FormatVersion: \"4.3\"\n"
                             "*FileVersion: \"1.0\"\n"
                             "*LanguageVersion: English\n"
                             "*LanguageEncoding: ISOLatin1\n"
                             "*PCFileName: \"KZOBENCH.PPD\"\n"
                             "*Manufacturer: \"KZO\"\n"
                             "*Product: \"(KZO Bench)\"\n"
                             "*PSVersion: \"(3017.102) 1\"\n"
                             "*ModelName: \"KZO Bench\"\n"
                             "*ShortNickName: \"KZO Bench\"\n"
                             "*NickName: \"KZO Bench\"\n"
                             "*ColorDevice: True\n"
                             "*DefaultColorSpace: CMYK\n"
                             "*OpenUI *PageSize/Page Size: PickOne\n"
                             "*DefaultPageSize: A4\n"
                             "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                             "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                             "*CloseUI: *PageSize\n";

struct GeneratedPair {
    std::string vendor;
    std::string plain;
};

// A vendor PPD of about targetBytes and its plain twin.
inline GeneratedPair generate(std::size_t targetBytes) {
    GeneratedPair pair;
    pair.vendor = kHeader;
    pair.plain = kHeader;

    // About 2 options per KB once the hierarchy and constraints are added.
    const int options = static_cast<int>(targetBytes / 256);
    const int rollDowns = (options + kOptionsPerRollDown - 1) / kOptionsPerRollDown;
    const int pages = (rollDowns + 9) / 10;
    for (int p = 0; p < pages; ++p) {
        const std::string page = "FPPage" + std::to_string(p);
        pair.vendor += "*%KZOPropPage " + page + "/Page " + std::to_string(p) + ": \"True\"\n";
        pair.vendor += "*%KZOGroupName FPPane" + std::to_string(p) + "/Pane <28>" +
                       std::to_string(p) + "<29>: \"True\"\n";
        pair.vendor +=
            "*%KZOParent FPPane" + std::to_string(p) + "/" + page + ": \"Scrollpane|True\"\n";
    }
    for (int r = 0; r < rollDowns; ++r) {
        const std::string name = "FPRoll" + std::to_string(r);
        pair.vendor += "*%KZOGroupName " + name + "/Group " + std::to_string(r) + ": \"True\"\n";
        pair.vendor +=
            "*%KZOParent " + name + "/FPPane" + std::to_string(r / 10) + ": \"Rolldown|True\"\n";
    }
    for (int n = 0; n < options && pair.vendor.size() < targetBytes; ++n) {
        appendOption(n, pair.vendor, pair.plain);
        appendConstraints(n, options, pair.vendor);
        appendConstraints(n, options, pair.plain);
    }
    for (int n = 0; n < options; n += 50)
        pair.vendor += "*%KZShortcut *KZOpt" + std::to_string(n) + "\n";
    return pair;
}

} // namespace generated_ppd
