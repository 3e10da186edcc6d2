#pragma once

// The width and height of a custom paper size with their limits, in the units of
// the PPD's parameter lines. It writes no feature block of its own: the job output
// writes the size from GetWidth and GetHeight.

#include "PPDX/PPDObjects/PPDXControl.h"

class PPDXCustomPageSizeControl : public PPDXControl {
public:
    // Display name "Custom Page Size", visible, no code, no constraint facade.
    explicit PPDXCustomPageSizeControl(const char* keyword, PPDXControlFlags flags = {},
                                       float minWidth = 0, float maxWidth = 0, float minHeight = 0,
                                       float maxHeight = 0);
    ~PPDXCustomPageSizeControl() override;

    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    float GetMinWidth() const { return mMinWidth; }
    float GetMaxWidth() const { return mMaxWidth; }
    float GetMinHeight() const { return mMinHeight; }
    float GetMaxHeight() const { return mMaxHeight; }
    // The setters store the value as given, without a check against the limits.
    void SetWidth(float width) { mWidth = width; }
    void SetHeight(float height) { mHeight = height; }
    void SetMinWidth(float value) { mMinWidth = value; }
    void SetMaxWidth(float value) { mMaxWidth = value; }
    void SetMinHeight(float value) { mMinHeight = value; }
    void SetMaxHeight(float value) { mMaxHeight = value; }

    // Does nothing: a custom size has no default.
    void ResetToDefaultValue() override {}
    // "%f %f" of width and height.
    platform::StringRef CopyCurrentControlValueString() const override;
    // Width from the number at the start of the text, height from the number after
    // its first space (the whole text when there is none). A size that is not a
    // finite number (too large for a float, "inf", "nan") changes neither.
    void SetCurrentControlWithCFString(const platform::String* value) override;

private:
    float mWidth = 0;
    float mHeight = 0;
    float mMinWidth;
    float mMaxWidth;
    float mMinHeight;
    float mMaxHeight;
};
