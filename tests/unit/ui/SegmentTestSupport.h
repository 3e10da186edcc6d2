#pragma once

// Shared by the hand-off's tests: the process runs in a UTF-8 locale while a
// test runs (the segment's text is in the locale's form), the hand-off's
// diagnostic lines are captured, and no segment this process made may be left
// when a test ends.

#include "ui/JPDiagnostics.h"

#include "tests/support/SystemVSegments.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <unistd.h>

// Sets the C library's locale for a while (LC_ALL), then puts the old one back.
class LocaleScope {
public:
    explicit LocaleScope(const char* locale) : mSaved(std::setlocale(LC_ALL, nullptr)) {
        std::setlocale(LC_ALL, locale);
    }
    ~LocaleScope() { std::setlocale(LC_ALL, mSaved.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::string mSaved;
};

class SegmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetJPDiagnosticSink([this](std::string_view line) { mDiagnostics += line; });
    }
    void TearDown() override {
        SetJPDiagnosticSink({});
        EXPECT_TRUE(SegmentsMadeBy({::getpid()}).empty()) << "a segment was left behind";
    }

    LocaleScope mLocale{"C.UTF-8"};
    std::string mDiagnostics;
};
