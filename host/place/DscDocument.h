#pragma once

// The structure of a DSC-conforming PostScript document, as far as the placement
// of job data needs it: where the header comments end, where the prolog ends, the
// document setup section, and the feature blocks the document carries itself.
//
// Scan keeps offsets into the text it was given, which must outlive the object.
// A line ends at LF, CR or CR LF. Only the document's own structure counts: the
// comments of an embedded document (%%BeginDocument ... %%EndDocument) are not
// read, and a setup section or an %%EndProlog after the first %%Page: is not the
// document's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A %%BeginFeature ... %%EndFeature block of the document.
struct DscFeatureBlock {
    static constexpr std::size_t kUnterminated = std::string_view::npos;

    std::string keyword;   // the first word after "%%BeginFeature:", such as "*KZDuplex"
    std::size_t begin = 0; // offset of the %%BeginFeature line
    // Offset just past the %%EndFeature line and its line end; kUnterminated when
    // no %%EndFeature follows before the next %%BeginFeature or the end.
    std::size_t end = kUnterminated;
    std::size_t lineNumber = 0; // of the %%BeginFeature line, from 1, for messages
};

class DscDocument {
public:
    static constexpr std::size_t kNone = std::string_view::npos;

    // Scans text. nullopt, with a one-line reason in error, when text is not a
    // PostScript document (its first line does not begin with "%!PS"), when its
    // header comments (the lines from the first that begin with "%") hold no
    // %%EndComments line, or when its %%BeginSetup has no %%EndSetup before the
    // first page.
    static std::optional<DscDocument> Scan(std::string_view text, std::string& error);

    std::string_view Text() const { return mText; }
    // Offset of the %%EndComments line.
    std::size_t EndComments() const { return mEndComments; }
    // Offset just past the %%EndComments line.
    std::size_t AfterEndComments() const { return mAfterEndComments; }
    // Offset just past the %%EndProlog line; kNone when the document has none.
    std::size_t AfterEndProlog() const { return mAfterEndProlog; }
    // Offset of the %%EndSetup line that closes the document setup; kNone when the
    // document has no setup section.
    std::size_t EndSetup() const { return mEndSetup; }
    // The document's own feature blocks in document order.
    const std::vector<DscFeatureBlock>& FeatureBlocks() const { return mFeatureBlocks; }

private:
    explicit DscDocument(std::string_view text) : mText(text) {}

    std::string_view mText;
    std::size_t mEndComments = kNone;
    std::size_t mAfterEndComments = kNone;
    std::size_t mAfterEndProlog = kNone;
    std::size_t mEndSetup = kNone;
    std::vector<DscFeatureBlock> mFeatureBlocks;
};
