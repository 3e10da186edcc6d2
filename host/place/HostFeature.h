#pragma once

// The host's own feature code: what the print system itself emits for an option
// it chose, from the printer's PPD. The host emits the code of one option only,
// the page size.

#include <optional>
#include <string>

struct HostFeature {
    std::string keyword; // with its asterisk: "*PageSize"
    std::string option;  // "A4"
    std::string code;    // the PPD's PostScript for the option

    // The code as a document's feature block:
    //   %%BeginFeature: *PageSize A4
    //   <code>
    //   %%EndFeature
    std::string BlockText() const;
};

// The keyword of the page size's code.
inline constexpr const char* kHostPageSizeKeyword = "*PageSize";

// The PPD's *PageSize code for the paper named paper (letter case does not
// matter), or for the PPD's default page size when paper is empty. nullopt, with a
// one-line reason in error, when the PPD cannot be read or has no such page size.
std::optional<HostFeature> ReadPageSizeFeature(const std::string& ppdPath, const std::string& paper,
                                               std::string& error);
