#pragma once

// Stands in for the host print dialog just enough to build the basic panel:
//
//   PanelJobData  a print session for one printer (a page format with the dialog's
//                 paper, print settings with the copies), the printer's model
//                 parsed as the session parses it, its job data, and a private
//                 HOME (the user's printer address list) and runtime folder (the
//                 dialog's own folder) for the test's life. No window: for the
//                 logic below the panel (the shortcut tree, the saved list).
//   PanelHost     adds a shown window with a user pane of 525 x 200, the plug-in
//                 bundle made the default one and its interface file "PDEProject"
//                 open, and the panel built in the pane.
//
// Use:
//   PanelHost host;                      // the toolkit must be started
//   host.StoreAddressRecord("Sample");   // optional: a record for the printer
//                                        // (AddressListRecords.h)
//   UI_Panel& panel = host.Build();      // the sample printer, paper A4
//   host.Show();
//   platform::pickPopupItem(host.Window(), platform::makeControlId("Cntl", 2000), 3);
// The panel goes before the job data and the model, as the session takes them
// down; the window goes last.

#include "AddressListRecords.h"
#include "Fixtures.h"
#include "RuntimeFolder.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "pde/JobTicket.h"
#include "pde/PDEBundle.h"
#include "pde/PDEData.h"
#include "storage/KZOCalvexPrinterPList.h"
#include "ui/UI_Panel.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/String.h"
#include "platform/printing/HostItems.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Ticket.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/Window.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the host's dialog knows of the printer and the job.
struct PanelHostSetup {
    std::string ppd = SamplePPDPath();
    std::string printer = "Sample";
    // The page format's paper: the PPD's name and its rectangle (top, left,
    // bottom, right in points); unset parts are not filed.
    std::optional<std::string> paperName = std::string("A4");
    std::optional<platform::PaperRect> paperRect = platform::PaperRect{0, 0, 842, 595};
    std::optional<int32_t> copies = 1;
    // The job data's flags as a re-initialising sync or restored values set them.
    bool reinitialized = false;
    bool valuesRestored = false;
};

class PanelJobData : public AddressListRecords {
public:
    PanelJobData() = default;
    PanelJobData(const PanelJobData&) = delete;
    PanelJobData& operator=(const PanelJobData&) = delete;
    virtual ~PanelJobData() { TearDownJobData(); }

    // The session, the model and the job data for setup.
    void MakeJobData(const PanelHostSetup& setup = {}) {
        TearDownJobData();
        mSession = platform::PrintSession::create();
        mSession->setCurrentPrinter(
            platform::Printer::create(platform::String::fromUtf8(setup.printer), nullptr, nullptr));
        platform::HostPrintSetup host;
        host.makeAndModel = "KZO ColorServer 900";
        host.compiledPPD = setup.ppd;
        host.copies = setup.copies;
        host.paperName = setup.paperName;
        host.paperRect = setup.paperRect;
        platform::fillHostItems(*mSession, "com.kzo.test-host", host, mPrintSettings);
        mModel = std::make_unique<KZOPPD>(setup.ppd, kParseEverything);
        mJobData = std::make_unique<PDEData>(mSession.get(), mModel.get(), nullptr);
        mJobData->mReinitialized = setup.reinitialized;
        mJobData->mValuesRestored = setup.valuesRestored;
    }

    // The model goes as a session discards it: the job data's link first.
    void DestroyModel() {
        if (mJobData)
            mJobData->SetModel(nullptr);
        mModel.reset();
    }

    KZOPPD& Model() const { return *mModel; }
    PDEData& JobData() const { return *mJobData; }
    platform::PrintSession& Session() const { return *mSession; }
    const std::string& Home() const { return mHomeFolder.Path(); }
    const std::string& Runtime() const { return mRuntime.Path(); }
    // The path of the user's address list.
    std::string AddressListPath() const {
        return mHomeFolder.Path() + KZOCalvexPrinterPList::kFilePath;
    }

    // The control of the model with keyword, whatever the display options.
    PPDXControl* Control(const char* keyword) const {
        const ScopedDisplayOptions everything(kDisplayEverything);
        return mModel->GetControls()->Lookup(keyword);
    }
    std::string Value(const char* keyword) const {
        const PPDXControl* control = Control(keyword);
        const platform::StringRef value =
            control != nullptr ? control->CopyCurrentControlValueString() : nullptr;
        return value ? value->utf8() : "<null>";
    }
    void SetValue(const char* keyword, const char* value) const {
        if (PPDXControl* control = Control(keyword)) {
            const platform::StringRef text = platform::String::fromUtf8(value);
            control->SetCurrentControlWithCFString(text.get());
        }
    }

protected:
    virtual void TearDownJobData() {
        mJobData.reset();
        mModel.reset();
        mSession.reset();
    }

    // The session's walks run under the display options it parses with.
    ScopedDisplayOptions mSessionOptions{kDisplayDefault};
    TemporaryFolder mHomeFolder{"kzo-panel-home"};
    ScopedEnvironment mHome{"HOME", mHomeFolder.Path()};
    ScopedEnvironment mCache{"XDG_CACHE_HOME", nullptr};
    RuntimeFolder mRuntime;
    platform::TicketRef mPrintSettings =
        platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    platform::PrintSessionRef mSession;
    std::unique_ptr<KZOPPD> mModel;
    std::unique_ptr<PDEData> mJobData;
};

class PanelHost : public PanelJobData {
public:
    static constexpr int kPaneWidth = 525;
    static constexpr int kPaneHeight = 200;
    // What the address strip adds below the pane.
    static constexpr int kStripHeight = 80;
    static constexpr const char* kWindowName = "Panel Host";

    // The bundle made the default, its "PDEProject" open; the toolkit must run.
    PanelHost() {
        mBundle = platform::Bundle::open(PluginBundlePath());
        if (!mBundle)
            throw std::runtime_error("no plug-in bundle at " + PluginBundlePath());
        PDEBundle::InitBundle(mBundle);
        std::string message;
        if (platform::InterfaceFile::open(*mBundle, "PDEProject", mNib, &message) != 0)
            throw std::runtime_error(message);
    }
    ~PanelHost() override {
        TearDownJobData();
        if (mWindow)
            mWindow->dispose();
        platform::runUntilIdle();
        PDEBundle::InitBundle(nullptr);
    }

    // The host's window with its pane, shown (made once).
    void MakeWindow() {
        if (mWindow)
            return;
        platform::Window::create(
            platform::WindowClass::Document,
            platform::makeRect(120, 120, kPaneWidth + 40, kPaneHeight + kStripHeight + 60),
            mWindow);
        mWindow->setName(kWindowName);
        mPane = platform::Control::createUserPane(
            *mWindow, platform::makeRect(20, 30, kPaneWidth, kPaneHeight));
        mWindow->show();
        platform::runUntilIdle();
    }

    // The job data for setup and the panel in the pane (not shown yet).
    UI_Panel& Build(const PanelHostSetup& setup = {}) {
        MakeWindow();
        MakeJobData(setup);
        return Rebuild();
    }

    // A new panel over the same job data (the old one goes first).
    UI_Panel& Rebuild() {
        mPanel.reset();
        mPanel = std::make_unique<UI_Panel>(const_cast<platform::InterfaceFile*>(mNib.get()),
                                            mPane.get(), mJobData.get());
        platform::runUntilIdle();
        return *mPanel;
    }

    void Show() {
        mPanel->Show();
        platform::runUntilIdle();
    }

    void DestroyPanel() {
        mPanel.reset();
        platform::runUntilIdle();
    }

    UI_Panel& Panel() const { return *mPanel; }
    bool HasPanel() const { return mPanel != nullptr; }
    platform::Window& Window() const { return *mWindow; }
    const platform::WindowRef& WindowRef() const { return mWindow; }
    platform::Control& Pane() const { return *mPane; }
    const platform::InterfaceFileRef& Nib() const { return mNib; }

protected:
    void TearDownJobData() override {
        mPanel.reset();
        PanelJobData::TearDownJobData();
    }

private:
    platform::BundleRef mBundle;
    platform::InterfaceFileRef mNib;
    platform::WindowRef mWindow;
    platform::ControlRef mPane;
    std::unique_ptr<UI_Panel> mPanel;
};
