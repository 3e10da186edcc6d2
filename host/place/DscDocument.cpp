#include "host/place/DscDocument.h"

namespace {

// One line of the text: its bytes without the line end, and where the next one
// starts.
struct Line {
    std::size_t begin = 0;
    std::string_view content;
    std::size_t next = 0;
};

// The line that starts at offset begin (which is before the end of text).
Line lineAt(std::string_view text, std::size_t begin) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos)
        return {begin, text.substr(begin), text.size()};
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    return {begin, text.substr(begin, end - begin), next};
}

// Whether line is the comment name: name itself, or name followed by a blank or
// by the colon of its arguments. A name that ends in a colon is a prefix.
bool isComment(std::string_view line, std::string_view name) {
    if (!line.starts_with(name))
        return false;
    if (name.ends_with(':') || line.size() == name.size())
        return true;
    const char after = line[name.size()];
    return after == ' ' || after == '\t' || after == ':';
}

// The first word after the colon of a %%BeginFeature line.
std::string featureKeyword(std::string_view line) {
    constexpr std::string_view kBlanks = " \t";
    std::string_view rest = line.substr(line.find(':') + 1);
    const std::size_t start = rest.find_first_not_of(kBlanks);
    if (start == std::string_view::npos)
        return {};
    rest.remove_prefix(start);
    return std::string(rest.substr(0, rest.find_first_of(kBlanks)));
}

} // namespace

std::optional<DscDocument> DscDocument::Scan(std::string_view text, std::string& error) {
    if (!text.starts_with("%!PS")) {
        error = "not a PostScript document: its first line does not begin with %!PS";
        return std::nullopt;
    }
    DscDocument document(text);

    // The header: comment lines up to %%EndComments.
    std::size_t offset = lineAt(text, 0).next;
    while (offset < text.size()) {
        const Line line = lineAt(text, offset);
        if (!line.content.starts_with('%'))
            break;
        if (isComment(line.content, "%%EndComments")) {
            document.mEndComments = line.begin;
            document.mAfterEndComments = line.next;
            break;
        }
        offset = line.next;
    }
    if (document.mEndComments == kNone) {
        error = "not a DSC document: its header comments do not end with %%EndComments";
        return std::nullopt;
    }

    // The body, for the prolog's end, the setup and the feature blocks.
    std::size_t lineNumber = 1;
    for (std::size_t at = 0; at < document.mAfterEndComments; at = lineAt(text, at).next)
        ++lineNumber;
    int embedded = 0;
    bool beforePages = true;
    std::size_t beginSetup = kNone;
    std::size_t beginSetupLine = 0;
    for (offset = document.mAfterEndComments; offset < text.size(); ++lineNumber) {
        const Line line = lineAt(text, offset);
        offset = line.next;
        const std::string_view content = line.content;
        if (!content.starts_with("%%"))
            continue;
        if (isComment(content, "%%BeginDocument:")) {
            ++embedded;
        } else if (isComment(content, "%%EndDocument")) {
            if (embedded > 0)
                --embedded;
        } else if (embedded > 0) {
            continue;
        } else if (isComment(content, "%%BeginFeature:")) {
            document.mFeatureBlocks.push_back(
                {featureKeyword(content), line.begin, DscFeatureBlock::kUnterminated, lineNumber});
        } else if (isComment(content, "%%EndFeature")) {
            if (!document.mFeatureBlocks.empty() &&
                document.mFeatureBlocks.back().end == DscFeatureBlock::kUnterminated)
                document.mFeatureBlocks.back().end = line.next;
        } else if (!beforePages) {
            continue;
        } else if (isComment(content, "%%Page:") || isComment(content, "%%Trailer")) {
            beforePages = false;
        } else if (isComment(content, "%%EndProlog")) {
            if (document.mAfterEndProlog == kNone)
                document.mAfterEndProlog = line.next;
        } else if (isComment(content, "%%BeginSetup")) {
            if (beginSetup == kNone) {
                beginSetup = line.begin;
                beginSetupLine = lineNumber;
            }
        } else if (isComment(content, "%%EndSetup")) {
            if (beginSetup != kNone && document.mEndSetup == kNone)
                document.mEndSetup = line.begin;
        }
    }
    if (beginSetup != kNone && document.mEndSetup == kNone) {
        error = "not a DSC document: its %%BeginSetup (line " + std::to_string(beginSetupLine) +
                ") has no %%EndSetup before the first page";
        return std::nullopt;
    }
    return document;
}
