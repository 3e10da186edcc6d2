#pragma once

// What the plug-in's tests share: the real module loaded from the bundle the build
// assembled (dlopen through platform::PlugIn), a host window with the 525 x 200
// pane, a print session for a printer, and the checks that every test leaves no
// instance, interface file or window behind and can unload the module.

#include "Fixtures.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "ToolkitFixture.h"

#include "pde/PDEIdentity.h"

#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Uuid.h"
#include "platform/printing/HostItems.h"
#include "platform/printing/PlugIn.h"
#include "platform/printing/PlugInRegistry.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Ticket.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace plugin_test {

inline platform::Uuid uuid(const char* text) {
    return *platform::Uuid::parse(text);
}

// The scripted hosts' calls the module exports.
using ScriptSetValue = int32_t (*)(void*, const char*, const char*);
using ScriptCopyValue = int32_t (*)(void*, const char*, char*, std::size_t, std::size_t*);

// A print session for one printer: its PPD, make and model and device URI, with
// the print settings the test reads back.
struct TestPrinter {
    std::string ppd = SamplePPDPath();
    std::string makeAndModel = "KZO ColorServer 900";
    std::string name = "Sample";
    bool compiledPPD = true;

    platform::PrintSessionRef makeSession(const platform::TicketRef& printSettings) const {
        auto session = platform::PrintSession::create();
        session->setCurrentPrinter(platform::Printer::create(
            platform::String::fromUtf8(name), platform::Url::parse("lpd://10.0.0.5/queue"),
            platform::Url::fromPath(ppd)));
        platform::HostPrintSetup setup;
        setup.makeAndModel = makeAndModel;
        if (compiledPPD)
            setup.compiledPPD = ppd;
        setup.orientation = 1;
        setup.paperName = "A4";
        platform::fillHostItems(*session, "com.kzo.test-host", setup, printSettings);
        return session;
    }
};

class PlugInTest : public kzotest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        if (HasFatalFailure())
            return;
        mInstancesBefore = platform::liveInstanceCount();
        mFilesBefore = platform::InterfaceFile::openCount();
        std::string error;
        ASSERT_EQ(platform::PlugIn::load(PluginBundlePath(), mPlugIn, &error), 0) << error;
        mSetValue = reinterpret_cast<ScriptSetValue>(mPlugIn->symbol("KZOPDEScriptSetValue"));
        mCopyValue = reinterpret_cast<ScriptCopyValue>(mPlugIn->symbol("KZOPDEScriptCopyValue"));
    }

    // Its own order rather than the fixture's: the plug-in's objects go before the
    // windows, and what they leave behind is checked once the windows are gone.
    void TearDown() override {
        if (mContext != nullptr)
            terminate();
        releaseExtension();
        releaseFactory();
        for (const auto& window : platform::allWindows())
            window->dispose();
        platform::runUntilIdle();
        EXPECT_EQ(platform::liveInstanceCount(), mInstancesBefore) << "a factory object lives on";
        EXPECT_EQ(platform::InterfaceFile::openCount(), mFilesBefore)
            << "an interface file stays open";
        if (mPlugIn) {
            EXPECT_EQ(mPlugIn->unload(), 0);
            mPlugIn.reset();
        }
        EXPECT_EQ(platform::loadedPlugInCount(), 0u);
    }

    // The factory object for the dialog-extension type.
    void* makeFactory(const platform::PlugInAllocator* allocator = nullptr) {
        const platform::Uuid type = uuid(platform::kPrinterDialogExtensionTypeID);
        const auto factories = mPlugIn->factoriesForType(type);
        EXPECT_EQ(factories.size(), 1u);
        if (factories.empty())
            return nullptr;
        return mPlugIn->createInstance(factories.front(), type, allocator);
    }

    // The factory and a retained dialog-extension object, ready for prologue.
    const platform::DialogExtensionTable* openExtension() {
        mFactory = makeFactory();
        if (mFactory == nullptr)
            return nullptr;
        EXPECT_EQ(platform::PlugIn::queryInterface(
                      mFactory, uuid(platform::kDialogExtensionInterfaceID), &mExtension),
                  0);
        if (mExtension == nullptr)
            return nullptr;
        mTable = tableOf(mExtension);
        EXPECT_EQ(mTable->retain(mExtension), 0);
        mRetained = true;
        return mTable;
    }

    static const platform::DialogExtensionTable* tableOf(void* extension) {
        return *static_cast<const platform::DialogExtensionTable**>(extension);
    }

    // The host's dialog window (top 100 unless told) with its pane, shown.
    platform::ControlRef makeHostPane(int top = 100, bool show = true) {
        platform::WindowRef window;
        EXPECT_EQ(platform::Window::create(platform::WindowClass::Document,
                                           platform::makeRect(200, top, 565, 260), window),
                  0);
        mWindow = window;
        mPane = platform::Control::createUserPane(*window, platform::makeRect(20, 40, 525, 200));
        if (show)
            window->show();
        return mPane;
    }

    // prologue, then initialise for printer in a new host pane: the status.
    int32_t startDialog(const TestPrinter& printer = {}) {
        if (openExtension() == nullptr)
            return -1;
        EXPECT_EQ(prologue(), 0);
        makeHostPane();
        mSession = printer.makeSession(mSettings);
        uint32_t flags = 99;
        return mTable->initialize(mContext, &flags, nullptr, mPane.get(), mSession.get());
    }

    int32_t prologue() {
        return mTable->prologue(mExtension, &mContext, &mCreator, &mOptionKind, &mTitle, &mWidth,
                                &mHeight);
    }

    int32_t sync(bool reinitialize = false) {
        return mTable->sync(mContext, mSession.get(), reinitialize ? 1 : 0);
    }

    void terminate() {
        EXPECT_EQ(mTable->terminate(mContext, 0), 0);
        mContext = nullptr;
    }

    void releaseExtension() {
        if (mExtension == nullptr)
            return;
        // Made with count 1, and retained once more.
        for (int holder = mRetained ? 2 : 1; holder > 0; --holder) {
            void* held = mExtension;
            EXPECT_EQ(mTable->release(&held), 0);
        }
        mExtension = nullptr;
        mRetained = false;
    }

    void releaseFactory() {
        if (mFactory != nullptr)
            platform::PlugIn::release(mFactory);
        mFactory = nullptr;
    }

    // The model's value of keyword through the module's scripted-host call; the
    // call's status when it fails.
    std::string value(const char* keyword) {
        char buffer[256] = {};
        std::size_t length = 0;
        const int32_t status = mCopyValue(mContext, keyword, buffer, sizeof buffer, &length);
        return status == 0 ? std::string(buffer) : "status " + std::to_string(status);
    }

    // The value dictionary the commit saved under client, or null.
    platform::DictionaryRef savedValues(const std::string& client) const {
        platform::DictionaryRef values;
        mSettings->getDictionary(client, values);
        return values;
    }

    // The data file's path the commit recorded, or "".
    std::string dataFile() {
        platform::StringRef path;
        if (mSettings->getString(kPDEPostscriptDataFileKey, path) != 0 || !path)
            return {};
        mMade.push_back(path->utf8());
        return path->utf8();
    }

    ~PlugInTest() override {
        for (const std::string& path : mMade)
            std::remove(path.c_str());
    }

    TemporaryFolder mHomeFolder{"kzo-plugin-home"};
    ScopedEnvironment mHome{"HOME", mHomeFolder.Path()};
    ScopedEnvironment mConfig{"XDG_CONFIG_HOME", mHomeFolder.Path() + "/.config"};
    ScopedEnvironment mNoSettings{"KZOPDE_SETTINGS", nullptr};

    platform::PlugInRef mPlugIn;
    ScriptSetValue mSetValue = nullptr;
    ScriptCopyValue mCopyValue = nullptr;
    void* mFactory = nullptr;
    void* mExtension = nullptr;
    bool mRetained = false;
    const platform::DialogExtensionTable* mTable = nullptr;

    platform::DialogExtensionContext mContext = nullptr;
    uint32_t mCreator = 0;
    platform::StringRef mOptionKind;
    const platform::String* mTitle = nullptr;
    float mWidth = 0;
    float mHeight = 0;

    platform::WindowRef mWindow;
    platform::ControlRef mPane;
    platform::TicketRef mSettings =
        platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    platform::PrintSessionRef mSession;
    std::vector<std::string> mMade;

    std::size_t mInstancesBefore = 0;
    std::size_t mFilesBefore = 0;
};

} // namespace plugin_test
