// The host side of plug-in loading against the bundle the build assembles and
// against folders that are no plug-in.

#include "PlugInTestSupport.h"

#include <filesystem>

namespace plugin_test {
namespace {

// Finds and loads plug-in folders through platform::PlugIn without the PlugInTest fixture, so no
// TearDown cleans up after a test. The loaded count is compared with fixed numbers rather than
// with a value taken beforehand, which holds only if whatever ran earlier in the same process has
// unloaded its plug-ins.
TEST(PlugInLoaderTest, FindsTheBuiltBundleAmongThePlugInsOfItsFolder) {
    const auto found = platform::PlugIn::findBundles(KZO_BINARY_DIR);
    EXPECT_NE(std::find(found.begin(), found.end(), PluginBundlePath()), found.end());
    EXPECT_TRUE(platform::PlugIn::findBundles("/nonexistent-kzo-folder").empty());
}

// The Info.plist names the module without ".so"; the loader finds KZOPDE.so.
TEST(PlugInLoaderTest, LoadsTheModuleTheInfoPlistNamesAndListsItsFactoryForTheType) {
    platform::PlugInRef plugIn;
    std::string error;
    ASSERT_EQ(platform::PlugIn::load(PluginBundlePath(), plugIn, &error), 0) << error;
    EXPECT_EQ(plugIn->modulePath(), PluginBundlePath() + "/Contents/MacOS/KZOPDE.so");
    EXPECT_EQ(platform::loadedPlugInCount(), 1u);
    const auto factories = plugIn->factoriesForType(uuid(platform::kPrinterDialogExtensionTypeID));
    ASSERT_EQ(factories.size(), 1u);
    EXPECT_EQ(factories[0].string(), "E356CDC6-1CDA-44C4-9F2F-E032A234291A");
    EXPECT_TRUE(plugIn->factoriesForType(uuid("11111111-2222-3333-4444-555555555555")).empty());
    // Here the type is listed and the factory identifier is not, and the reason arrives as text in
    // error.
    EXPECT_EQ(plugIn->createInstance(uuid("11111111-2222-3333-4444-555555555555"),
                                     uuid(platform::kPrinterDialogExtensionTypeID), nullptr,
                                     &error),
              nullptr);
    EXPECT_NE(error.find("no factory"), std::string::npos) << error;
    // Succeeds because the failed createInstance left no instance behind; a live one would be
    // answered with kPlugInInstancesLive.
    EXPECT_EQ(plugIn->unload(), 0);
    EXPECT_FALSE(plugIn->isLoaded());
    EXPECT_EQ(platform::loadedPlugInCount(), 0u);
}

TEST(PlugInLoaderTest, RefusesFoldersThatAreNoPlugIn) {
    TemporaryFolder folder("kzo-not-a-plugin");
    std::filesystem::create_directories(folder.File("Strings/Contents/MacOS"));
    // Names a module but has no CFPlugInFactories. The module file is absent too, so the message
    // expected below shows that the property list is judged before the module is loaded.
    folder.Write("Strings/Contents/Info.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>CFBundleExecutable</key><string>Missing</string></dict></plist>\n");
    std::filesystem::create_directories(folder.File("Broken/Contents/MacOS"));
    folder.Write("Broken/Contents/MacOS/Broken.so", "not a module");
    // Both plug-in dictionaries are present, though empty, so this folder gets past the property
    // list and fails only when the text file Broken.so is loaded as a module.
    folder.Write("Broken/Contents/Info.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>CFBundleExecutable</key><string>Broken</string>"
                 "<key>CFPlugInFactories</key><dict/><key>CFPlugInTypes</key><dict/>"
                 "</dict></plist>\n");
    const struct {
        std::string path;
        int32_t status;
        // Needed besides the status because the first two rows share kPlugInNotABundle; only the
        // text tells a missing folder from an incomplete property list.
        const char* says;
    } cases[] = {
        {folder.File("nothing"), platform::kPlugInNotABundle, "is not a bundle"},
        {folder.File("Strings"), platform::kPlugInNotABundle, "CFPlugInFactories"},
        {folder.File("Broken"), platform::kPlugInLoadFailed, "cannot load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        platform::PlugInRef plugIn;
        std::string error;
        EXPECT_EQ(platform::PlugIn::load(c.path, plugIn, &error), c.status);
        EXPECT_FALSE(plugIn);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_EQ(platform::loadedPlugInCount(), 0u);
}

} // namespace
} // namespace plugin_test
