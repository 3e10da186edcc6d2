#include "host/testpage/TestPage.h"

#include "platform/foundation/Utf.h"

namespace {

// Latin-1 bytes for the UTF-8 text: a character beyond Latin-1, or text that is
// not UTF-8 at all, becomes "?".
std::string latin1(const std::string& utf8) {
    std::string bytes;
    const std::optional<std::u16string> text = platform::utf8ToUtf16(utf8);
    if (!text)
        return std::string(utf8.size(), '?');
    for (std::size_t i = 0; i < text->size(); ++i) {
        const char16_t unit = (*text)[i];
        if (unit >= 0xD800 && unit <= 0xDBFF)
            ++i; // the high half of a pair; the whole character is beyond Latin-1
        bytes += unit <= 0xFF ? static_cast<char>(unit) : '?';
    }
    return bytes;
}

// A line of Latin-1 text cut to the page's width.
std::string fitted(std::string line) {
    constexpr std::string_view kCut = "...";
    if (line.size() > kTestPageLineLimit)
        line = line.substr(0, kTestPageLineLimit - kCut.size()).append(kCut);
    return line;
}

// The bytes as a PostScript string literal, in ASCII.
std::string literal(const std::string& bytes) {
    static const char kDigits[] = "01234567";
    std::string out = "(";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += '\\';
            out += kDigits[byte >> 6];
            out += kDigits[(byte >> 3) & 7];
            out += kDigits[byte & 7];
        } else {
            out += c;
        }
    }
    return out + ")";
}

// The prolog: a Latin-1 Helvetica in two weights, and a line procedure that
// moves one line down from the last and shows a string there. The Latin-1
// encoding vector has a minus sign at the code of "-"; the page shows a hyphen.
constexpr const char* kProlog = R"(%%BeginProlog
/KZOReencode { % new-name base-name
  findfont dup length dict begin
  { 1 index /FID ne { def } { pop pop } ifelse } forall
  /Encoding ISOLatin1Encoding 256 array copy dup 45 /hyphen put def currentdict
  end definefont pop
} bind def
/KZOText /Helvetica KZOReencode
/KZOBold /Helvetica-Bold KZOReencode
/KZOLine { % string size font
  findfont exch dup /KZOSize exch def scalefont setfont
  /KZOY KZOY KZOSize 1.4 mul sub def
  KZOX KZOY moveto show
} bind def
%%EndProlog
)";

} // namespace

std::string TestPageDocument(const TestPageContent& content) {
    std::string page;
    auto line = [&](const std::string& latin1Text, int size, const char* font) {
        page +=
            literal(fitted(latin1Text)) + " " + std::to_string(size) + " /" + font + " KZOLine\n";
    };
    line("Test page", 20, "KZOBold");
    line("", 6, "KZOText");
    line("Printer: " + latin1(content.printer), 12, "KZOText");
    if (!content.makeAndModel.empty())
        line("Make and model: " + latin1(content.makeAndModel), 12, "KZOText");
    line("Date: " + latin1(content.date), 12, "KZOText");
    line("", 6, "KZOText");
    line(content.options.empty() ? "No options chosen" : "Options", 14, "KZOBold");
    const std::size_t shown = content.options.size() > kTestPageOptionLines
                                  ? kTestPageOptionLines - 1
                                  : content.options.size();
    for (std::size_t i = 0; i < shown; ++i)
        line(latin1(content.options[i].first) + ": " + latin1(content.options[i].second), 11,
             "KZOText");
    if (shown < content.options.size())
        line("... and " + std::to_string(content.options.size() - shown) + " more", 11, "KZOText");

    return std::string("%!PS-Adobe-3.0\n"
                       "%%Title: Test page\n"
                       "%%Creator: KZO print dialog\n"
                       "%%Pages: 1\n"
                       "%%DocumentNeededResources: font Helvetica Helvetica-Bold\n"
                       "%%EndComments\n") +
           kProlog +
           "%%BeginSetup\n"
           "%%EndSetup\n"
           "%%Page: 1 1\n"
           "save\n"
           "clippath pathbbox newpath\n"
           "/KZOTop exch def pop pop /KZOLeft exch def\n"
           "/KZOX KZOLeft 36 add def /KZOY KZOTop 24 sub def\n"
           "0 setgray\n" +
           page +
           "restore\n"
           "showpage\n"
           "%%Trailer\n"
           "%%EOF\n";
}

std::string TestPageDate(std::time_t when) {
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&when, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
