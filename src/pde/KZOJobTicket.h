#pragma once

// The job's PostScript data as (injection site, bytes) pairs over the
// print-settings ticket: collected in memory, written by Save to a PostScript
// data file whose path goes into the ticket.

#include "pde/JobTicket.h"
#include "pde/PostScriptInjectionSite.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/HostStatus.h"
#include "platform/foundation/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class KZOPPD;
class PPDXControl;

class KZOJobTicket : public JobTicket {
public:
    // Status when a list, number, byte block, XML form, file name or URL cannot
    // be made, and of an Add to an object that has no list. (A missing model or
    // client identifier is platform::kBadParameter.)
    static constexpr int32_t kCannotMake = platform::kOutOfMemory;
    // PostScript of up to this many bytes is gathered in a buffer on the stack.
    static constexpr std::size_t kLocalPostScriptBuffer = 1024;
    // The first part of every PostScript data file's path; a new UUID follows.
    static constexpr const char* kDataFilePrefix = "/tmp/Tandel.temp";
    // The longest path kept for the data file, terminator included.
    static constexpr std::size_t kDataFilePathLimit = 256;
    // The copies item of the print settings.
    static constexpr std::string_view kCopiesKey = "com.apple.print.PrintSettings.PMCopies";

    // The last status and the valid flag are those of JobTicket.
    //
    // Works on printSettings (not owned). With both arguments: when the session
    // holds a data item under psDataKey, that item is a reference to an existing
    // pair list, which this object appends to without owning it; otherwise the
    // object makes its own empty list. Valid once it has a list.
    KZOJobTicket(PrintSettingsTicket* printSettings, platform::StringRef psDataKey);
    ~KZOJobTicket() override;

    // Adds the pair (site, the length bytes at bytes). A length of 0 adds nothing
    // and answers true. False, with the last status, when nothing could be added.
    bool Add(PostScriptInjectionSite site, const void* bytes, std::size_t length);

    // Adds the control's PostScript at site, as Add with bytes does. False for a
    // null control or when no buffer for the PostScript can be had.
    bool Add(PostScriptInjectionSite site, PPDXControl* control);

    // The number of copies in the print settings; 0 when absent.
    int32_t GetCopies();

    // Stores the model's values (a dictionary from option keyword to saved-value
    // string) in the print settings, under clientIdentifier as both client and key.
    // Answers the status of the store, also kept as the last status;
    // platform::kBadParameter without a model or client identifier.
    int32_t SavePPDForAllKeys(KZOPPD* model, const platform::StringRef& clientIdentifier);

    // Gives the model the values saved under clientIdentifier. Answers, and keeps
    // as the last status, the status of reading them (non-zero when there are
    // none, which leaves the model as it is); 0 once they are handed over.
    int32_t RestorePPDForAllKeys(KZOPPD* model, const platform::StringRef& bundleIdentifier,
                                 const platform::StringRef& clientIdentifier);

    // Writes the pair list to a new PostScript data file and stores its path in
    // the print settings under the data key for clientIdentifier. Answers true
    // without writing anything when this object added no pair. A failed save
    // leaves the ticket's previous data item as it was and no new file behind (a
    // file the ticket cannot name is removed); a failed write keeps the host's
    // code for it (platform::statusOfErrno) as the last status.
    bool Save(const platform::StringRef& clientIdentifier);

    bool IsUnsaved() const { return mUnsaved; }
    int32_t GetCount() const { return mCount; }
    const platform::MutableArrayRef& GetPairList() const { return mPairList; }
    bool OwnsPairList() const { return mOwnsList; }
    const platform::StringRef& GetPSDataKey() const { return mPSDataKey; }
    PrintSettingsTicket* GetPrintSettingsTicket() const { return mPrintSettings; }

    // The path of the data file the last successful Save wrote and recorded in
    // the ticket (a later failed save leaves it); empty before the first.
    const std::string& GetDataFilePath() const { return mDataFilePath; }

private:
    // Writes bytes to a new file at path that no one else can read: created
    // exclusively, never through a link, mode 0600. 0 or the errno of the step
    // that failed; a failed write removes what it created.
    static int32_t WriteNewPrivateFile(const std::string& path, std::string_view bytes);

    PrintSettingsTicket* mPrintSettings = nullptr;
    platform::StringRef mPSDataKey;
    int32_t mCount = 0;
    platform::MutableArrayRef mPairList;
    bool mOwnsList = false;
    bool mUnsaved = true;
    std::string mDataFilePath;
};
