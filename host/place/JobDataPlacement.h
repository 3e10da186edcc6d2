#pragma once

// The printer side of a job: the blocks of a PostScript data file placed into a
// DSC-conforming PostScript document, each at its injection site.
//
//   kPSSiteHeaderComments   header comments, in order, just before %%EndComments
//   kPSSiteJobNote          document comments (job notes), in order, after them
//   kPSSiteMailbox          the mailbox path, as one more header comment for the
//                           server (kMailboxComment); nothing is written to the path
//   kPSSiteFeatureCode      feature code, in order, at the end of the document
//                           setup, so that it overrides what the document set up;
//                           a setup section is made after %%EndProlog (or after
//                           %%EndComments) when the document has none
//   kPSSiteSuppressedOptions the keywords the host must not emit: the host's own
//                           feature code (the page size's) is placed in the setup
//                           before the site-81 blocks unless its keyword is listed,
//                           and a %%BeginFeature block the document carries for a
//                           listed keyword is left out. The site-81 blocks are
//                           never left out.
//
// The host's own code is also left out when a site-81 block sets the same
// keyword: the job would set it twice, and the extension's block, placed later,
// would win anyway.
//
// Use:
//   std::vector<PostScriptDataBlock> blocks;   // ReadPostScriptDataFile
//   auto placement = JobDataPlacement::FromBlocks(blocks, error);
//   placement->SetHostFeature(*ReadPageSizeFeature(ppd, paper, error));  // optional
//   std::optional<std::string> job = placement->Place(document, error);
//   WriteJobFile(path, *job, error);

#include "host/place/HostFeature.h"

#include "pde/PostScriptDataFile.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class JobDataPlacement {
public:
    // The header comment that carries the mailbox path, followed by the path.
    static constexpr std::string_view kMailboxComment = "%%KZOMailboxFile: ";
    // The longest line of a DSC document; a longer mailbox comment goes on with
    // "%%+" continuation lines.
    static constexpr std::size_t kDSCLineLimit = 255;

    // The blocks sorted by site. nullopt, with a one-line reason in error, when a
    // block is at a site the placement does not know, or does not hold what its
    // site needs: a keyword with its asterisk and no blank or control byte (site
    // -9); comment lines, each beginning with "%" (sites 504 and 30); a path on
    // one line (site 900).
    static std::optional<JobDataPlacement>
    FromBlocks(const std::vector<PostScriptDataBlock>& blocks, std::string& error);

    // The host's own feature code for the job (the page size's); see above for
    // when it is placed.
    void SetHostFeature(HostFeature feature) { mHostFeature = std::move(feature); }

    // Whether the site -9 list names keyword.
    bool Suppresses(std::string_view keyword) const { return mSuppressed.contains(keyword); }

    // Whether the host's own feature code goes into the job.
    bool PlacesHostFeature() const;

    // The job: document with every block placed. nullopt, with a one-line reason in
    // error, when the document is refused (see DscDocument::Scan), or when a block
    // of its own that must be left out has no %%EndFeature or runs across the
    // place where the blocks go.
    std::optional<std::string> Place(std::string_view document, std::string& error) const;

private:
    JobDataPlacement() = default;

    // The header comment for a mailbox path, continued over lines of at most
    // kDSCLineLimit bytes.
    static std::string MailboxCommentText(std::string_view path);

    std::vector<std::string> mHeaderComments;
    std::vector<std::string> mDocumentComments;
    std::vector<std::string> mMailboxes;
    std::vector<std::string> mFeatureCode;
    std::set<std::string, std::less<>> mSuppressed;
    // The keywords the site-81 blocks set (their %%BeginFeature lines).
    std::set<std::string, std::less<>> mFeatureKeywords;
    std::optional<HostFeature> mHostFeature;
};
