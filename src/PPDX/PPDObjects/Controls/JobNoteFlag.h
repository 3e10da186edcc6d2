#pragma once

// The flag word of a job note: one bit per flag name of the note's PPD line.

#include <array>
#include <cstdint>
#include <string_view>

struct JobNoteFlag {
    enum Bit : int {
        kAlpha = 0,
        kNumeric,
        kDecimal,
        kRequired,
        kRemembered,
        kPassword,
        kAlwaysDisplay,
        kResume,
        kMember,
        kOnOfSwitch,
        kLengthReq,
        kSecPrint,
        kCommand,
        kSpace,
        kNegative,
        kEncrypt,
        kMultiSpace,
        kMultiComma,
        kLCD,
        kHyphen,
        kTwoCharField,
        kNoComma,
        kMinLength,
        kBitCount
    };

    // The flag names as the PPD spells them, by bit.
    static constexpr std::array<std::string_view, kBitCount> kNames = {
        "Alpha",         "Numeric", "Decimal",      "Required",   "Remembered", "Password",
        "AlwaysDisplay", "Resume",  "Member",       "OnOfSwitch", "LengthReq",  "SecPrint",
        "Command",       "Space",   "Negative",     "Encrypt",    "MultiSpace", "MultiComma",
        "LCD",           "Hyphen",  "TwoCharField", "NoComma",    "MinLength"};

    // The bit whose name equals `name` exactly among the first `count` names, or -1.
    static int BitOfName(std::string_view name, int count = kBitCount);

    bool IsSet(int bit) const { return bit >= 0 && bit < 32 && (mFlags >> bit) & 1u; }
    void Set(int bit) {
        if (bit >= 0 && bit < 32)
            mFlags |= 1u << bit;
    }

    uint32_t mFlags = 0;
};
