/*
 * Turns a parsed PPD model into one JSON object and streams it out piece by piece. WriteModelJson
 * opens each top-level member and hands the elements of each list to a ListWriter, while small
 * builders make the JSON of a header, error, page, group or control; controlJson adds the fields
 * of the control's concrete class. The text comes out well formed only when the members are opened
 * in order and each ListWriter is destroyed before the next member starts. Pages, groups and
 * controls point to related elements by keyword, not by nesting.
 */
#include "ModelJson.h"

#include "ToolSupport.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXFloatRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "PPDX/PPDObjects/PPDXScrollPane.h"
#include "PPDX/ScopedDisplayOptions.h"

#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

// dump throws on a string that is not valid UTF-8, so raw PPD bytes have to be converted before
// they enter a Json. The byte 0xE9, for example, becomes U+00E9, written as the two bytes C3 A9.
Json BytesJson(std::string_view bytes) {
    return BytesAsLatin1Text(bytes);
}

namespace {

// 8-bit text of the model (keywords, names, header values), null when absent.
Json textJson(const char* text) {
    // An absent text gives null and an empty one gives "", so a reader can tell them apart. The
    // test also keeps a null pointer from being made into a string_view, which is undefined.
    return text ? BytesJson(text) : Json(nullptr);
}

// A Unicode string of the model, null when absent.
Json stringJson(const platform::String* text) {
    return text ? Json(text->utf8()) : Json(nullptr);
}

// Code bytes of the model, null when there is none.
Json codeJson(std::string_view code) {
    // Unlike textJson, this treats empty as absent.
    return code.empty() ? Json(nullptr) : BytesJson(code);
}

Json parentJson(const PPDXElement& element) {
    // An element without a parent gets null.
    return element.GetParent() ? textJson(element.GetParent()->Keyword()) : Json(nullptr);
}

// What the panel would disable: choosing option for keyword conflicts with the
// current selections (with the model's print-size rule).
bool isConstrained(KZOPPD& model, const char* keyword, const char* option) {
    return model.IsKVConstrained(keyword, option);
}

// ordered_json keeps members in the order they are added, so the output follows this sequence and
// not the alphabet.
Json headerJson(const KZOPPD& model) {
    Json header = Json::object();
    header["FormatVersion"] = textJson(model.FormatVersion());
    header["FileVersion"] = textJson(model.FileVersion());
    header["PCFileName"] = textJson(model.PCFileName());
    header["LanguageVersion"] = textJson(model.LanguageVersion());
    header["LanguageEncoding"] = textJson(model.LanguageEncoding());
    header["ModelName"] = textJson(model.ModelName());
    return header;
}

Json errorJson(const PPDXErrorObj& error) {
    // nlohmann makes an object, not an array, of a braced list whose entries are all pairs
    // starting with a string. The other builders rely on the same rule.
    return {{"code", error.Code()},
            {"fatal", error.IsFatal()},
            {"keyword", textJson(error.Keyword())},
            {"description", textJson(error.Description())}};
}

Json pageJson(const PPDXProperty& page) {
    return {{"name", textJson(page.Keyword())},
            {"translation", stringJson(page.CFStringUserName())},
            {"visible", page.IsVisible()},
            {"showInPrintProperties", page.ShowInPrintProperties()},
            {"showInApplication", page.ShowInApplication()},
            {"scrollPane",
             page.GetScrollDown() ? textJson(page.GetScrollDown()->Keyword()) : Json(nullptr)}};
}

Json groupJson(PPDXGroup& group) {
    Json members = Json::array();
    // A group that is neither a scroll pane nor a roll-down keeps this kind and an empty member
    // list.
    const char* kind = "group";
    if (auto* pane = dynamic_cast<PPDXScrollPane*>(&group)) {
        kind = "scrollpane";
        // Only keywords are listed here: a scroll pane names its roll-downs, and a roll-down names
        // its controls.
        for (PPDXGroup* rollDown : pane->RollDowns()->Shown())
            members.push_back(textJson(rollDown->Keyword()));
    } else if (auto* rollDown = dynamic_cast<PPDXRollDown*>(&group)) {
        kind = "rolldown";
        for (PPDXControl* control : rollDown->Controls()->Shown())
            members.push_back(textJson(control->Keyword()));
    }
    return {{"name", textJson(group.Keyword())},
            {"class", kind},
            {"translation", stringJson(group.CFStringUserName())},
            {"visible", group.IsVisible()},
            {"parent", parentJson(group)},
            {"members", std::move(members)}};
}

// Every item is tested, selected or not, so "constrained" describes choosing that item against the
// current selections of the rest of the model.
void popupFields(KZOPPD& model, PPDXPopupControl& control, Json& out) {
    out["multiple"] = control.CanSelectMultipleItems();
    out["installable"] = control.IsInstallableOption();
    out["default"] = textJson(control.DefaultKeyword());
    // With no current item the pointer is null, and so is the member.
    const _PopupItem* current = control.CurrentItem();
    out["current"] = current ? textJson(current->mKeyword) : Json(nullptr);
    Json items = Json::array();
    for (const _PopupItem& item : control.Items()) {
        items.push_back(
            {{"keyword", textJson(item.mKeyword)},
             {"translation", stringJson(item.mTranslation.get())},
             {"code", item.mPostScript.empty() ? Json(nullptr) : BytesJson(item.mPostScript)},
             {"selected", item.mSelected != 0},
             {"constrained", isConstrained(model, control.Keyword(), item.mKeyword)}});
    }
    out["items"] = std::move(items);
}

void booleanFields(KZOPPD& model, PPDXBooleanControl& control, Json& out) {
    out["state"] = control.IsTrue();
    out["default"] = control.GetDefaultValue();
    out["trueText"] = textJson(control.TrueText());
    out["falseText"] = textJson(control.FalseText());
    // An empty code is no code (the state's block has none): null.
    out["trueCode"] = codeJson(control.TrueCode());
    out["falseCode"] = codeJson(control.FalseCode());
    // A boolean has just one other state to ask about: a control that is True is tested for
    // "False", and one that is False for "True".
    out["otherConstrained"] =
        isConstrained(model, control.Keyword(), control.IsTrue() ? "False" : "True");
}

Json templateJson(const PPDXControl& control) {
    return control.ControlPostScript().empty() ? Json(nullptr)
                                               : BytesJson(control.ControlPostScript());
}

// One template serves the two range classes, which need only share these getter names; each number
// is written in the type its getter returns.
template <class Range> void rangeFields(Range& control, Json& out) {
    out["minimum"] = control.GetMinimum();
    out["maximum"] = control.GetMaximum();
    out["increment"] = control.GetIncrement();
    out["default"] = control.GetDefaultValue();
    out["current"] = control.GetValue();
    out["template"] = templateJson(control);
}

Json controlJson(KZOPPD& model, PPDXControl& control) {
    Json flags = Json::array();
    for (const char* flag : control.ControlFlags())
        flags.push_back(BytesJson(flag));
    // Both strings are kept in locals because stringJson gets only a bare pointer, which must stay
    // good until the text is copied into out.
    platform::StringRef value = control.CopyCurrentControlValueString();
    platform::StringRef preset = control.CopyPresetValueString();

    // These members are common to all kinds of control. "kind" is the bare number of the type, and
    // "postscript" is "" when there is no code, where the code and template fields give null.
    Json out = {{"keyword", textJson(control.Keyword())},
                {"kind", static_cast<int>(control.Type())},
                {"translation", stringJson(control.CFStringUserName())},
                {"visible", control.IsVisible()},
                {"parent", parentJson(control)},
                {"flags", std::move(flags)},
                {"value", stringJson(value.get())},
                {"presetValue", stringJson(preset.get())},
                {"postscript", BytesJson(control.PostScriptData())}};

    // The first class that matches decides which members are appended. A control of none of these
    // classes is still reported, with the common members alone.
    if (auto* popup = dynamic_cast<PPDXPopupControl*>(&control)) {
        popupFields(model, *popup, out);
    } else if (auto* boolean = dynamic_cast<PPDXBooleanControl*>(&control)) {
        booleanFields(model, *boolean, out);
    } else if (auto* range = dynamic_cast<PPDXRangeControl*>(&control)) {
        rangeFields(*range, out);
    } else if (auto* floatRange = dynamic_cast<PPDXFloatRangeControl*>(&control)) {
        rangeFields(*floatRange, out);
    } else if (auto* note = dynamic_cast<PPDXJobNote*>(&control)) {
        out["notes"] = textJson(note->GetNotes());
        out["defaultNotes"] = textJson(note->GetDefaultNotes());
        out["maximumLength"] = note->GetMaxLength();
        out["minimumLength"] = note->GetMinLength();
        out["noteFlags"] = note->GetFlags().mFlags;
        out["template"] = templateJson(*note);
    } else if (auto* special = dynamic_cast<PPDXSpecialOption*>(&control)) {
        out["text"] = textJson(special->GetValue());
    } else if (auto* size = dynamic_cast<PPDXCustomPageSizeControl*>(&control)) {
        out["width"] = size->GetWidth();
        out["height"] = size->GetHeight();
        out["minWidth"] = size->GetMinWidth();
        out["maxWidth"] = size->GetMaxWidth();
        out["minHeight"] = size->GetMinHeight();
        out["maxHeight"] = size->GetMaxHeight();
    }
    return out;
}

// ---- Writing one element at a time ------------------------------------------
//
// The text is what nlohmann's dump(2) makes of the whole object: each member or
// element on its own line, indented two spaces per level, "[]" for an empty list.
// Each element is dumped on its own and its lines shifted to its depth; a dumped
// string never holds a line end, so shifting after each line end is safe.

std::string indent(int depth) {
    // Two spaces per level, as dump(2) indents: depth 2 gives four spaces.
    return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

// The first line gets no indentation, since the caller has already written what stands before it.
// For an object at depth 2 the later lines move by four spaces, so its members, which dump(2)
// indents by two, land at six.
void writeAt(std::ostream& out, const Json& value, int depth) {
    const std::string text = value.dump(2);
    const std::string shift = indent(depth);
    for (char c : text) {
        out.put(c);
        if (c == '\n')
            out << shift;
    }
}

// A JSON list written element by element at depth.
class ListWriter {
public:
    ListWriter(std::ostream& out, int depth) : mOut(out), mDepth(depth) {}
    // The closing bracket is written here, so the list ends when the writer leaves its scope. If
    // nothing was added, no opening bracket is out yet and both are written together as "[]".
    ~ListWriter() {
        if (mFirst)
            mOut << "[]";
        else
            mOut << "\n" << indent(mDepth) << "]";
    }
    // A copy would write a second closing bracket when it is destroyed.
    ListWriter(const ListWriter&) = delete;
    ListWriter& operator=(const ListWriter&) = delete;

    void Add(const Json& element) {
        // The opening bracket waits for the first element, and later elements put a comma before
        // themselves, so no comma is left hanging at the end. In a list at depth 1 the elements
        // start four spaces in.
        mOut << (mFirst ? "[\n" : ",\n") << indent(mDepth + 1);
        writeAt(mOut, element, mDepth + 1);
        mFirst = false;
    }

private:
    std::ostream& mOut;
    int mDepth;
    // True until an element has been written; it selects the opening bracket or a comma in Add,
    // and the form of the ending in the destructor.
    bool mFirst = true;
};

// Starts the member name of the top-level object (depth 0).
void member(std::ostream& out, const char* name, bool first) {
    // The first member opens the object and the others end the line before them with a comma.
    // Dumping the name adds its quotes, so "pages" begins a line as two spaces, the quoted name, a
    // colon and a space.
    out << (first ? "{\n" : ",\n") << indent(1) << Json(name).dump() << ": ";
}

} // namespace

void WriteModelJson(KZOPPD& model, std::ostream& out) {
    // This has to live until the last list is written: the walks through Shown depend on the
    // display options, and its destructor puts the earlier ones back on return.
    const ScopedDisplayOptions everything(kDisplayEverything);
    member(out, "validPPD", true);
    // Values of the top-level members are at depth 1, so the inner lines of an object such as the
    // header are shifted by two spaces.
    writeAt(out, Json(model.IsValidPPD()), 1);
    member(out, "validPrinterName", false);
    writeAt(out, Json(model.IsValidPrinterName()), 1);
    member(out, "header", false);
    writeAt(out, headerJson(model), 1);

    // The block around each writer ends its list before the next member is started; without it the
    // closing brackets would all come at the end of the function.
    member(out, "errors", false);
    {
        ListWriter errors(out, 1);
        // When the model has no such list nothing is added, and the writer leaves "[]", so the
        // member is present either way. The lists below work alike.
        if (const PPDXErrors* list = model.GetErrors())
            for (const PPDXErrorObj* error : list->All())
                errors.Add(errorJson(*error));
    }
    member(out, "pages", false);
    {
        ListWriter pages(out, 1);
        if (const PPDXProperties* list = model.GetProperties())
            for (PPDXProperty* page : list->All())
                pages.Add(pageJson(*page));
    }
    member(out, "groups", false);
    {
        ListWriter groups(out, 1);
        if (const PPDXGroups* list = model.GetGroups())
            for (PPDXGroup* group : list->Shown())
                groups.Add(groupJson(*group));
    }
    member(out, "controls", false);
    {
        // The walk keeps its own place: the constraint question's searches of the
        // controls do not disturb it.
        ListWriter controls(out, 1);
        if (const PPDXControls* list = model.GetControls())
            for (PPDXControl* control : list->Shown())
                controls.Add(controlJson(model, *control));
    }
    member(out, "shortcuts", false);
    {
        ListWriter shortcuts(out, 1);
        if (const PPDXShortcuts* list = model.GetShortcuts())
            for (PPDXControl* control : list->Controls())
                shortcuts.Add(textJson(control->Keyword()));
    }
    // Closes the object that the first member call opened. As with dump, no line end follows the
    // brace.
    out << "\n}";
}
