/*
 * Gives the print size control the page size's current value for the lifetime of the object, then
 * selects the same-as-page-size choice again.
 */
#include "PPDX/ScopedPrintSizeAsPageSize.h"

#include "PPDX/KZOPPD.h"
#include "platform/foundation/String.h"

ScopedPrintSizeAsPageSize::ScopedPrintSizeAsPageSize(KZOPPD& model) {
    // Looked up without the controls' cursor, so a caller's First/Next walk survives
    // the constraint question.
    const PPDXControls* controls = model.GetControls();
    if (!controls)
        return;
    auto* printSize = dynamic_cast<PPDXPopupControl*>(controls->Lookup(kPrintSizeKeyword));
    // A missing control and one of another type both end here, since dynamic_cast yields null for
    // either.
    if (!printSize || !printSize->IsKeywordSelected(kSameAsPageSize))
        return;
    PPDXControl* pageSize = controls->Lookup(kPageSizeKeyword);
    if (!pageSize)
        return;
    platform::StringRef size = pageSize->CopyCurrentControlValueString();
    printSize->SetCurrentControlWithCFString(size.get());
    // The destructor writes through this pointer, so the control must outlive this object.
    mPrintSize = printSize;
}

ScopedPrintSizeAsPageSize::~ScopedPrintSizeAsPageSize() {
    if (!mPrintSize)
        return;
    platform::StringRef same =
        platform::String::fromBytes(kSameAsPageSize, platform::TextEncoding::Iso8859_1);
    mPrintSize->SetCurrentControlWithCFString(same.get());
}
