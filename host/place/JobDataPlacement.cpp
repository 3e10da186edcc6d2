/*
 * Checks the data blocks, keeps them as ready-made text pieces and splices those pieces into a
 * PostScript document. FromBlocks sorts the blocks into one list for each purpose and completes
 * their last lines, so that Place can join them without looking inside them again. Place works on
 * offsets found by DscDocument::Scan: it collects insertions and removals against the unchanged
 * document, sorts them, and builds the job in one pass from front to back. A host feature counts
 * only if it is set before Place or PlacesHostFeature is called.
 */
#include "host/place/JobDataPlacement.h"

#include "host/place/DscDocument.h"

#include <algorithm>

namespace {

// A change to the document: the bytes [offset, end) replaced by text (end equal
// to offset inserts).
struct Edit {
    // Both offsets count in the original document, not in the partly built job, so one edit does
    // not shift the next.
    std::size_t offset = 0;
    std::size_t end = 0;
    std::string text;
};

// Takes in the space and everything below it, such as tab, CR and LF; bytes from 0x80 up do not
// count.
bool isControlOrBlank(unsigned char c) {
    return c <= ' ' || c == 0x7F;
}

bool endsWithLineEnd(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// text with a line feed after its last line when it has none.
std::string asLines(std::string_view text) {
    std::string lines(text);
    // The pieces are joined by plain concatenation, so without this the next comment or the
    // %%EndSetup line would run on in the same line.
    if (!endsWithLineEnd(lines))
        lines += '\n';
    return lines;
}

// Whether every line of text begins with "%".
bool isCommentLines(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // A blank line is refused too, because its first byte is its own line end.
        if (text[at] != '%')
            return false;
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            break;
        // CR LF is one line end: in "%a\r\n%b" end moves from 2 to 3 and the next line starts at
        // 4. Otherwise the LF would be taken for a line of its own and refused.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
    return true;
}

// The keywords of the %%BeginFeature lines in text.
void collectFeatureKeywords(std::string_view text, std::set<std::string, std::less<>>& keywords) {
    constexpr std::string_view kBegin = "%%BeginFeature:";
    for (std::size_t at = 0; (at = text.find(kBegin, at)) != std::string_view::npos;
         at += kBegin.size()) {
        // A match counts only at the start of a line; the same words further along a line are
        // passed over.
        if (at != 0 && text[at - 1] != '\n' && text[at - 1] != '\r')
            continue;
        std::size_t start = text.find_first_not_of(" \t", at + kBegin.size());
        if (start == std::string_view::npos)
            break;
        // The keyword stops at the first blank or line end, so "%%BeginFeature: *PageSize A4"
        // gives "*PageSize". The option is dropped because PlacesHostFeature compares keywords
        // alone.
        std::size_t end = text.find_first_of(" \t\r\n", start);
        keywords.emplace(text.substr(start, end == std::string_view::npos ? end : end - start));
    }
}

std::string blockName(PostScriptInjectionSite site, std::size_t index) {
    return "the data file's block " + std::to_string(index + 1) + " (site " + std::to_string(site) +
           ")";
}

} // namespace

std::optional<JobDataPlacement>
JobDataPlacement::FromBlocks(const std::vector<PostScriptDataBlock>& blocks, std::string& error) {
    JobDataPlacement placement;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const PostScriptDataBlock& block = blocks[i];
        const std::string_view bytes = block.bytes;
        switch (block.site) {
        case kPSSiteSuppressedOptions:
            // The size test has to come first, since front() on an empty view is undefined; it
            // also refuses a lone asterisk.
            if (bytes.size() < 2 || bytes.front() != '*' ||
                std::any_of(bytes.begin(), bytes.end(), [](char c) {
                    return isControlOrBlank(static_cast<unsigned char>(c));
                })) {
                error = blockName(block.site, i) + " is not an option keyword";
                return std::nullopt;
            }
            placement.mSuppressed.emplace(bytes);
            break;
        case kPSSiteHeaderComments:
        case kPSSiteJobNote:
            if (!isCommentLines(bytes)) {
                error = blockName(block.site, i) + " is not DSC comment lines";
                return std::nullopt;
            }
            (block.site == kPSSiteHeaderComments ? placement.mHeaderComments
                                                 : placement.mDocumentComments)
                .push_back(asLines(bytes));
            break;
        case kPSSiteMailbox:
            // Spaces are allowed here, unlike in a keyword. The cast matters where char is signed:
            // a UTF-8 byte such as 0xC3 would be negative, compare less than a space and be
            // refused.
            if (bytes.empty() || std::any_of(bytes.begin(), bytes.end(), [](char c) {
                    return static_cast<unsigned char>(c) < ' ' || c == 0x7F;
                })) {
                error = blockName(block.site, i) + " is not a path on one line";
                return std::nullopt;
            }
            placement.mMailboxes.push_back(MailboxCommentText(bytes));
            break;
        case kPSSiteFeatureCode:
            // The code is stored without a check of its content; only the keywords of its feature
            // lines are noted, for PlacesHostFeature.
            placement.mFeatureCode.push_back(asLines(bytes));
            collectFeatureKeywords(bytes, placement.mFeatureKeywords);
            break;
        default:
            error = blockName(block.site, i) + " is at a site the placement does not know";
            return std::nullopt;
        }
    }
    return placement;
}

bool JobDataPlacement::PlacesHostFeature() const {
    // Keywords are compared byte for byte, with asterisk and letter case, so a listed "*pagesize"
    // does not hold back "*PageSize".
    return mHostFeature && !Suppresses(mHostFeature->keyword) &&
           !mFeatureKeywords.contains(mHostFeature->keyword);
}

std::string JobDataPlacement::MailboxCommentText(std::string_view path) {
    constexpr std::string_view kContinuation = "%%+ ";
    std::string text(kMailboxComment);
    std::size_t room = kDSCLineLimit - text.size();
    // The first line has room for 255 - 18 = 237 bytes of path and a continuation line for 255 - 4
    // = 251, line feed not counted. A path of 500 bytes is split into 237, 251 and 12; one of
    // exactly 237 stays on one line.
    while (path.size() > room) {
        text.append(path.substr(0, room)).append("\n").append(kContinuation);
        path.remove_prefix(room);
        room = kDSCLineLimit - kContinuation.size();
    }
    return text.append(path).append("\n");
}

std::optional<std::string> JobDataPlacement::Place(std::string_view document,
                                                   std::string& error) const {
    const std::optional<DscDocument> scanned = DscDocument::Scan(document, error);
    if (!scanned)
        return std::nullopt;

    std::vector<Edit> edits;
    std::string header;
    for (const auto* site : {&mHeaderComments, &mDocumentComments, &mMailboxes})
        for (const std::string& comment : *site)
            header += comment;
    if (!header.empty())
        edits.push_back({scanned->EndComments(), scanned->EndComments(), std::move(header)});

    std::string setup;
    if (PlacesHostFeature())
        setup += mHostFeature->BlockText();
    for (const std::string& code : mFeatureCode)
        setup += code;
    // With nothing to place, no empty setup section is added to the document.
    if (!setup.empty()) {
        if (scanned->EndSetup() != DscDocument::kNone) {
            edits.push_back({scanned->EndSetup(), scanned->EndSetup(), std::move(setup)});
        } else {
            std::size_t at = scanned->AfterEndProlog() != DscDocument::kNone
                                 ? scanned->AfterEndProlog()
                                 : scanned->AfterEndComments();
            // The document's last line may have no line end of its own.
            std::string made = at == document.size() && !endsWithLineEnd(document) ? "\n" : "";
            made += "%%BeginSetup\n" + setup + "%%EndSetup\n";
            edits.push_back({at, at, std::move(made)});
        }
    }

    // Taken before the loop adds removals to the same vector, so that a block is checked against
    // the insertions only.
    const std::size_t insertions = edits.size();
    for (const DscFeatureBlock& block : scanned->FeatureBlocks()) {
        if (!Suppresses(block.keyword))
            continue;
        // Has to be caught before a removal is built: kUnterminated is no real offset, and the
        // last substr below would throw if copying went on from it.
        if (block.end == DscFeatureBlock::kUnterminated) {
            error = "the document's %%BeginFeature: " + block.keyword + " (line " +
                    std::to_string(block.lineNumber) + ") has no %%EndFeature";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < insertions; ++i) {
            // An insertion at either edge of the block is fine. For a block at [100, 180), one at
            // 100 or 180 passes, while one at 150 would put its text in the middle of the bytes
            // being cut.
            if (edits[i].offset > block.begin && edits[i].offset < block.end) {
                error = "the document's %%BeginFeature: " + block.keyword + " (line " +
                        std::to_string(block.lineNumber) + ") runs across its structure comments";
                return std::nullopt;
            }
        }
        edits.push_back({block.begin, block.end, {}});
    }

    // Insertions go before a removal that starts at the same place.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        // Take an insertion at 200 and a removal of [200, 260). With the removal first, copied
        // would stand at 260, the length 200 - 260 would wrap round, and the rest of the document
        // would be copied twice.
        return a.offset < b.offset ||
               (a.offset == b.offset && a.end == a.offset && b.end != b.offset);
    });
    std::string job;
    std::size_t copied = 0;
    std::size_t added = 0;
    for (const Edit& edit : edits)
        added += edit.text.size();
    // Removals only shorten the job, so this is an upper bound and the appends need no
    // reallocation.
    job.reserve(document.size() + added);
    for (const Edit& edit : edits) {
        // Copies the untouched bytes since the previous edit, which needs the edits sorted and
        // free of overlaps. After an insertion copied stays at its offset; after a removal it
        // skips the cut bytes.
        job.append(document.substr(copied, edit.offset - copied));
        job.append(edit.text);
        copied = edit.end;
    }
    job.append(document.substr(copied));
    return job;
}
