#pragma once

// The one-page test page the print dialog prints when no document is given: the
// printer, the date and the chosen options, as readable text.

#include <ctime>
#include <string>
#include <utility>
#include <vector>

struct TestPageContent {
    std::string printer;      // the printer's name, UTF-8
    std::string makeAndModel; // UTF-8; left out when empty
    std::string date;         // as it is to be shown (TestPageDate)
    // The chosen options as (option, value) texts for people, UTF-8, in order.
    std::vector<std::pair<std::string, std::string>> options;
};

// At most this many option lines fit on the page; a last line tells how many more
// there are.
inline constexpr std::size_t kTestPageOptionLines = 44;
// A line longer than this many characters is cut and ends in "...".
inline constexpr std::size_t kTestPageLineLimit = 90;

// A DSC-conforming PostScript document of one page that shows content, laid out
// from the top left corner of the page's imageable area so that it fits any paper.
// The text is shown in Latin-1 (Helvetica re-encoded); a character Latin-1 lacks
// is shown as "?". The document is plain ASCII.
std::string TestPageDocument(const TestPageContent& content);

// when as local date and time, "2026-12-25 14:05".
std::string TestPageDate(std::time_t when);
