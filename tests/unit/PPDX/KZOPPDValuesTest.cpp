// The model's values as a whole: the saved-value dictionary, the constraint
// question with its print-size rule, and the options the job-properties
// application adds or refreshes.

#include "KZOPPDTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"
#include "constraints/UIConstraints.h"
#include "storage/FileLocation.h"

namespace {

using KZOPPDValuesTest = ParsedModelTest;

platform::StringRef text(const char* value) {
    return platform::String::fromBytes(value, platform::TextEncoding::Iso8859_1);
}

std::string valueOf(PPDXControl* control) {
    platform::StringRef value = control ? control->CopyCurrentControlValueString() : nullptr;
    return value ? value->utf8() : "<none>";
}

// The keys come in the dictionary's own order, and the tests compare that order too.
std::vector<std::string> keysOf(const platform::Dictionary& values) {
    std::vector<std::string> keys;
    // The cast is unchecked and relies on every key being a String.
    for (const auto& [key, value] : values)
        keys.push_back(std::static_pointer_cast<const platform::String>(key)->utf8());
    return keys;
}

TEST_F(KZOPPDValuesTest, CopyAllValuesLeavesOutWhatTheDisplayOptionsHide) {
    auto model = Parse("values-print-size.ppd");
    ASSERT_TRUE(ErrorsOf(*model).empty());

    platform::MutableDictionaryRef shown = model->CopyAllValues();
    // Comparing the full list also proves that "*UseSpecialKey" is absent under the default
    // display options.
    EXPECT_EQ(keysOf(*shown), (std::vector<std::string>{"*PageSize", "*KZPrintSize",
                                                        "*KZRIPBooklet", "*KZFinisherUnit"}));
    EXPECT_EQ(shown->get<platform::String>("*PageSize")->utf8(), "A4");
    EXPECT_EQ(shown->get<platform::String>("*KZPrintSize")->utf8(), "SameAsPageSize");

    // The special option is hidden and has no parent: only display options 3
    // show it.
    const ScopedDisplayOptions everything(kDisplayEverything);
    // The same model is asked again without a new parse; only the display options differ, so they
    // alone decide what a copy contains.
    platform::MutableDictionaryRef all = model->CopyAllValues();
    ASSERT_TRUE(all->contains("*UseSpecialKey"));
    EXPECT_EQ(all->get<platform::String>("*UseSpecialKey")->utf8(), "3");
}

TEST_F(KZOPPDValuesTest, SetAllValuesLeavesInstallableControlsAndUnknownKeysAlone) {
    auto model = Parse("values-print-size.ppd");
    platform::MutableDictionaryRef values = platform::MutableDictionary::create();
    values->set("*PageSize", text("Tabloid"));
    values->set("*KZRIPBooklet", text("LeftEdge"));
    // An installable control must ignore this: its value is still "None" after the call, while the
    // two ordinary options take theirs.
    values->set("*KZFinisherUnit", text("FS12"));
    values->set("*KZNoSuchOption", text("Anything"));
    model->SetAllValues(values.get());

    PPDXControls* controls = model->GetControls();
    EXPECT_EQ(valueOf(controls->Find("*PageSize")), "Tabloid");
    EXPECT_EQ(valueOf(controls->Find("*KZRIPBooklet")), "LeftEdge");
    EXPECT_EQ(valueOf(controls->Find("*KZFinisherUnit")), "None");

    // What was set is what the next copy reports.
    platform::MutableDictionaryRef copied = model->CopyAllValues();
    EXPECT_EQ(copied->get<platform::String>("*PageSize")->utf8(), "Tabloid");
    EXPECT_FALSE(copied->contains("*KZNoSuchOption"));
}

// The constraint on "LeftEdge" depends on the print size. While that is "SameAsPageSize", the
// model has to put the page size in its place: A4 leaves the choice free and Tabloid forbids it.
TEST_F(KZOPPDValuesTest, PrintSizeSameAsPageSizeIsTestedAsThePageSize) {
    auto model = Parse("values-print-size.ppd");
    PPDXControls* controls = model->GetControls();
    PPDXControl* pageSize = controls->Find("*PageSize");
    PPDXControl* printSize = controls->Find("*KZPrintSize");

    EXPECT_FALSE(model->IsKVConstrained("*KZRIPBooklet", "LeftEdge"));
    pageSize->SetCurrentControlWithCFString(text("Tabloid").get());
    EXPECT_TRUE(model->IsKVConstrained("*KZRIPBooklet", "LeftEdge"));
    // Asking the question must not leave the substituted page size behind as the stored print
    // size.
    EXPECT_EQ(valueOf(printSize), "SameAsPageSize");
    // The facade alone does not know the print size follows the page size.
    EXPECT_FALSE(model->GetUIConstraints()->IsKVConstrained("*KZRIPBooklet", "LeftEdge"));

    // A print size of its own is asked about as it stands.
    printSize->SetCurrentControlWithCFString(text("A4").get());
    // The page size is still Tabloid here, so the free answer shows that an explicit print size of
    // A4 wins over it.
    EXPECT_FALSE(model->IsKVConstrained("*KZRIPBooklet", "LeftEdge"));
    printSize->SetCurrentControlWithCFString(text("Tabloid").get());
    pageSize->SetCurrentControlWithCFString(text("A4").get());
    // Now the two are swapped, with print size Tabloid and page size A4, and the answer follows
    // the print size again.
    EXPECT_TRUE(model->IsKVConstrained("*KZRIPBooklet", "LeftEdge"));
    EXPECT_EQ(valueOf(printSize), "Tabloid");
}

TEST_F(KZOPPDValuesTest, CreatePopupMenuAddsAChoiceOutsideTheConstraints) {
    auto model = Parse("values-print-size.ppd");
    PopupItemList items(2);
    items[0].mKeyword = "Glossy";
    items[1].mKeyword = "Matte";
    // A null group and, in the next call, a null user name are both refused, and no control is
    // returned.
    EXPECT_EQ(model->PPDCreatePopupMenu(nullptr, "*KZFinish", "Finish", items, "Matte"), nullptr);
    EXPECT_EQ(model->PPDCreatePopupMenu("R", "*KZFinish", nullptr, items, "Matte"), nullptr);

    // The items are passed as they are, because the second menu below needs them again; only that
    // last call may move them away.
    PPDXPopupControl* made = model->PPDCreatePopupMenu("R", "*KZFinish", "Finish", items, "Matte");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), model->GetGroups()->Find("R"));
    EXPECT_EQ(model->GetControls()->Find("*KZFinish"), made);
    EXPECT_EQ(made->CFStringUserName()->utf8(), "Finish");
    EXPECT_EQ(valueOf(made), "Matte");
    EXPECT_FALSE(made->CanSelectMultipleItems());
    EXPECT_FALSE(made->IsInstallableOption());

    // A group the PPD does not have: the control has no parent and the error
    // kPPDXErrOutsideRollDown.
    const int errorsBefore = model->GetErrors()->Count();
    // The control is still made and returned when its group is unknown, so a caller cannot tell
    // this from the result alone and has to look at the errors.
    PPDXPopupControl* orphan =
        model->PPDCreatePopupMenu("FPTintora", "*KZTint", "Tint", std::move(items), nullptr);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetParent(), nullptr);
    ASSERT_EQ(model->GetErrors()->Count(), errorsBefore + 1);
    // The old count is the index of the new entry: with 2 errors before, the third is At(2). The
    // count is asserted first so that this index exists.
    EXPECT_EQ(model->GetErrors()->At(errorsBefore)->Code(), kPPDXErrOutsideRollDown);
}

TEST_F(KZOPPDValuesTest, ReconcilePopupMenuRebuildsOnlyChoiceControls) {
    auto model = Parse("values-print-size.ppd");
    PopupItemList items(1);
    items[0].mKeyword = "Booklet2";
    EXPECT_TRUE(model->PPDReconcilePopupMenu("*KZRIPBooklet", "Booklet", items, "Booklet2"));
    EXPECT_EQ(valueOf(model->GetControls()->Find("*KZRIPBooklet")), "Booklet2");
    EXPECT_FALSE(model->PPDReconcilePopupMenu("*KZNoSuchOption", "X", items, nullptr));
    // The special option is hidden by default. Showing it makes sure that the refusal is due to
    // its kind and not to a lookup that fails.
    const ScopedDisplayOptions everything(kDisplayEverything);
    EXPECT_FALSE(model->PPDReconcilePopupMenu("*UseSpecialKey", "X", items, nullptr));
}

TEST_F(KZOPPDValuesTest, FileSpecIsThePPDsLocation) {
    auto model = Parse("values-print-size.ppd");
    FileLocation location;
    ASSERT_TRUE(model->GetFileSpec(location));
    EXPECT_EQ(location.Path(), FixturePath("values-print-size.ppd"));

    // A model built without a PPD has no location to give, and the result says so.
    KZOPPD empty;
    EXPECT_FALSE(empty.GetFileSpec(location));
}

} // namespace
