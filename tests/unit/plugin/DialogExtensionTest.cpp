// The factory and the dialog-extension object of the real module, loaded with
// dlopen from the bundle the build assembles: the interface query, reference
// counts, the shared interface file, the version and prologue.

#include "PlugInTestSupport.h"

#include "pde/PDEDialogExtension.h"

#include <cstdlib>

namespace plugin_test {
namespace {

// Drives the module the way a host does, through platform::PlugIn and the function table an
// extension object points to. A test makes a factory, queries it for an extension object and calls
// the table with that object; openExtension does all this and adds one retain. TearDown gives back
// what sits in the fixture's mFactory, mExtension and mContext and then expects the instance and
// open-file counts at their starting values, so an object held in a local variable has to be
// released by the test itself.
class DialogExtensionTest : public PlugInTest {};

TEST_F(DialogExtensionTest, UnknownInterfaceAnswersNoInterfaceAndNull) {
    mFactory = makeFactory();
    ASSERT_NE(mFactory, nullptr);
    // Starts as a non-null value that is never dereferenced, so the null check below proves that
    // the failed query wrote to out.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(platform::PlugIn::queryInterface(mFactory,
                                               uuid("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), &out),
              platform::kPlugInNoInterface);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DialogExtensionTest, BaseInterfaceAnswersTheFactoryWithOneMoreReference) {
    mFactory = makeFactory();
    ASSERT_NE(mFactory, nullptr);
    void* out = nullptr;
    ASSERT_EQ(
        platform::PlugIn::queryInterface(mFactory, uuid(platform::kPlugInBaseInterfaceID), &out),
        0);
    EXPECT_EQ(out, mFactory);
    // The factory is made with count 1 and the query makes it 2, so this call answers 3. The two
    // releases undo this call and the query, leaving the one reference that TearDown gives back.
    EXPECT_EQ(platform::PlugIn::addRef(mFactory), 3u);
    EXPECT_EQ(platform::PlugIn::release(mFactory), 2u);
    EXPECT_EQ(platform::PlugIn::release(mFactory), 1u);
}

TEST_F(DialogExtensionTest, FactoryLivesAsOneRegisteredInstanceUntilItsLastRelease) {
    mFactory = makeFactory();
    ASSERT_NE(mFactory, nullptr);
    EXPECT_EQ(platform::liveInstanceCount(), mInstancesBefore + 1);
    EXPECT_EQ(mPlugIn->unload(), platform::kPlugInInstancesLive) << "an instance keeps it loaded";
    EXPECT_TRUE(mPlugIn->isLoaded());
    EXPECT_EQ(platform::PlugIn::release(mFactory), 0u);
    // The object is gone at count 0; a pointer left here would make TearDown release it a second
    // time.
    mFactory = nullptr;
    EXPECT_EQ(platform::liveInstanceCount(), mInstancesBefore);
}

TEST_F(DialogExtensionTest, FactoryForATypeTheBundleDoesNotListIsNull) {
    const platform::Uuid type = uuid(platform::kPrinterDialogExtensionTypeID);
    const platform::Uuid factory = mPlugIn->factoriesForType(type).at(0);
    // Pairs a listed factory with an unlisted type, so the null answer comes from the type and not
    // from an unknown factory.
    EXPECT_EQ(mPlugIn->createInstance(factory, uuid("11111111-2222-3333-4444-555555555555")),
              nullptr);
    EXPECT_EQ(platform::liveInstanceCount(), mInstancesBefore);
}

// Each object in a row opens the shared reference at its first retain and
// disposes it when its count reaches 0: two objects, two openings.
TEST_F(DialogExtensionTest, TwoObjectsInARowOpenAndDisposeTheNibOnceEach) {
    mFactory = makeFactory();
    ASSERT_NE(mFactory, nullptr);
    const platform::Uuid extensionID = uuid(platform::kDialogExtensionInterfaceID);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("object " + std::to_string(round + 1));
        void* extension = nullptr;
        ASSERT_EQ(platform::PlugIn::queryInterface(mFactory, extensionID, &extension), 0);
        const auto* table = tableOf(extension);
        // Taken anew for each object because openedCount keeps growing with every opening, while
        // openCount falls back when a file is disposed.
        const std::size_t opened = platform::InterfaceFile::openedCount();
        EXPECT_EQ(table->retain(extension), 0);
        EXPECT_EQ(table->retain(extension), 0) << "already open";
        EXPECT_EQ(platform::InterfaceFile::openedCount(), opened + 1);
        EXPECT_EQ(platform::InterfaceFile::openCount(), mFilesBefore + 1);
        // The query gives the object count 1 and the two retains make it 3, so the third release
        // takes it to 0.
        for (int release = 0; release < 3; ++release) {
            // release nulls the pointer it is handed, so each pass needs a fresh copy of
            // extension.
            void* held = extension;
            EXPECT_EQ(table->release(&held), 0);
            EXPECT_EQ(held, nullptr) << "the caller's pointer is cleared";
        }
        EXPECT_EQ(platform::InterfaceFile::openCount(), mFilesBefore) << "disposed at count 0";
    }
}

// One object reaching 0 leaves the reference open for another that holds it.
TEST_F(DialogExtensionTest, ObjectsAliveTogetherShareOneNibUntilTheLastHolderGoes) {
    mFactory = makeFactory();
    ASSERT_NE(mFactory, nullptr);
    const platform::Uuid extensionID = uuid(platform::kDialogExtensionInterfaceID);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(platform::PlugIn::queryInterface(mFactory, extensionID, &first), 0);
    ASSERT_EQ(platform::PlugIn::queryInterface(mFactory, extensionID, &second), 0);
    const auto* table = tableOf(first);
    const std::size_t opened = platform::InterfaceFile::openedCount();
    ASSERT_EQ(table->retain(first), 0);
    ASSERT_EQ(table->retain(second), 0);
    EXPECT_EQ(platform::InterfaceFile::openedCount(), opened + 1) << "shared, not opened again";

    // Each was made with count 1 and retained once: two releases take it to 0.
    auto releaseToZero = [](void* object) {
        for (int i = 0; i < 2; ++i) {
            void* held = object;
            tableOf(object)->release(&held);
        }
    };
    releaseToZero(first);
    EXPECT_EQ(platform::InterfaceFile::openCount(), mFilesBefore + 1)
        << "the second still holds it";
    releaseToZero(second);
    EXPECT_EQ(platform::InterfaceFile::openCount(), mFilesBefore);
}

TEST_F(DialogExtensionTest, ReleaseOfANullObjectOrAddressDoesNothing) {
    ASSERT_NE(openExtension(), nullptr);
    // Two different empties are tried: an address that holds a null object, and no address at all.
    // Neither may touch the count of mExtension, which TearDown still releases twice.
    void* none = nullptr;
    EXPECT_EQ(mTable->release(&none), 0);
    EXPECT_EQ(mTable->release(nullptr), 0);
    EXPECT_EQ(platform::PlugIn::release(nullptr), 0u);
    EXPECT_EQ(platform::PlugIn::addRef(nullptr), 0u);
}

// An allocator that lets the factory object be made and fails every later call.
struct FailingAfterFirst {
    // Spent by the post-decrement in allocate: the first call compares 1 and gets memory, the
    // second compares 0 and gets null, and later ones compare negative numbers.
    int allowed = 1;
    static void* allocate(std::size_t size, void* info) {
        auto* self = static_cast<FailingAfterFirst*>(info);
        return self->allowed-- > 0 ? std::malloc(size) : nullptr;
    }
    // Must not read its info argument: TearDown releases the factory after the test body has ended
    // and its local budget is gone.
    static void deallocate(void* memory, void*) { std::free(memory); }
};

// A host that is told "found" must get an object to call: a query that cannot
// make one says it ran out of memory.
TEST_F(DialogExtensionTest, QueryThatCannotMakeTheObjectAnswersOutOfMemoryAndNull) {
    FailingAfterFirst budget;
    const platform::PlugInAllocator allocator{FailingAfterFirst::allocate,
                                              FailingAfterFirst::deallocate, &budget};
    // Making the factory has to spend exactly the one allowed allocation. With more, the assertion
    // below would fail; with none, the query would still have memory for its object.
    mFactory = makeFactory(&allocator);
    ASSERT_NE(mFactory, nullptr);
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(platform::PlugIn::queryInterface(mFactory,
                                               uuid(platform::kDialogExtensionInterfaceID), &out),
              platform::kPlugInOutOfMemory);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DialogExtensionTest, VersionIsBuildOneZeroBaseOneZero) {
    ASSERT_NE(openExtension(), nullptr);
    // Filled with nines so that a checked field the call leaves unwritten cannot pass by chance as
    // 0.
    platform::PlugInAPIVersion version{9, 9, 9, 9};
    EXPECT_EQ(mTable->getAPIVersion(mExtension, &version), 0);
    EXPECT_EQ(version.buildVersionMajor, 1u);
    EXPECT_EQ(version.buildVersionMinor, 0u);
    EXPECT_EQ(version.baseVersionMajor, 1u);
    EXPECT_EQ(version.baseVersionMinor, 0u);
}

TEST_F(DialogExtensionTest, ProloguePaneIs525By200WithCreatorKZO2AndTheBundleAsOptionKind) {
    ASSERT_NE(openExtension(), nullptr);
    ASSERT_EQ(prologue(), 0);
    EXPECT_NE(mContext, nullptr);
    EXPECT_EQ(mWidth, 525.0f);
    EXPECT_EQ(mHeight, 200.0f);
    // Packs the four characters with the first in the highest byte: 0x4B, 0x5A, 0x4F and 0x32 give
    // 0x4B5A4F32.
    EXPECT_EQ(mCreator, (uint32_t{'K'} << 24) | (uint32_t{'Z'} << 16) | (uint32_t{'O'} << 8) | '2');
    ASSERT_TRUE(mOptionKind);
    EXPECT_EQ(mOptionKind->utf8(), kPDEBundleID);
    ASSERT_NE(mTitle, nullptr);
    EXPECT_EQ(mTitle->utf8(), "KZO Printer Features");
}

TEST_F(DialogExtensionTest, EveryOperationOnANullContextAnswersInvalidContext) {
    ASSERT_NE(openExtension(), nullptr);
    // A real pane and session leave the null context as the reason for initialize to refuse.
    // Prologue is not called, so mContext stays null and TearDown skips terminate.
    makeHostPane();
    mSession = TestPrinter{}.makeSession(mSettings);
    uint32_t flags = 0;
    platform::MutableArrayRef titles, summaries;
    EXPECT_EQ(mTable->initialize(nullptr, &flags, nullptr, mPane.get(), mSession.get()),
              kPDEInvalidContext);
    EXPECT_EQ(mTable->sync(nullptr, mSession.get(), 0), kPDEInvalidContext);
    EXPECT_EQ(mTable->getSummaryText(nullptr, &titles, &summaries), kPDEInvalidContext);
    EXPECT_EQ(mTable->open(nullptr), kPDEInvalidContext);
    EXPECT_EQ(mTable->close(nullptr), kPDEInvalidContext);
    EXPECT_EQ(mTable->terminate(nullptr, 0), kPDEInvalidContext);
}

// The module exports the factory and the scripted hosts' calls, nothing of the
// system inside it.
TEST_F(DialogExtensionTest, ModuleExportsOnlyItsEntryPoints) {
    EXPECT_NE(mPlugIn->symbol("PrinterInfoPluginFactory"), nullptr);
    EXPECT_NE(mSetValue, nullptr);
    EXPECT_NE(mCopyValue, nullptr);
    // C++ functions are looked up by their mangled names, which encode the parameter types. After
    // a rename or a changed signature the old string would find nothing and pass without checking
    // anything, so it has to be updated along with the function.
    for (const char* internal :
         {"gPluginNIB",
          "_Z24CreatePrinterInfoFactoryPKN8platform15PlugInAllocatorEPKNS_15PlugInUUIDBytesE",
          "_ZN10ProjectPDEC1Ev"})
        EXPECT_EQ(mPlugIn->symbol(internal), nullptr) << internal;
}

} // namespace
} // namespace plugin_test
