#include "PPDX/KZOPPD.h"

#include "constraints/UIConstraints.h"

_DISPLAY_OPTIONS_ KZOPPD::sDisplayOptions = kDisplayDefault;

KZOPPD::KZOPPD() {
    Build();
}

KZOPPD::~KZOPPD() = default;

void KZOPPD::Build() {
    mConstraints = std::make_unique<UIConstraints>();
    mProperties = std::make_unique<PPDXProperties>();
    mGroups = std::make_unique<PPDXGroups>();
    mControls = std::make_unique<PPDXControls>();
    mShortcuts = std::make_unique<PPDXShortcuts>();
}

PPDXProperty* KZOPPD::AddProperty(std::unique_ptr<PPDXProperty> page) {
    PPDXProperty* raw = Adopt(std::move(page));
    if (mProperties)
        mProperties->Add(raw);
    return raw;
}

void KZOPPD::SetShortcuts(std::unique_ptr<PPDXShortcuts> shortcuts) {
    mShortcuts = std::move(shortcuts);
}
