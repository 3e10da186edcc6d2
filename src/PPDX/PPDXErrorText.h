#pragma once

// The codes of the parse errors a document collects, and the English text that
// describes each to a person reading the error list.

// Codes of the parser's errors (PPDXErrorObj::code). Gaps in the numbering are
// codes no parse raises.
enum PPDXErrorCode : short {
    kPPDXErrNoCollections = 1,     // fatal: a parse started without the model's collections
    kPPDXErrPropPageName = 4,      // a property page line without a name
    kPPDXErrGroupLine = 5,         // a group line without keyword, or no option block after it
    kPPDXErrJobNoteKeyword = 6,    // a job-note line without the control's keyword
    kPPDXErrRangeLine = 7,         // a malformed range line
    kPPDXErrOpenUIKeyword = 8,     // an *OpenUI line without an option keyword
    kPPDXErrBooleanOption = 9,     // a boolean option other than True or False
    kPPDXErrOpenUIKZOEnd = 10,     // fatal: end of file inside an *OpenUIKZO block
    kPPDXErrChoiceBlock = 11,      // fatal: end of file in a choice block, or a second default
    kPPDXErrGroupName = 12,        // a group-name line without a name
    kPPDXErrParentMissing = 14,    // the page or scroll pane named as parent does not exist
    kPPDXErrParentLine = 15,       // a parent line without child or parent name
    kPPDXErrFlagsLine = 16,        // a flags line without keyword, or no block after it
    kPPDXErrFileUnreadable = 18,   // fatal: the PPD file cannot be read
    kPPDXErrShortcut = 19,         // a shortcut that names no control or one that may not be one
    kPPDXErrOrphanNotParsed = 21,  // an option block outside any group, orphans not parsed
    kPPDXErrDuplicate = 23,        // a second control, page or group with the same name
    kPPDXErrNoPropertyPage = 25,   // no property page after the parse
    kPPDXErrNoGroup = 26,          // no group after the parse
    kPPDXErrNoControl = 27,        // no control after the parse
    kPPDXErrHeader = 28,           // fatal: the header test failed
    kPPDXErrOutsideRollDown = 29,  // a control placed outside any roll-down
    kPPDXErrOpenUIType = 31,       // an *OpenUI type missing or not one of the three
    kPPDXErrNoDefault = 33,        // a choice or boolean block without a default
    kPPDXErrOpenUIKZOSkipped = 34, // an *OpenUIKZO block, which is skipped
    kPPDXErrRangeTemplate = 35,    // a range line without a PostScript template
    kPPDXErrConstraintKey = 36,    // a constraint line without a second key
};

// The description of an error code, or null for a code that has none.
const char* PPDXErrorText(short code);
