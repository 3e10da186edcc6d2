#pragma once

// Start here for security/: this list is what the job output calls. It sits on top
// of the folder: it and KZOJobNote.h, JobNoteSpecialOptions.h read the model and
// write the job ticket; below them the ciphers (JobNoteEncryption.h, DES.h,
// AES256CBC.h, Twofish.h, SHA1.h, Base64Encoder.h), the encrypted strings and the
// authentication token (UserAuthLib.h) know neither the model nor the job data.
//
// The job notes of a model on their way into the job's PostScript data: the header
// comments about the page orientation, one document comment per known note, and each
// note's feature block. Notes whose Encrypt flag is set go out in their protected
// form; the user name and password notes of user authentication become an encrypted
// token. A note's text or a password is never written to a log or a message.

#include "core/PtrLinkList.h"
#include "platform/foundation/HostStatus.h"
#include "security/KZOJobNote.h"
#include "security/ScopedJobNoteModel.h"

#include <cstdint>
#include <string_view>

class KZOJobTicket;
class KZOPPD;

namespace platform {
class PrintSession;
}

class KZOJobNoteList : public PtrLinkList {
public:
    // Statuses of outInjectionData besides 0, those of the ticket reads and
    // platform::kBadParameter (no ticket, or one that is not valid).
    // A feature-block buffer cannot be had.
    static constexpr int32_t kNoMemory = platform::kOutOfMemory;
    // The job-note key is not configured.
    static constexpr int32_t kNoKeyMaterial = platform::kFileNotFound;

    // The ticket items the header comments are made from.
    static constexpr std::string_view kOrientationKey = "com.apple.print.PageFormat.PMOrientation";
    static constexpr std::string_view kLayoutRowsKey = "com.apple.print.PrintSettings.PMLayoutRows";
    static constexpr std::string_view kLayoutColumnsKey =
        "com.apple.print.PrintSettings.PMLayoutColumns";

    // Page orientations of the page format.
    static constexpr int32_t kPortrait = 1;
    static constexpr int32_t kLandscape = 2;
    static constexpr int32_t kReversePortrait = 3;
    static constexpr int32_t kReverseLandscape = 4;

    // One element per job note of model, in model order; the list ends at the first
    // element that cannot be made. With setNotesOn every note's notes-on state is
    // switched on; without it (as the job output does) each keeps its state. The model
    // becomes gJobNoteModel for the life of the list.
    KZOJobNoteList(KZOPPD* model, bool setNotesOn);
    ~KZOJobNoteList() override;

    // Adds to ticket, in this order: the header comments at kPSSiteHeaderComments
    // (from the page format of session and the print settings), then for each note
    // its document comment at kPSSiteJobNote and its feature block at
    // kPSSiteFeatureCode.
    //
    // Answers 0; platform::kBadParameter, with nothing added, for a missing or
    // invalid ticket; the ticket's status when it refuses an addition (the walk ends
    // there); kNoMemory when a feature block cannot be made (the walk ends there);
    // otherwise, once every note is written, kNoKeyMaterial when a note to be
    // protected had to be left out because the key material is missing, or the
    // status of a ticket read that failed (its header
    // comments are then left out).
    int32_t outInjectionData(KZOJobTicket* ticket, platform::PrintSession* session);

    // The orientation read from the page format by the last outInjectionData (before the
    // layout turns it); 0 when none was read.
    int32_t GetPageOrientation() const { return mPageOrientation; }

    KZOPPD* GetModel() const { return mModel; }

private:
    // Adds the kPSSiteHeaderComments comments; answers the status of a failed ticket read (0 when
    // all reads succeeded) and sets refused when the ticket refused an addition.
    int32_t AddHeaderComments(KZOJobTicket& ticket, platform::PrintSession* session, bool& refused);

    KZOPPD* mModel;
    // gJobNoteModel for the life of the list.
    ScopedJobNoteModel mJobNoteModel;
    int32_t mPageOrientation = 0;
};
