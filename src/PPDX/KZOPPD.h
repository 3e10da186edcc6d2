#pragma once

// The option model of one printer: it owns every element (controls, groups,
// roll-downs, scroll panes, property pages) and the constraint facade, and lists
// the elements in its collections, which never own them. The display options
// that every collection walk filters by are one process-wide value held here.
//
// The parse of a PPD fills the model through Adopt and the Add operations; a model
// made without a PPD has its empty collections and facade.

#include "PPDX/PPDObjects/PPDXControl.h"
#include "PPDX/PPDObjects/PPDXControls.h"
#include "PPDX/PPDObjects/PPDXGroup.h"
#include "PPDX/PPDObjects/PPDXGroups.h"
#include "PPDX/PPDObjects/PPDXProperties.h"
#include "PPDX/PPDObjects/PPDXProperty.h"
#include "PPDX/PPDObjects/PPDXShortcuts.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class UIConstraints;

class KZOPPD {
public:
    // A model with its facade and empty collections (Build).
    KZOPPD();
    virtual ~KZOPPD();

    KZOPPD(const KZOPPD&) = delete;
    KZOPPD& operator=(const KZOPPD&) = delete;

    // The process-wide display options (starting value 0).
    static _DISPLAY_OPTIONS_ Options() { return sDisplayOptions; }
    static void Options(_DISPLAY_OPTIONS_ options) { sDisplayOptions = options; }

    // Makes the constraint facade and the empty page, group, control and shortcut
    // collections, replacing any there were.
    void Build();

    // The owned parts; null on a model whose collections were never built.
    PPDXControls* GetControls() { return mControls.get(); }
    PPDXGroups* GetGroups() { return mGroups.get(); }
    PPDXProperties* GetProperties() { return mProperties.get(); }
    PPDXShortcuts* GetShortcuts() { return mShortcuts.get(); }
    UIConstraints* GetUIConstraints() { return mConstraints.get(); }

    // Takes element into the model's ownership and answers it; the model destroys
    // it, once, when the model is destroyed, however many collections list it.
    template <class T> T* Adopt(std::unique_ptr<T> element) {
        static_assert(std::is_base_of_v<PPDXElement, T>);
        T* raw = element.get();
        if (raw != nullptr)
            mElements.push_back(std::move(element));
        return raw;
    }

    // Adopt, then list in the model's controls, groups or pages.
    template <class T> T* AddControl(std::unique_ptr<T> control) {
        T* raw = Adopt(std::move(control));
        if (mControls)
            mControls->Add(raw);
        return raw;
    }
    template <class T> T* AddGroup(std::unique_ptr<T> group) {
        T* raw = Adopt(std::move(group));
        if (mGroups)
            mGroups->Add(raw);
        return raw;
    }
    PPDXProperty* AddProperty(std::unique_ptr<PPDXProperty> page);

    // Replaces the shortcut list.
    void SetShortcuts(std::unique_ptr<PPDXShortcuts> shortcuts);

    // How many elements the model owns.
    std::size_t ElementCount() const { return mElements.size(); }

private:
    static _DISPLAY_OPTIONS_ sDisplayOptions;

    // Declared first so that the collections, which point into it, go first.
    std::vector<std::unique_ptr<PPDXElement>> mElements;
    std::unique_ptr<UIConstraints> mConstraints;
    std::unique_ptr<PPDXProperties> mProperties;
    std::unique_ptr<PPDXGroups> mGroups;
    std::unique_ptr<PPDXControls> mControls;
    std::unique_ptr<PPDXShortcuts> mShortcuts;
};
