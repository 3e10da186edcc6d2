/*
 * Checks how a Settings object answers its typed accessors from a dictionary, from a property list
 * file or from nothing at all. Several tests run over one table that pairs a key with a function
 * returning that accessor's error text, so a good value shows up as an empty string. The type and
 * size cases build small dictionaries in memory, while the loading cases read property lists from
 * the source and fixture folders. load() looks at an environment variable before the candidate
 * paths it is given, which is why the loading tests share a fixture that controls that variable.
 */
#include "platform/foundation/Settings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"

#include "ScopedEnvironment.h"

#include <optional>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The error of each accessor, by key.
const std::vector<std::pair<std::string_view, std::function<std::string(const Settings&)>>>
    kAccessors = {
        {Settings::kJobNoteKeyTable, [](const Settings& s) { return s.jobNoteKeyTable().error(); }},
        {Settings::kJobNoteIV, [](const Settings& s) { return s.jobNoteIV().error(); }},
        {Settings::kAuthMasterKey, [](const Settings& s) { return s.authMasterKey().error(); }},
        {Settings::kPresetPassPhrase,
         [](const Settings& s) { return s.presetPassPhrase().error(); }},
        {Settings::kEncryptedStringSalt,
         [](const Settings& s) { return s.encryptedStringSalt().error(); }},
        {Settings::kEncryptedStringIV,
         [](const Settings& s) { return s.encryptedStringIV().error(); }},
        {Settings::kJobPropertiesExecutable,
         [](const Settings& s) { return s.jobPropertiesExecutable().error(); }},
        {Settings::kWorkflowLibrary, [](const Settings& s) { return s.workflowLibrary().error(); }},
        {Settings::kJobPropertiesArgsFile,
         [](const Settings& s) { return s.jobPropertiesArgsFile().error(); }},
};

// Builds Settings around a dictionary holding this one entry, so a test can vary a single value
// while the other keys stay absent.
Settings with(std::string_view key, ValueRef value) {
    auto dictionary = MutableDictionary::create();
    dictionary->set(key, std::move(value));
    return Settings(dictionary, "test");
}

// Each test starts without a settings file named in the environment.
class SettingsEnvironment : public ::testing::Test {
protected:
    // Lives as long as the fixture object. A ScopedEnvironment made inside a test body overrides
    // it and is destroyed first, so the two unwind in the right order.
    const ScopedEnvironment mUnnamed{Settings::kEnvironmentVariable, nullptr};
};

} // namespace

// Paths fall back to a built-in default and report no error on empty settings, while the other
// values must be configured and say so by key.
TEST(Settings, KeyMaterialHasNoBuiltInValue) {
    Settings empty;
    for (const auto& [key, error] : kAccessors) {
        // Three of the nine keys are paths; the other six must fail. A new path setting with a
        // default has to be added to this condition.
        bool isPath = key == Settings::kJobPropertiesExecutable ||
                      key == Settings::kWorkflowLibrary || key == Settings::kJobPropertiesArgsFile;
        if (isPath) {
            EXPECT_EQ(error(empty), "") << key;
        } else {
            // Only the part naming the key is matched, so the message may carry more detail around
            // it.
            EXPECT_NE(error(empty).find(std::string(key) + " is not configured"), std::string::npos)
                << error(empty);
        }
    }
    EXPECT_EQ(empty.jobPropertiesExecutable().value(),
              "/Library/Application Support/KZO/lib/KZO VK3toJP.app/Contents/MacOS/KZO VK3toJP");
    EXPECT_EQ(empty.workflowLibrary().value(),
              "/Library/Application Support/KZO/lib/libmv2client.dylib");
    EXPECT_EQ(empty.jobPropertiesArgsFile().value(), "/tmp/VK3Args.txt");
}

TEST(Settings, WrongTypeIsAnErrorNamingTheKey) {
    for (const auto& [key, error] : kAccessors) {
        // No accessor takes a number, so 7 is the wrong type for each key, the paths included: a
        // default replaces an absent value, not a bad one.
        Settings settings = with(key, Number::createInt32(7));
        EXPECT_NE(error(settings).find("setting " + std::string(key)), std::string::npos)
            << key << ": " << error(settings);
        EXPECT_NE(error(settings).find("a number"), std::string::npos) << error(settings);
    }
}

TEST(Settings, WrongSizeIsAnErrorNamingTheKey) {
    struct Case {
        std::string_view key;
        ValueRef value;
    };
    // The sizes sit next to the accepted ones: 55 and 57 around a table of 56 bytes, 15 under an
    // IV of 16. The first pass phrase is one short of the 36 characters of a UUID, the second has
    // the full length but ends in Z, which is no hexadecimal digit. The second salt is 8 bytes
    // long in UTF-8, but two of them encode one accented letter; its literal is split so that the
    // digits after \xA9 are not read as part of the escape.
    const Case cases[] = {
        {Settings::kJobNoteKeyTable, Data::create(std::string(55, 'k'))},
        {Settings::kJobNoteKeyTable, Data::create(std::string(57, 'k'))},
        {Settings::kJobNoteIV, Data::create(std::string(15, 'i'))},
        {Settings::kAuthMasterKey, Data::create(std::string(16, 'm'))},
        {Settings::kEncryptedStringIV, Data::create(std::string())},
        {Settings::kPresetPassPhrase, String::fromUtf8("56BDAD99-8B07-48C9-861A-38201EAB84A")},
        {Settings::kPresetPassPhrase, String::fromUtf8("56BDAD99-8B07-48C9-861A-38201EAB84AZ")},
        {Settings::kEncryptedStringSalt, String::fromUtf8("seven77")},
        {Settings::kEncryptedStringSalt, String::fromUtf8("salt\xC3\xA9"
                                                          "12")}, // not ASCII
        {Settings::kWorkflowLibrary, String::create()},
    };
    for (const auto& c : cases) {
        Settings settings = with(c.key, c.value);
        // The lookup relies on each case key having an entry in kAccessors; add one there before
        // adding a case for a new key.
        auto accessor = std::find_if(kAccessors.begin(), kAccessors.end(),
                                     [&](const auto& entry) { return entry.first == c.key; });
        std::string error = accessor->second(settings);
        EXPECT_NE(error.find("setting " + std::string(c.key)), std::string::npos)
            << c.key << ": " << error;
    }
}

TEST(Settings, ValidValuesAreAnswered) {
    auto dictionary = MutableDictionary::create();
    std::string table(56, '\0');
    // 0xFF has its high bit set. Read back as a signed char it would compare as -1 and not 255, so
    // this shows that the table holds unsigned bytes.
    table[0] = '\xFF';
    dictionary->set(Settings::kJobNoteKeyTable, Data::create(table));
    dictionary->set(Settings::kPresetPassPhrase,
                    String::fromUtf8("56BDAD99-8B07-48C9-861A-38201EAB84A8"));
    dictionary->set(Settings::kEncryptedStringSalt, String::fromUtf8("ab#45678"));
    dictionary->set(Settings::kWorkflowLibrary, String::fromUtf8("/opt/kzo/libworkflow.so"));
    Settings settings(dictionary, "test");
    ASSERT_TRUE(settings.jobNoteKeyTable()) << settings.jobNoteKeyTable().error();
    EXPECT_EQ(settings.jobNoteKeyTable().value()[0], 0xFF);
    EXPECT_EQ(settings.presetPassPhrase().value(), "56BDAD99-8B07-48C9-861A-38201EAB84A8");
    EXPECT_EQ(settings.encryptedStringSalt().value(), "ab#45678");
    EXPECT_EQ(settings.workflowLibrary().value(), "/opt/kzo/libworkflow.so");
}

TEST_F(SettingsEnvironment, EnvironmentFileComesBeforeTheCandidates) {
    // Both macros must expand to string literals, since adjacent literals are joined at compile
    // time.
    const std::string sample = KZO_SOURCE_DIR "/bundle/Resources/Settings.plist";
    const std::string fixture = KZO_FIXTURES_DIR "/settings-paths-only.plist";
    EXPECT_EQ(Settings::load({sample}).source(), sample);
    EXPECT_TRUE(Settings::load({sample}).jobNoteKeyTable());

    // From here on the environment names the fixture, which wins although the candidate exists and
    // has just loaded.
    const ScopedEnvironment named(Settings::kEnvironmentVariable, fixture);
    Settings settings = Settings::load({sample});
    EXPECT_EQ(settings.source(), fixture);
    EXPECT_EQ(settings.jobPropertiesExecutable().value(), "/opt/kzo/jobprops");
    EXPECT_FALSE(settings.jobNoteKeyTable()); // not taken from the sample file
}

TEST_F(SettingsEnvironment, UnreadableNamedFileIsAnErrorNotAFallback) {
    // Optional so that the variable can change in mid-test: emplace destroys the old guard before
    // it builds the new one.
    std::optional<ScopedEnvironment> named;
    named.emplace(Settings::kEnvironmentVariable, KZO_FIXTURES_DIR "/no-such-settings.plist");
    Settings settings = Settings::load({KZO_SOURCE_DIR "/bundle/Resources/Settings.plist"});
    EXPECT_NE(settings.loadError().find("KZOPDE_SETTINGS"), std::string::npos);
    EXPECT_FALSE(settings.jobNoteIV());
    // A failed load replaces the accessor's own message, so the cause is reported whichever
    // setting is asked for first.
    EXPECT_EQ(settings.jobNoteIV().error(), settings.loadError());
    // Even a path with a default fails after a failed load, as the default could hide what the
    // named file was meant to say.
    EXPECT_FALSE(settings.workflowLibrary());

    named.emplace(Settings::kEnvironmentVariable, KZO_FIXTURES_DIR "/plist-truncated.plist");
    EXPECT_NE(Settings::load().loadError().find("not a well-formed property list"),
              std::string::npos);
}

// A missing candidate is no load error, unlike a missing file named by the environment. Both
// source() and loadError() stay empty, and the accessor itself explains that no file was found.
TEST_F(SettingsEnvironment, NothingFoundLeavesKeyMaterialUnconfigured) {
    Settings settings = Settings::load({KZO_FIXTURES_DIR "/no-such-settings.plist"});
    EXPECT_EQ(settings.source(), "");
    EXPECT_EQ(settings.loadError(), "");
    EXPECT_NE(settings.authMasterKey().error().find("no settings file was found"),
              std::string::npos);
}

// The sample file has to satisfy each accessor, so a new entry in kAccessors needs a value there
// too unless it has a default.
TEST_F(SettingsEnvironment, SampleBundleSettingsAreCompleteAndValid) {
    Settings settings = Settings::loadFile(KZO_SOURCE_DIR "/bundle/Resources/Settings.plist");
    for (const auto& [key, error] : kAccessors) {
        EXPECT_EQ(error(settings), "") << key;
    }
}

TEST_F(SettingsEnvironment, CurrentSettingsCanBeReplaced) {
    Settings::setCurrent(with(Settings::kJobNoteIV, Data::create(std::string(16, 'v'))));
    EXPECT_TRUE(Settings::current()->jobNoteIV());
    // Besides testing a second replacement, this keeps the IV set above from reaching later tests
    // in the same process.
    Settings::setCurrent(Settings());
    EXPECT_FALSE(Settings::current()->jobNoteIV());
}
