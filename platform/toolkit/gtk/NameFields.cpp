/*
 * Turns the text of a widget's name into a NameFields record, and the font part of such a record
 * into a FontRecord. parseNameFields clears its output, splits the name at blanks and matches the
 * fields in turn against the window or control syntax, stopping at the first that doesn't fit. The
 * value parsers answer a bad value with an empty optional, which parseNameFields turns into an
 * error message through fail.
 */
#include "platform/toolkit/gtk/NameFields.h"

#include <charconv>
#include <vector>

namespace platform {

namespace {

// The views point into text, which must outlive them. A run of blanks counts as one separator, so
// "a  b " gives "a" and "b", and a blank text gives no fields.
std::vector<std::string_view> splitBlanks(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) {
            ++i;
        }
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') {
            ++i;
        }
        if (i > start) {
            fields.push_back(text.substr(start, i - start));
        }
    }
    return fields;
}

// The whole text must be a number that fits 32 bits: "12px" stops from_chars before the end, "+5"
// and an empty text don't start a number, and "3000000000" is out of range.
std::optional<std::int32_t> parseNumber(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<WindowClass> parseWindowClass(std::string_view text) {
    if (text == "document") {
        return WindowClass::Document;
    }
    if (text == "movable-modal") {
        return WindowClass::MovableModal;
    }
    if (text == "application-modal") {
        return WindowClass::ApplicationModal;
    }
    if (text == "sheet") {
        return WindowClass::Sheet;
    }
    if (text == "sheet-alert") {
        return WindowClass::SheetAlert;
    }
    return std::nullopt;
}

bool fail(std::string* error, std::string_view field) {
    if (error != nullptr) {
        *error = "the name field \"" + std::string(field) + "\" is not understood";
    }
    return false;
}

} // namespace

// On failure out keeps what was read before the bad field, so it is meaningful only after true. An
// empty name succeeds with nothing set, and a repeated field replaces the earlier one.
bool parseNameFields(std::string_view name, bool forWindow, NameFields& out, std::string* error) {
    out = NameFields{};
    std::vector<std::string_view> fields = splitBlanks(name);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view field = fields[i];
        std::size_t equals = field.find('=');
        // Without an equals sign the key is the whole field and the value is empty. Only the first
        // sign splits, so "command=a=b" has the value "a=b".
        std::string_view key = field.substr(0, equals);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
        if (forWindow) {
            if (key != "class" || !(out.windowClass = parseWindowClass(value))) {
                return fail(error, field);
            }
            continue;
        }
        // An id counts only as the first field; further on, a bare SIGN:NUMBER matches no branch
        // and is refused.
        if (i == 0 && equals == std::string_view::npos &&
            field.find(':') != std::string_view::npos) {
            if (!(out.id = parseControlId(field))) {
                return fail(error, field);
            }
        } else if (key == "command" && equals != std::string_view::npos) {
            if (!(out.command = parseFourCharCode(value))) {
                return fail(error, field);
            }
        } else if (key == "value" || key == "min" || key == "max") {
            auto number = parseNumber(value);
            if (!number) {
                return fail(error, field);
            }
            (key == "value" ? out.value : key == "min" ? out.minimum : out.maximum) = number;
        } else if (field == "hidden") {
            out.hidden = true;
        } else if (field == "default") {
            out.isDefault = true;
        } else if (field == "cancel") {
            out.isCancel = true;
        } else if (field == "decorative") {
            out.decorative = true;
        } else if (key == "label-for" && equals != std::string_view::npos) {
            if (!(out.labelFor = parseControlId(value))) {
                return fail(error, field);
            }
        } else if (key == "size") {
            auto number = parseNumber(value);
            // Sizes from 1 to 200 pass, which also keeps the cast to 16 bits lossless.
            if (!number || *number <= 0 || *number > 200) {
                return fail(error, field);
            }
            out.fontSize = static_cast<std::uint16_t>(*number);
        } else if (key == "style") {
            out.fontStyle = value == "bold"        ? kFontStyleBold
                            : value == "italic"    ? kFontStyleItalic
                            : value == "underline" ? kFontStyleUnderline
                            : value == "plain"     ? kFontStylePlain
                                                   : 0xFFFF;
            // 0xFFFF marks a word that matched no style, including a combination such as
            // "bold|italic".
            if (*out.fontStyle == 0xFFFF) {
                return fail(error, field);
            }
        } else if (key == "justify") {
            if (value == "left") {
                out.justification = kJustifyLeft;
            } else if (value == "center") {
                out.justification = kJustifyCenter;
            } else if (value == "right") {
                out.justification = kJustifyRight;
            } else {
                return fail(error, field);
            }
        } else {
            return fail(error, field);
        }
    }
    return true;
}

FontRecord fontRecordOf(const NameFields& fields) {
    FontRecord record;
    if (fields.fontSize) {
        record.flags |= kFontFlagSize;
        record.size = *fields.fontSize;
    }
    // Tests whether a style was given, not which one: style=plain sets the flag too, while a name
    // without a style leaves it clear.
    if (fields.fontStyle) {
        record.flags |= kFontFlagStyle;
        record.style = *fields.fontStyle;
    }
    if (fields.justification) {
        record.flags |= kFontFlagJustification;
        record.justification = *fields.justification;
    }
    return record;
}

} // namespace platform
