/*
 * Measures text by setting it in a Pango layout on one shared context and rounding the logical
 * size up to whole points. Widths and line heights take the same route, so they agree on font,
 * size and hinting.
 */
#include "platform/toolkit/TextMetrics.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {

// One Pango context for the process, hinting off so widths do not depend on the
// machine's font settings.
PangoContext* measuringContext() {
    // Built on the first measurement and kept for the rest of the process.
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* made = pango_font_map_create_context(map);
        g_object_unref(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        return made;
    }();
    return context;
}

PangoRectangle measure(std::string_view utf8, ThemeFont font) {
    std::string text(utf8);
    // A line break would make Pango lay out several lines, giving the widest line's width and a
    // larger height. A "\r\n" pair counts as two spaces.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    PangoLayout* layout = pango_layout_new(measuringContext());
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, std::string(kInterfaceFontFamily).c_str());
    int size = font == ThemeFont::SmallSystem ? kSmallSystemFontSize : kSystemFontSize;
    // An absolute size is not scaled by the screen's resolution: 13 becomes 13 * 1024 = 13312
    // Pango units.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical;
}

// Rounds up for sizes of zero or more: 1024 units give 1 point, 1025 give 2.
int ceilPoints(int pangoUnits) {
    return (pangoUnits + PANGO_SCALE - 1) / PANGO_SCALE;
}

} // namespace

int textWidth(std::string_view utf8, ThemeFont font) {
    if (utf8.empty()) {
        return 0;
    }
    return ceilPoints(measure(utf8, font).width);
}

int textWidth(const String& text, ThemeFont font) {
    return textWidth(text.utf8(), font);
}

// The logical height follows the font's metrics, not the ink of these two letters.
int lineHeight(ThemeFont font) {
    return ceilPoints(measure("Xg", font).height);
}

} // namespace platform
