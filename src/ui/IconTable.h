#pragma once

// The pictures of the basic panel's rows: which PNG shows a value of a control.
// The table is read from the icon lookup file, "icons/lookup.csv" in the plug-in's
// resources folder, 8-bit text with one record a line:
//
//   label,keyword,option,picture      label is not read; keyword is the control's
//                                     keyword without its '*', option an option
//                                     keyword of a choice or "True" / "False" of a
//                                     boolean
//   label,keyword,picture             when the third field contains "icons" it is
//                                     the picture and the option is empty
//
// Fields are separated by ","; a run of commas separates like one. The picture is
// a path relative to the resources folder and the last field of the line, and it
// must contain "png". A line ends at a line feed; a carriage return before it
// (a CRLF file) and a last line without a line feed are read like any line.
//
// The file is outside input: a line that breaks any rule is skipped whole, and
// so is one longer than 1023 bytes, a keyword or option longer than 63 bytes, a
// picture longer than 127 bytes, a picture that is absolute or climbs out with
// "..", and a line holding a NUL byte. At most 999 entries are kept.
//
// Use:
//   ParseIconLookupFile();                        // the process-wide table, once
//   std::string path = GetIconPath("KZDuplex", "None");   // "" when none
//   DrawPNG(port, pane, path);                    // ControlUtils.h

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One record of the lookup file.
struct IconEntry {
    std::string keyword; // without the '*'
    std::string option;  // may be empty
    std::string path;    // relative to the resources folder
};

class IconTable {
public:
    static constexpr std::size_t kMaxEntries = 999;
    static constexpr std::size_t kMaxLineLength = 1023;
    static constexpr std::size_t kMaxKeywordLength = 63;
    static constexpr std::size_t kMaxOptionLength = 63;
    static constexpr std::size_t kMaxPathLength = 127;

    // The path of the lookup file in the resources folder.
    static constexpr std::string_view kLookupFile = "icons/lookup.csv";

    // The entry one line gives (without its line feed), or nullopt when the line
    // breaks a rule of the file.
    static std::optional<IconEntry> ParseLine(std::string_view line);

    // Appends the entries of the text of a lookup file, up to the table's limit.
    void ParseText(std::string_view text);
    // The same for the file at path; false when it cannot be opened (the table is
    // then unchanged).
    bool ParseFile(const std::string& path);

    // The picture of the first entry whose keyword and option equal these
    // exactly; "" when there is none.
    const std::string& GetIconPath(std::string_view keyword, std::string_view option) const;

    bool Empty() const { return mEntries.empty(); }
    void Clear() { mEntries.clear(); }
    const std::vector<IconEntry>& Entries() const { return mEntries; }

    // The process-wide table the panel's icons read.
    static IconTable& Shared();

private:
    class LineReader;
    void AddLine(std::string_view line);
    bool Full() const { return mEntries.size() >= kMaxEntries; }

    std::vector<IconEntry> mEntries;
};

// Fills the process-wide table from the lookup file of the plug-in bundle
// (PDEBundle) unless it has entries from that bundle already: the file is read
// once, and a changed file is not read again. A missing file leaves the table
// empty, and it is tried again at the next call; without a bundle nothing
// changes. Another bundle made the default is read afresh.
void ParseIconLookupFile();

// IconTable::Shared().GetIconPath(keyword, option); null texts read as "".
std::string GetIconPath(const char* keyword, const char* option);
