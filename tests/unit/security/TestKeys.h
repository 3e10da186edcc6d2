/*
 * Replaces, while an object lives, the place that keys or settings are read from. One class fills
 * a map from a seed and installs a callback that looks keys up in it; the other writes a property
 * list, names it in an environment variable and reloads the current settings. Each destructor puts
 * back what its constructor changed, so overlapping objects must end in the reverse order of their
 * creation.
 */
#pragma once

// Key material for the security tests: random values drawn from a seed, installed as the
// key source for the life of the object and removed again afterwards.

#include "security/SecurityKeys.h"

#include "Bytes.h"

#include <map>
#include <string>

class TestKeys {
public:
    explicit TestKeys(uint32_t seed = 7) {
        testbytes::RandomBytes random(seed);
        // The values are drawn one after another from a single generator, so the order of this
        // list decides which bytes a key gets for a given seed.
        for (SecurityKey key : {SecurityKey::JobNoteKeyTable, SecurityKey::JobNoteIV,
                                SecurityKey::AuthMasterKey, SecurityKey::EncryptedStringIV})
            mValues[key] = random(SecurityKeySize(key));
        // The modulo leaves at most five digits, so the three letters and the number fit in 8
        // bytes: seed 7 gives "Tst7xxxx".
        mValues[SecurityKey::EncryptedStringSalt] = text("Tst" + std::to_string(seed % 100000), 8);
        mValues[SecurityKey::PresetPassPhrase] =
            text("5A1B2C3D-0000-4000-8000-00000000000" + std::to_string(seed % 10), 36);
        // The callback holds this and searches the live map, so set and remove act on the next
        // lookup; it is also why the object must not be copied.
        mPrevious = SetSecurityKeySource([this](SecurityKey key) -> std::optional<SecretBytes> {
            auto found = mValues.find(key);
            if (found == mValues.end())
                return std::nullopt;
            return SecretBytes(found->second);
        });
    }
    ~TestKeys() { SetSecurityKeySource(std::move(mPrevious)); }
    TestKeys(const TestKeys&) = delete;
    TestKeys& operator=(const TestKeys&) = delete;

    // Reading a removed key inserts an empty value, after which the source answers with empty
    // bytes instead of nullopt.
    const std::vector<uint8_t>& operator[](SecurityKey key) { return mValues[key]; }
    void set(SecurityKey key, std::vector<uint8_t> value) { mValues[key] = std::move(value); }
    void remove(SecurityKey key) { mValues.erase(key); }

private:
    static std::vector<uint8_t> text(std::string s, size_t size) {
        s.resize(size, 'x');
        return {s.begin(), s.end()};
    }
    std::map<SecurityKey, std::vector<uint8_t>> mValues;
    SecurityKeySource mPrevious;
};

#include "platform/foundation/Settings.h"
#include "security/KZCFBase64.h"

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <fstream>
#include <memory>

// A settings file of the test's own, named by KZOPDE_SETTINGS and made the current settings
// for the life of the object.
class TestSettingsFile {
public:
    // entries: setting name -> (is data, value bytes)
    struct Entry {
        bool data;
        std::vector<uint8_t> value;
    };
    explicit TestSettingsFile(const std::map<std::string, Entry>& entries)
        : mPath(mFolder.File("Settings.plist")) {
        std::ofstream out(mPath);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, entry] : entries) {
            out << "<key>" << key << "</key>\n";
            if (entry.data)
                out << "<data>" << Base64EncodeBytes(entry.value) << "</data>\n";
            else
                out << "<string>" << std::string(entry.value.begin(), entry.value.end())
                    << "</string>\n";
        }
        out << "</dict>\n</plist>\n";
        out.close();
        mNamed =
            std::make_unique<ScopedEnvironment>(platform::Settings::kEnvironmentVariable, mPath);
        platform::Settings::setCurrent(platform::Settings::load());
    }
    ~TestSettingsFile() {
        // The variable must go before the reload, which would otherwise read this test's file
        // again.
        mNamed.reset();
        platform::Settings::setCurrent(platform::Settings::load());
    }
    TestSettingsFile(const TestSettingsFile&) = delete;
    TestSettingsFile& operator=(const TestSettingsFile&) = delete;

private:
    TemporaryFolder mFolder{"kzo-settings"};
    std::string mPath;
    std::unique_ptr<ScopedEnvironment> mNamed;
};
