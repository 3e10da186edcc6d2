/*
 * Checks Bundle against a fixture folder: opening it by path, finding it by identifier through
 * search folders, and looking up localized strings. The search folders are shared state, so the
 * test that uses them clears them before and after. Bundle::open answers the same object for the
 * same folder, which is why a test that needs tables read under another language builds its own
 * Bundle.
 */
#include "platform/foundation/Bundle.h"

#include "ScopedEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const std::string kFixture = KZO_FIXTURES_DIR "/bundle-with-strings";

// A language with no folder of its own, so the default tables answer.
class BundleStrings : public ::testing::Test {
protected:
    // In the usual locale order LANGUAGE, LC_ALL and LC_MESSAGES outrank LANG, so they must be out
    // of the way before LANG can decide the language.
    const ScopedEnvironment mLanguage{"LANGUAGE", nullptr};
    const ScopedEnvironment mAll{"LC_ALL", nullptr};
    const ScopedEnvironment mMessages{"LC_MESSAGES", nullptr};
    const ScopedEnvironment mLang{"LANG", "C"};
};

} // namespace

TEST(Bundle, OpensADirectoryBundleAndAnswersItsFolders) {
    std::string error;
    auto bundle = Bundle::open(kFixture, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->identifier(), "com.example.strings-bundle");
    EXPECT_EQ(bundle->url()->path(), kFixture);
    EXPECT_EQ(bundle->contentsUrl()->path(), kFixture + "/Contents");
    EXPECT_EQ(bundle->resourcesUrl()->path(), kFixture + "/Contents/Resources");
    EXPECT_EQ(bundle->executableUrl()->path(), kFixture + "/Contents/MacOS/Sample.so");
    EXPECT_EQ(bundle->infoValue("CFBundleExecutable")->type(), ValueType::String);
    EXPECT_EQ(Bundle::open(kFixture + "/"), bundle); // one object per folder
}

TEST(Bundle, FolderWithoutInfoPlistIsNoBundle) {
    std::string error;
    EXPECT_FALSE(Bundle::open(KZO_FIXTURES_DIR "/no-such-bundle", &error));
    // Only the name of the file has to appear; the rest of the message is free to change.
    EXPECT_NE(error.find("Info.plist"), std::string::npos);
}

TEST(Bundle, FoundByIdentifierAmongRegisteredFolders) {
    // Starts from an empty list, so that a folder registered earlier in the process cannot answer.
    Bundle::clearSearchFolders();
    EXPECT_FALSE(Bundle::withIdentifier("com.example.strings-bundle"));
    Bundle::addSearchFolder(KZO_FIXTURES_DIR); // a folder holding bundles
    auto bundle = Bundle::withIdentifier("com.example.strings-bundle");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->url()->path(), kFixture);
    // Identifiers are compared with regard to case.
    EXPECT_FALSE(Bundle::withIdentifier("com.example.STRINGS-bundle"));
    Bundle::clearSearchFolders();
    Bundle::addSearchFolder(kFixture); // the bundle itself
    EXPECT_EQ(Bundle::withIdentifier("com.example.strings-bundle"), bundle);
    Bundle::clearSearchFolders();
}

TEST_F(BundleStrings, LooksUpKeysWithAndWithoutAFallback) {
    auto bundle = Bundle::open(kFixture);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->localizedString("PDE Panel Title")->utf8(), "Printer Features");
    // A missing key gives null here, while localizedStringOrKey falls back to the key itself.
    EXPECT_FALSE(bundle->localizedString("No Such Key"));
    EXPECT_EQ(bundle->localizedStringOrKey("No Such Key")->utf8(), "No Such Key");

    EXPECT_EQ(bundle->localizedString("OK", "Dialogs")->utf8(), "Confirmer");
    // The key is "Café" in UTF-8, with the last letter as two bytes, and checks that keys outside
    // ASCII are matched.
    EXPECT_EQ(bundle->localizedString(*String::fromUtf8("Caf\xC3\xA9"), "Dialogs")->length(), 2u);
    EXPECT_FALSE(bundle->localizedString("OK")); // only in Dialogs
    EXPECT_FALSE(bundle->localizedString("OK", "BidiStrings"));
    EXPECT_EQ(bundle->localizedStringOrKey("OK", "BidiStrings")->utf8(), "OK");
    // The table name is not followed as a path, although a Dialogs table exists.
    EXPECT_FALSE(bundle->localizedString("OK", "../Dialogs"));
}

TEST_F(BundleStrings, UserLanguageFolderComesFirst) {
    // Made after the fixture's members and destroyed before them, so it overrides their LANG value
    // for this test only.
    const ScopedEnvironment french("LANG", "fr_FR.UTF-8");
    // A fresh bundle object: tables are read once per bundle.
    Bundle bundle(Url::fromPath(kFixture, true), Bundle::open(kFixture)->infoDictionary());
    EXPECT_EQ(bundle.localizedString("Greeting")->utf8(), "Bonjour");
    EXPECT_FALSE(bundle.localizedString("PDE Panel Title")); // the language's table wins whole
}
