/*
 * Asks KZOConflictExplainer about the choice and lets the UI_ConflictText of the current bundle
 * word the answer. The texts live in a function static without a lock, so calls must stay on one
 * thread.
 */
#include "ui/ConflictTooltip.h"

#include "PPDX/KZOConflictExplainer.h"
#include "pde/PDEBundle.h"
#include "ui/UI_ConflictText.h"

#include <memory>

namespace {

// The texts of the bundle they were read from.
struct CachedTexts {
    platform::BundleRef bundle;
    std::unique_ptr<UI_ConflictText> texts;
};

const UI_ConflictText* Texts() {
    static CachedTexts cache;
    const platform::BundleRef& bundle = PDEBundle::GetBundle();
    if (!bundle)
        return nullptr;
    // Pointers got from an earlier call die when the bundle changes, because the old texts are
    // replaced here.
    if (cache.bundle != bundle || !cache.texts) {
        cache.texts = std::make_unique<UI_ConflictText>(*bundle);
        cache.bundle = bundle;
    }
    return cache.texts.get();
}

} // namespace

platform::StringRef CopyConflictTooltip(KZOPPD& model, const char* keyword, const char* option) {
    const UI_ConflictText* texts = Texts();
    if (texts == nullptr || keyword == nullptr || option == nullptr)
        return nullptr;
    return texts->CopyText(KZOConflictExplainer(model).Explain(keyword, option));
}
