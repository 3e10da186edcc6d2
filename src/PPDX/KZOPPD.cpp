/*
 * Builds the model in a fixed order: facade and empty collections first, then Parse, which fills
 * them, then the checks for collections left empty.
 */
#include "PPDX/KZOPPD.h"

#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "constraints/UIConstraints.h"

_DISPLAY_OPTIONS_ KZOPPD::sDisplayOptions = kDisplayDefault;

KZOPPD::KZOPPD() : PPDX(std::string()) {
    Build();
}

KZOPPD::KZOPPD(const std::string& location, _PARSE_OPTIONS_ options,
               const platform::Array* acceptedNames)
    : PPDX(location, acceptedNames), mParseOptions(options) {
    if (IsValidPrinterName())
        Build();
}

// Defined here because the header only forward-declares UIConstraints, and unique_ptr needs the
// complete type to destroy it.
KZOPPD::~KZOPPD() = default;

void KZOPPD::Build() {
    mConstraints = std::make_unique<UIConstraints>();
    mProperties = std::make_unique<PPDXProperties>();
    mGroups = std::make_unique<PPDXGroups>();
    mControls = std::make_unique<PPDXControls>();
    mShortcuts = std::make_unique<PPDXShortcuts>();
    if (!GetFile())
        return;
    // During construction this virtual call reaches KZOPPD's own Parse, even for a derived class.
    Parse();
    if (mProperties->Empty())
        AppendError(kPPDXErrNoPropertyPage, nullptr, false);
    if (mGroups->Empty())
        AppendError(kPPDXErrNoGroup, nullptr, false);
    if (mControls->Empty())
        AppendError(kPPDXErrNoControl, nullptr, false);
}

PPDXProperty* KZOPPD::AddProperty(std::unique_ptr<PPDXProperty> page) {
    PPDXProperty* raw = Adopt(std::move(page));
    if (mProperties)
        mProperties->Add(raw);
    return raw;
}

// The previous list is destroyed here, so pointers from an earlier GetShortcuts become invalid.
void KZOPPD::SetShortcuts(std::unique_ptr<PPDXShortcuts> shortcuts) {
    mShortcuts = std::move(shortcuts);
}
