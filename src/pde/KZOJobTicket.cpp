/*
 * Collects blocks of PostScript in a list that alternates site number and bytes, then hands them
 * to the print job through a file. Add appends to the list in memory; Save turns the whole list
 * into property-list XML, writes it to a new private file and records the path in the print
 * settings. The list may be shared through the session, while the count and the unsaved flag
 * belong to this object alone. Option values and the copy count go through the same print-settings
 * ticket but need no list.
 */
#include "pde/KZOJobTicket.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/PPDXControl.h"

#include "platform/foundation/Data.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Uuid.h"
#include "platform/printing/PrintSession.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

KZOJobTicket::KZOJobTicket(PrintSettingsTicket* printSettings, platform::StringRef psDataKey)
    : JobTicket(printSettings ? printSettings->GetSession() : nullptr),
      mPrintSettings(printSettings) {
    // The base constructor sets this for any non-null session; here it has to wait until there is
    // a list.
    mValid = false;
    mLastStatus = 0;
    if (!printSettings || !psDataKey) {
        return;
    }
    mPSDataKey = platform::String::create(psDataKey->utf16());

    // A list someone already put into the session is appended to, not replaced.
    int32_t reference = 0;
    // The int32_t argument selects the overload that reads the session, not the ticket. If the
    // item is missing or its reference yields no array, the code below makes a new list.
    if (printSettings->Get(mPSDataKey->utf8(), reference) == 0) {
        mPairList = platform::arrayFromReference(reference);
    }
    if (mPairList) {
        mValid = true;
        return;
    }
    try {
        mPairList = platform::MutableArray::create();
        mOwnsList = true;
        mValid = true;
    } catch (const std::bad_alloc&) {
        mLastStatus = kCannotMake;
    }
}

KZOJobTicket::~KZOJobTicket() = default;

bool KZOJobTicket::Add(PostScriptInjectionSite site, const void* bytes, std::size_t length) {
    mLastStatus = 0;
    // Tested before the pointer and the list, so an empty block succeeds even with null bytes.
    if (length == 0) {
        return true;
    }
    // Without a list the bytes would be lost: that is a failure, not a success.
    if (!mPairList || !bytes) {
        mLastStatus = kCannotMake;
        return false;
    }
    try {
        // Both objects are made before either is appended, so running out of memory while making
        // them leaves the list unchanged.
        auto number = platform::Number::createInt32(site);
        auto block =
            platform::Data::create(std::string_view(static_cast<const char*>(bytes), length));
        mUnsaved = true;
        mPairList->append(std::move(number));
        mPairList->append(std::move(block));
        // Counts pairs added by this object, not list elements: one Add lengthens the list by two
        // and raises this by one.
        ++mCount;
    } catch (const std::bad_alloc&) {
        mLastStatus = kCannotMake;
    }
    return mLastStatus == 0;
}

bool KZOJobTicket::Add(PostScriptInjectionSite site, PPDXControl* control) {
    if (!control) {
        return false;
    }
    // The control is called twice: with null to learn the size, then with a buffer to get the
    // bytes.
    const int32_t size = control->PostScript(nullptr);
    // The bytes the control reports, never more than the buffer holds.
    auto written = [](int32_t length, std::size_t capacity) {
        // A reported length of 1500 with a capacity of 1024 gives 1024; a negative one gives 0,
        // which Add takes as nothing to add.
        return length > 0 ? std::min(static_cast<std::size_t>(length), capacity) : 0;
    };
    // A size of 1024 still uses the stack and 1025 goes to the heap. Zero and negative sizes also
    // come this way, so the cast to an unsigned capacity below sees positive values only.
    if (size <= static_cast<int32_t>(kLocalPostScriptBuffer)) {
        char buffer[kLocalPostScriptBuffer];
        int32_t length = control->PostScript(buffer);
        return Add(site, buffer, written(length, sizeof buffer));
    }
    const auto capacity = static_cast<std::size_t>(size);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[capacity]);
    if (!buffer) {
        return false;
    }
    int32_t length = control->PostScript(buffer.get());
    return Add(site, buffer.get(), written(length, capacity));
}

int32_t KZOJobTicket::GetCopies() {
    int32_t copies = 0;
    if (!mPrintSettings) {
        return 0;
    }
    // GetInt zeroes copies first, so a failed read returns 0; the last status tells that apart
    // from a stored 0.
    mLastStatus = mPrintSettings->GetInt(kCopiesKey, copies);
    return copies;
}

int32_t KZOJobTicket::SavePPDForAllKeys(KZOPPD* model,
                                        const platform::StringRef& clientIdentifier) {
    if (!model || !clientIdentifier || !mPrintSettings) {
        mLastStatus = platform::kBadParameter;
        return mLastStatus;
    }
    platform::DictionaryRef values = model->CopyAllValues();
    const std::string client = clientIdentifier->utf8();
    int32_t status = mPrintSettings->Set(client, client, values);
    mLastStatus = status;
    return status;
}

int32_t KZOJobTicket::RestorePPDForAllKeys(KZOPPD* model,
                                           const platform::StringRef& /*bundleIdentifier*/,
                                           const platform::StringRef& clientIdentifier) {
    if (!clientIdentifier || !mPrintSettings) {
        mLastStatus = platform::kBadParameter;
        return mLastStatus;
    }
    platform::DictionaryRef values;
    mLastStatus = mPrintSettings->Get(clientIdentifier->utf8(), values);
    if (mLastStatus != 0) {
        return mLastStatus;
    }
    if (!model) {
        return platform::kBadParameter;
    }
    model->SetAllValues(values.get());
    return 0;
}

int32_t KZOJobTicket::WriteNewPrivateFile(const std::string& path, std::string_view bytes) {
    // O_EXCL makes the open fail when the name is taken, so the unlink after a later error
    // concerns a file created here, not one that was already there.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    int32_t status = 0;
    std::size_t written = 0;
    while (status == 0 && written < bytes.size()) {
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next round
        // starts at offset 4096 with 5904 left. An interrupted call changes nothing and is
        // repeated.
        ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno != EINTR) {
            status = errno;
        } else if (put > 0) {
            written += static_cast<std::size_t>(put);
        }
    }
    // The creation mode is narrowed by the umask only; make it exactly 0600.
    if (status == 0 && ::fchmod(fd, 0600) != 0) {
        status = errno;
    }
    // Closing can report a write error that came late, so it counts as a failure too, but an
    // earlier error code is kept.
    if (::close(fd) != 0 && status == 0) {
        status = errno;
    }
    if (status != 0) {
        ::unlink(path.c_str());
    }
    return status;
}

bool KZOJobTicket::Save(const platform::StringRef& clientIdentifier) {
    if (!mPrintSettings) {
        return false;
    }
    if (!mUnsaved) {
        return true;
    }
    if (!clientIdentifier) {
        return false;
    }
    if (mCount == 0) {
        return true;
    }
    mUnsaved = false;
    if (!mPairList) {
        return false;
    }
    // The whole list is written, including pairs that were in a shared list before this object
    // joined it.
    auto xml = platform::propertyListXml(*mPairList);
    if (!xml) {
        mLastStatus = kCannotMake;
        return false;
    }
    std::string path = std::string(kDataFilePrefix) + platform::Uuid::random().string();
    // The strict comparison leaves room for the terminator: at most 255 characters plus one.
    platform::UrlRef url =
        path.size() < kDataFilePathLimit ? platform::Url::fromPath(path) : nullptr;
    if (!url) {
        mLastStatus = kCannotMake;
        return false;
    }
    // The host's code for the failure (a full disk, a folder that refuses us).
    mLastStatus = platform::statusOfErrno(WriteNewPrivateFile(url->path(), *xml));
    if (mLastStatus != 0) {
        return false;
    }
    // The ticket is changed only once the file is complete, so it never names a file that failed
    // to be written.
    int32_t status = mPrintSettings->Set(clientIdentifier->utf8(), mPSDataKey->utf8(),
                                         platform::String::fromUtf8(path));
    mLastStatus = status;
    if (status != 0) {
        // No ticket names the file, so nothing would ever print or remove it: it
        // goes, rather than leave the job's data lying in /tmp.
        ::unlink(path.c_str());
        return false;
    }
    mDataFilePath = path;
    return true;
}
