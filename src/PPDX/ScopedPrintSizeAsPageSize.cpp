#include "PPDX/ScopedPrintSizeAsPageSize.h"

#include "PPDX/KZOPPD.h"
#include "platform/foundation/String.h"

ScopedPrintSizeAsPageSize::ScopedPrintSizeAsPageSize(KZOPPD& model) {
    PPDXControls* controls = model.GetControls();
    if (!controls)
        return;
    auto* printSize =
        dynamic_cast<PPDXPopupControl*>(controls->Find(kPrintSizeKeyword, nullptr, true));
    if (!printSize || !printSize->IsKeywordSelected(kSameAsPageSize))
        return;
    PPDXControl* pageSize = controls->Find(kPageSizeKeyword, nullptr, true);
    if (!pageSize)
        return;
    platform::StringRef size = pageSize->CopyCurrentControlValueString();
    printSize->SetCurrentControlWithCFString(size.get());
    mPrintSize = printSize;
}

ScopedPrintSizeAsPageSize::~ScopedPrintSizeAsPageSize() {
    if (!mPrintSize)
        return;
    platform::StringRef same =
        platform::String::fromBytes(kSameAsPageSize, platform::TextEncoding::Iso8859_1);
    mPrintSize->SetCurrentControlWithCFString(same.get());
}
