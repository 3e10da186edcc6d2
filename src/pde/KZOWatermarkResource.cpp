/*
 * Builds the watermark's PostScript as one string whose order matters to the interpreter:
 * orientation flags first, then the drawing procedure, then the page counter and the showpage
 * replacement that calls it. The C++ code only formats values and picks the font variant.
 * Centring, rotation and the choice of pages are worked out by the PostScript itself as the pages
 * print.
 */
#include "pde/KZOWatermarkResource.h"

#include "pde/KZOWatermark.h"

#include <charconv>

namespace {

// A number with a fixed count of decimals and a point as the separator, whatever
// the process locale says: PostScript reads nothing else.
std::string fixed(double value, int decimals) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// " ... true  put" or " ... false put": both forms have the same length, so the
// resource is as long in every variant.
std::string truthLine(std::string_view head, bool value) {
    return std::string(head) + (value ? " true  put\n" : " false put\n");
}

} // namespace

std::string watermarkResourceText(const KZOWatermark& watermark, int32_t pageOrientation,
                                  std::string_view serverLanguage) {
    const bool landscape = pageOrientation == kWatermarkOrientationLandscape;
    const bool reverseLandscape = pageOrientation == kWatermarkOrientationReverseLandscape;
    // A Japanese server's fonts carry their own encoding; everything else is
    // printed through a Latin-1 copy of the font.
    const bool reencode = serverLanguage != "ja";
    const std::string& font = watermark.GetFontName();
    const std::string size = std::to_string(watermark.GetFontSize());

    std::string text;
    text += "%%KZO Begin Watermark resource\n";
    text += truthLine(" globaldict /landscapeDoc", landscape);
    text += truthLine(" globaldict /invLandscapeDoc", reverseLandscape);
    text += " userdict /KZOWaterMark\n";
    text += " {\n";
    text += " /" + font + " findfont dup length dict begin\n";
    // FID is left out of the copy because definefont gives the new font its own.
    text += " {1 index /FID ne {def} {pop pop} ifelse} forall\n";
    if (reencode) {
        text += " /Encoding ISOLatin1Encoding def currentdict\n";
        text += " end /" + font + "-ISOLatin1 exch definefont pop\n";
    } else {
        text += " end" + std::string(80, ' ') + "\n";
    }
    text += " userdict begin\n";
    text += " /Watermark <" + watermark.GetWMTextInHex(serverLanguage) + "> def\n";
    if (reencode) {
        text += " /FontSize " + size + " def /Font /" + font + "-ISOLatin1 def\n";
    } else {
        // The eleven spaces take the place of "-ISOLatin1 ", so this line is as long as the
        // re-encoded one.
        text += " /FontSize " + size + " def /Font /" + font + std::string(11, ' ') + "def\n";
    }
    // setrgbcolor takes components from 0 to 1: 255 becomes 1.00 and 128 becomes 0.50.
    text += " /WaterMarkColor {" + fixed(watermark.GetRed() / 255.0, 2) + " " +
            fixed(watermark.GetGreen() / 255.0, 2) + " " + fixed(watermark.GetBlue() / 255.0, 2) +
            " setrgbcolor} bind def\n";
    // The angle is held in tenths of a degree: 450 gives 45.0, which the next two lines turn to
    // 135 in landscape or -45 in reverse landscape.
    text += " /Angle " + fixed(watermark.GetAngle() / 10.0, 1) + " def\n";
    text += " globaldict /landscapeDoc get { /Angle Angle 90 add def } if\n";
    text += " globaldict /invLandscapeDoc get { /Angle Angle -90 add def } if\n";
    text += " /XOffset " + std::to_string(watermark.GetXOffset()) + " def\n";
    text += " /YOffset " + std::to_string(watermark.GetYOffset()) + " def\n";
    text += " gsave initgraphics\n";
    text += " clippath pathbbox\n";
    // pathbbox leaves the upper y on top of the stack, so the names are taken in reverse order.
    text += " /MaxY exch def /MaxX exch def /MinY exch def /MinX exch def\n";
    text += " MaxX 2 div MinX 2 div add XOffset add\n";
    text += " MaxY 2 div MinY 2 div add YOffset add translate\n";
    text += " Angle rotate Font findfont FontSize scalefont setfont WaterMarkColor\n";
    // Starts half the text width to the left and a third of the font size down (20 units at size
    // 60), which roughly centres the text on the origin.
    text += " Watermark stringwidth pop 2 div neg FontSize 3 div neg moveto\n";
    text += " Watermark show\n";
    text += " grestore\n";
    text += " end\n";
    text += " } bind put\n";
    text += " globaldict /pageCount 0 put\n";
    text += truthLine(" globaldict /waterMarkAllPages", !watermark.IsFirstPageOnly());
    // The original must be saved before showpage is redefined, or the new one would call itself
    // without end.
    text += " userdict /KZODRVRMACOriginalshowpage /showpage load put\n";
    text += " userdict /showpage\n";
    text += " {\n";
    // Counting before the test makes the first page number 1; globaldict keeps the count across an
    // ordinary restore between pages.
    text += " globaldict /pageCount globaldict /pageCount get 1 add put\n";
    text += " globaldict /pageCount get 1 eq\n";
    text += " globaldict /waterMarkAllPages get or\n";
    text += " {\n";
    text += " userdict /KZOWaterMark get exec\n";
    text += " } if\n";
    text += " userdict /KZODRVRMACOriginalshowpage get exec\n";
    text += " } bind put\n";
    text += "%%KZO End Watermark resource\n";
    return text;
}
