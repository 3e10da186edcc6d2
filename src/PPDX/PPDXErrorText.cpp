/*
 * Turns a numeric parse error code into the English sentence that describes it. The sentences sit
 * in a constant table of code and text pairs, and the lookup walks it from the top until a code
 * matches. The PPDXErrorObj constructor calls the lookup while it sets up its base class, so the
 * text is chosen at the moment the error is made. A new code needs an entry in this table as well
 * as in the enum.
 */
#include "PPDX/PPDXErrorText.h"

namespace {

// One row of the table. The code is stored beside its text instead of serving as an index, so the
// gaps in the numbering (1 is followed by 4) need no filler rows.
struct ErrorText {
    short code;
    // Points at a string literal, which lasts as long as the program, so a caller may keep the
    // answer of PPDXErrorText and must not free it.
    const char* text;
};

// One entry per code the parser raises. Each text says what is wrong in the PPD
// and, where an option is lost because of it, that it is.
constexpr ErrorText kErrorTexts[] = {
    {kPPDXErrNoCollections, "The parse started without the option collections of the model; "
                            "nothing was read."},
    {kPPDXErrPropPageName, "A *%KZOPropPage line names no property page; the line was ignored."},
    {kPPDXErrGroupLine, "A *%KZOGroup line has no control keyword, or the line after it opens "
                        "no option block; the control was left out."},
    {kPPDXErrJobNoteKeyword, "A *%KZOJobNote line does not name the keyword of its control; the "
                             "job note was left out."},
    {kPPDXErrRangeLine, "A range line is malformed (keyword missing or not the control's, no "
                        "\"(\", or a number missing); the control was left out."},
    {kPPDXErrOpenUIKeyword, "An *OpenUI line has no option keyword; the control was left out."},
    {kPPDXErrBooleanOption, "A boolean block has an option other than True or False; the "
                            "control was left out."},
    {kPPDXErrOpenUIKZOEnd, "The file ends inside an *OpenUIKZO block (no *CloseUIKZO line); "
                           "the parse stopped."},
    {kPPDXErrChoiceBlock, "A choice block names a second default, or the file ends before its "
                          "*CloseUI line; the control was left out and the parse stopped."},
    {kPPDXErrGroupName, "A *%KZOGroupName line has no group name; the line was ignored."},
    {kPPDXErrParentMissing, "A *%KZOParent line names a parent page or scroll pane that does "
                            "not exist; the line was ignored."},
    {kPPDXErrParentLine, "A *%KZOParent line lacks its child name or its parent name; the line "
                         "was ignored."},
    {kPPDXErrFlagsLine, "A *%KZOFlags line has no control keyword, or the line after it opens "
                        "no block; the control was left out."},
    {kPPDXErrFileUnreadable, "The PPD file cannot be read."},
    {kPPDXErrShortcut, "A *%KZShortcut line names no control, or a control that cannot be a "
                       "shortcut; the shortcut was left out."},
    {kPPDXErrOrphanNotParsed, "An option block lies outside any group and options outside "
                              "groups are not read; the control was left out."},
    {kPPDXErrDuplicate, "A control, property page or group of this name already exists; the "
                        "second one was left out."},
    {kPPDXErrNoPropertyPage, "The PPD defines no property page."},
    {kPPDXErrNoGroup, "The PPD defines no group."},
    {kPPDXErrNoControl, "The PPD defines no control."},
    {kPPDXErrHeader, "The file does not start with the header *PPD-Adobe: \"4.3\"; it was not "
                     "read."},
    {kPPDXErrOutsideRollDown, "A control is not placed in any roll-down."},
    {kPPDXErrOpenUIType, "An *OpenUI line has no type, or a type other than Boolean, PickOne or "
                         "PickMany; the control was left out."},
    {kPPDXErrNoDefault, "A choice or boolean block names no default option."},
    {kPPDXErrOpenUIKZOSkipped, "An *OpenUIKZO block is not supported; it was skipped."},
    {kPPDXErrRangeTemplate, "A range line has no PostScript template; the control has none."},
    {kPPDXErrConstraintKey, "A constraint line has no second keyword; it was ignored."},
};

} // namespace

// The first match wins, so a second row with the same code would never be reached. Code 4, for
// example, fails against the first row (1) and matches the second.
const char* PPDXErrorText(short code) {
    for (const auto& entry : kErrorTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    // A code in a gap, such as 2 or 13, ends here, as does one added to the enum without a row.
    return nullptr;
}
