#pragma once

// The job data of one dialog: what the panel and the job-properties application
// decided beyond the option model (MM pairs, paper-catalog pairs, the selected
// watermark, the copies), the current printer's entry in the user's printer
// address list, and the output of the job's PostScript data when the dialog
// commits. The session creates it over a print session and a model, links and
// unlinks the model, and destroys it with the dialog. Start here for pde/: the
// commit that ties the job data, the tickets and the data file together is
// PDECommit.h.
//
// The class is spread over these sources:
//   PDEData.cpp           construction, the printer
//   PDEDataAddressList.cpp the printer's address-list entry
//   PDEDataShortcuts.cpp  the basic panel's shortcuts: which controls may be one,
//                         and the printer's saved list
//   PDEDataOutput.cpp     OutPostscriptData and its steps
//   PDEDataSettings.cpp   the settings beyond the options, copies, summary
//   PDEDataWatermarks.cpp the watermarks in the printer's preferences
//   WorkflowUpload.cpp    the workflow upload of a "*Halden" printer

#include "platform/foundation/String.h"
#include "platform/printing/PrintSession.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CString;
class JobTicket;
class KZOCalvexPrinterPList;
class KZOJobTicket;
class KZOPPD;
class KZOWatermarkList;
class PPDTree;
class PPDXControl;
class ProjectPDE;

class PDEData {
public:
    // The most MM pairs the job data holds.
    static constexpr int32_t kMaxMMPairs = 255;
    // The number of paper-catalog pairs.
    static constexpr int32_t kPCPairCount = 4;
    // The longest paper-catalog key and value, in wide characters.
    static constexpr std::size_t kPCKeyLimit = 18;
    static constexpr std::size_t kPCValueLimit = 511;
    // The longest PPD path kept, in bytes.
    static constexpr std::size_t kPPDPathLimit = 511;

    struct MMPair {
        std::wstring key;
        std::wstring value;
    };
    struct PCPair {
        std::wstring key;
        std::wstring value;
    };

    // Builds the job data for the session's current printer over model (not
    // owned, may be null). mValid tells whether the printer's name could be read.
    PDEData(platform::PrintSession* session, KZOPPD* model, ProjectPDE* owner);
    ~PDEData();

    PDEData(const PDEData&) = delete;
    PDEData& operator=(const PDEData&) = delete;

    // --- PostScript job data ---

    // Adds the job's PostScript data to jobTicket: the options the host must not
    // emit, the feature code of the options, the MM pairs, the job notes, the
    // selected watermark, the colour profiles, the scale, the paper-catalog pairs,
    // the print size and the mailbox. Answers 0; platform::kBadParameter with nothing
    // added when the job ticket is not valid; KZOJobNoteList::kNoKeyMaterial when a
    // job note that must go out protected cannot be, for want of key material (the
    // job must not go out without it).
    int32_t OutPostscriptData(KZOJobTicket& jobTicket);

    // Adds, at the suppression site, the keyword of every control the model's
    // walk shows except "*PageSize".
    void SuppressApplePostscript(KZOJobTicket& jobTicket);

    // Hands the job to the printer's workflow server through the workflow client
    // library (its path is the WorkflowLibrary setting), loaded for this call
    // only. Mode 2 creates a new job and puts its identifier into the options
    // "*KZMervaneJobId" and "*KZMVNewJobID"; any other mode only opens and closes
    // a session. Failures of the library are not reported: answers the status of
    // unloading it, or 0 when it cannot be loaded.
    static constexpr int32_t kWorkflowCreateJob = 2;
    int32_t UploadMervaneXMLFiles(int32_t mode);

    // --- Settings beyond the PPD's options ---

    // Stores the selected watermark index and the MM pairs in the print-settings
    // ticket for client. -1 without a valid ticket or a client; otherwise the
    // status of the last write (every write is tried).
    int32_t SaveNonPSSettings(JobTicket& printSettings, const platform::String* client);

    // Reads them back; what cannot be read keeps its default (no watermark, no
    // MM pairs). -1 without a valid ticket, else 0.
    int32_t RestoreNonPSSettings(JobTicket& printSettings);

    // This panel reports no summary: always false, the strings stay as they are.
    bool GetSummaryLine(platform::StringRef& title, platform::StringRef& summary, bool& valid);

    // The copies of the session's print settings; 0 when absent.
    int32_t GetNumCopiesFromOS() const;

    // --- Accessors ---

    KZOPPD* GetModel() const { return mModel; }
    void SetModel(KZOPPD* model) { mModel = model; }
    platform::PrintSession* GetSession() const { return mSession; }
    ProjectPDE* GetOwner() const { return mOwner; }
    const std::string& GetPPDPath() const { return mPPDPath; }

    int32_t GetMMCount() const { return static_cast<int32_t>(mMMPairs.size()); }
    const MMPair& GetMMPair(int32_t index) const { return mMMPairs.at(index); }
    // Appends a pair; false, with nothing added, when kMaxMMPairs are held.
    bool AddMMPair(std::wstring_view key, std::wstring_view value);
    void ClearMMPairs() { mMMPairs.clear(); }

    const PCPair& GetPCPair(int32_t index) const { return mPCPairs.at(index); }
    // Sets pair index (0 to 3), each part cut to its limit; false for another index.
    bool SetPCPair(int32_t index, std::wstring_view key, std::wstring_view value);
    // Puts every pair back to ("*KZPCMID", "-1").
    void ResetPCPairs();

    // The printer's watermarks and the one the job prints (none at first).
    KZOWatermarkList& GetWatermarkList() { return *mWatermarks; }
    const KZOWatermarkList& GetWatermarkList() const { return *mWatermarks; }

    // Replaces the watermark list with the current printer's watermarks stored in
    // the printer address list (KZOWatermarkList::GetWatermarksFromPreferences).
    // False without a current printer.
    bool GetWatermarksFromPreferences();

    // Stores the watermark list as the current printer's watermarks and writes
    // the printer address list file. False without a current printer or any
    // watermark, and when the file cannot be written.
    bool SaveWatermarksToPreferences();

    int32_t GetCopies() const { return mCopies; }
    void SetCopies(int32_t copies) { mCopies = copies; }
    int32_t GetJPCopies() const { return mJPCopies; }
    void SetJPCopies(int32_t copies) { mJPCopies = copies; }

    // The current printer's name, and the address the last GetCalvexPrinterAddress
    // found (empty for a printer not in the list, null before any lookup).
    const platform::StringRef& GetPrinterName() const { return mPrinterName; }
    const platform::StringRef& GetPrinterAddress() const { return mPrinterAddress; }
    KZOCalvexPrinterPList* GetCalvexPrinterList() const { return mPrinterList.get(); }

    // --- The printer address list (PDEDataAddressList.cpp) ---
    // The job data keeps its own copy of the user's printer address list; each
    // change is written back to the file at once. Another dialog may write the
    // file too: the last write wins.

    // Discards the list and reads the file again, so that what other dialogs
    // saved is seen. True when the new list is valid (a missing file gives an
    // empty, valid list).
    bool ResetCalvexPrinterList();

    // The printer's address in the list, an empty string for a printer the list
    // does not have; it is also kept as the job data's printer address. Null
    // without a list. With enabled, that receives the printer's two-way switch
    // (false for a printer not in the list, or without a list).
    platform::StringRef GetCalvexPrinterAddress(const platform::StringRef& printerName);
    platform::StringRef GetCalvexPrinterAddress(const platform::StringRef& printerName,
                                                bool* enabled);

    // Stores address (8-bit text in the application's encoding; a string without
    // a buffer is an empty address) and the two-way switch as the printer's
    // record, made when the printer has none, and writes the list file.
    // printerName null means the current printer. True when the file was
    // written; false when there is no printer name, the address cannot be read
    // in the application's encoding, or the file cannot be written.
    bool SetCalvexPrinterAddress(const platform::StringRef& printerName, const CString& address,
                                 bool enabled);

    // True when the printer address list has an entry for the current printer
    // with two-way communication switched on.
    bool GetIPAddressEnabled() const;

    // Sets the current printer's two-way switch and writes the list file. False
    // without a printer name, when the printer has no record (nothing is
    // stored), or when the file cannot be written.
    bool SetIPAddressEnabled(bool enabled);

    // Writes the list file; false without a list or when the write fails.
    bool SaveCalvexPrinterList();

    // --- The basic panel's shortcuts (PDEDataShortcuts.cpp) ---

    // The data blob of the printer's record that holds its shortcut keywords.
    static constexpr int32_t kShortcutsBlob = 0;

    // Whether control may be a shortcut of the basic panel: not null, not in the
    // installable-options group, not a two-way twin (a keyword of five or more
    // characters ending in "Bidi"), not a colour-expert option, not flagged
    // NoTandelDriverUI, and not one of the options the panel never offers (the
    // mixed-media, image, booklet and pages-per-sheet options).
    static bool IsValidBasicPanelControl(const PPDXControl* control);

    // Replaces tree's shortcuts with the current printer's saved list (blob 0 of
    // its address-list record), keeping, in order, each keyword that is ASCII of
    // at most 63 characters, names a control of the model that
    // IsValidBasicPanelControl accepts, and fits the tree; an empty or missing
    // list leaves the tree as it is. False without a printer name.
    bool GetPPDShortcuts(PPDTree& tree);

    // Saves tree's shortcut keywords, in order, as the current printer's list and
    // writes the address-list file. Nothing is stored for a printer the list has
    // no record of (the file is written all the same). True when the file was
    // written; false without a printer name or a list, or when the write fails.
    bool SetPPDShortcuts(const PPDTree& tree);

    // The server language: the bundle's localized "ServerLanguage" as UTF-8, empty
    // when the bundle has none.
    static std::string GetServerLanguage();

    // Flags: the constructor succeeded; the data was rebuilt by a re-initialising
    // sync; saved option values were restored; the document's paper is not one of
    // the PPD's page sizes.
    bool mValid = false;
    bool mReinitialized = false;
    bool mValuesRestored = false;
    bool mPaperNotInPPD = false;

private:
    // The steps of OutPostscriptData after the option feature code.
    void OutMMPairs(KZOJobTicket& jobTicket);
    // The selected watermark's resource for the page orientation the job notes
    // read from the page format; nothing when no watermark is selected.
    void OutWatermark(KZOJobTicket& jobTicket, int32_t pageOrientation);
    void OutColorProfiles(KZOJobTicket& jobTicket);
    void OutScale(KZOJobTicket& jobTicket);
    void OutPCPairs(KZOJobTicket& jobTicket);
    void OutCustomPrintSize(KZOJobTicket& jobTicket);
    void OutPrintSize(KZOJobTicket& jobTicket);
    void OutMailbox(KZOJobTicket& jobTicket);

    platform::PrintSession* mSession = nullptr;
    KZOPPD* mModel = nullptr;
    ProjectPDE* mOwner = nullptr;
    std::string mPPDPath;
    std::vector<MMPair> mMMPairs;
    std::array<PCPair, kPCPairCount> mPCPairs;
    std::unique_ptr<KZOWatermarkList> mWatermarks;
    int32_t mCopies = 0;
    int32_t mJPCopies = 0;
    platform::StringRef mPrinterName;
    platform::StringRef mPrinterAddress;
    std::unique_ptr<KZOCalvexPrinterPList> mPrinterList;
};

// True when keyword contains one of the colour-profile keywords ("*KZOutProfile",
// "*KZSimulation", "*KZRGBOverride"), so their two-way twins count too.
bool isSpecialTintoraControl(const char* keyword);

// Creates the mailbox file of a job sent to a file: an empty file at path
// (relative to the current folder), made only when nothing exists there yet,
// never through a link, mode 0644. True when this call created it.
bool CreateMailboxFile(const std::string& path);
