#pragma once

// A property page: it shows one scroll pane and records the page's Prop and App
// words from the PPD (nothing in the system decides by them).

#include "PPDX/PPDObjects/PPDXElement.h"

#include <cstdint>

class PPDXScrollPane;

class PPDXProperty : public PPDXElement {
public:
    PPDXProperty(const char* name, platform::StringRef translation, bool visible,
                 bool showInPrintProperties, bool showInApplication)
        : PPDXElement(name, std::move(translation), visible),
          mShowInPrintProperties(showInPrintProperties ? 1 : 0),
          mShowInApplication(showInApplication ? 1 : 0) {}
    ~PPDXProperty() override;

    // The scroll pane shown on this page (not owned), or null.
    PPDXScrollPane* GetScrollDown() const { return mScrollPane; }
    void SetScrollDown(PPDXScrollPane* pane) { mScrollPane = pane; }

    bool ShowInPrintProperties() const { return mShowInPrintProperties != 0; }
    bool ShowInApplication() const { return mShowInApplication != 0; }

private:
    PPDXScrollPane* mScrollPane = nullptr;
    int32_t mShowInPrintProperties;
    int32_t mShowInApplication;
};
