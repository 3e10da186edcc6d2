/*
 * Collects the model's job notes and writes them into a job ticket as PostScript text.
 * outInjectionData first has AddHeaderComments write the page layout comments, then walks the
 * notes in the order the model gave them and adds for each a document comment, a feature block,
 * both or neither. The user name note has to come before the password note, because the name it
 * leaves behind goes into the password's token. A refusal by the ticket ends the run at once,
 * while a failed settings read or missing key material is remembered and answered at the end.
 */
#include "security/KZOJobNoteList.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "pde/KZOJobTicket.h"
#include "security/JobNoteKeywordMap.h"
#include "security/JobNoteSpecialOptions.h"
#include "security/UserAuthLib.h"

#include "platform/crypto/CryptoService.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/printing/PrintSession.h"

#include <memory>
#include <new>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kNUpComment = "%%MacCoreNUp: true\n";
constexpr std::string_view kPortraitComment = "%%Orientation: Portrait\n";
constexpr std::string_view kLandscapeComment = "%%Orientation: Landscape\n";

// A copy of a note's text that is wiped when it goes: it may be a password.
class NoteText {
public:
    NoteText() = default;
    ~NoteText() { platform::wipeSecret(mText.data(), mText.size()); }
    NoteText(const NoteText&) = delete;
    NoteText& operator=(const NoteText&) = delete;

    std::string& text() { return mText; }
    const char* c_str() const { return mText.c_str(); }

private:
    std::string mText;
};

// Gives a note back its text when the protected form has been in its place.
class NotesRestorer {
public:
    explicit NotesRestorer(PPDXJobNote& note) : mNote(note) {
        // A note without text leaves mSaved unset rather than empty, so that the destructor can
        // give it back null and not "".
        if (const char* notes = note.GetNotes())
            mSaved.emplace(notes);
    }
    ~NotesRestorer() {
        // The text goes back before the saved copy is wiped, since SetNotes reads from that copy.
        mNote.SetNotes(mSaved ? mSaved->c_str() : nullptr);
        if (mSaved)
            platform::wipeSecret(mSaved->data(), mSaved->size());
    }
    NotesRestorer(const NotesRestorer&) = delete;
    NotesRestorer& operator=(const NotesRestorer&) = delete;

    const char* saved() const { return mSaved ? mSaved->c_str() : nullptr; }

private:
    PPDXJobNote& mNote;
    std::optional<std::string> mSaved;
};

// The user name as the directory server expects it: at the first "/:" that comes before
// any "//" a second "/" goes in; from a "//" or "/:" on, the text stays as it is.
std::string ldapUserName(std::string_view text) {
    // "ldap/:ann" becomes "ldap//:ann". Running the result through again changes nothing, because
    // the "//" now comes first and stops the scan.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '/')
            continue;
        if (text[i + 1] == '/')
            break;
        if (text[i + 1] == ':')
            return std::string(text.substr(0, i + 1)) + "/" + std::string(text.substr(i + 1));
    }
    return std::string(text);
}

// The user name in UTF-8 for the token; "" when the text is not valid in the application
// encoding (the token then carries no credentials at all rather than a wrong name).
std::string tokenUserName(const std::string& text) {
    auto converted =
        platform::convertText(text, platform::applicationEncoding(), platform::TextEncoding::Utf8);
    return converted ? *converted : std::string();
}

bool addText(KZOJobTicket& ticket, PostScriptInjectionSite site, std::string_view text) {
    return ticket.Add(site, text.data(), text.size());
}

} // namespace

KZOJobNoteList::KZOJobNoteList(KZOPPD* model, bool setNotesOn)
    : mModel(model), mJobNoteModel(model) {
    PPDXControls* controls = model != nullptr ? model->GetControls() : nullptr;
    if (controls == nullptr)
        return;
    for (PPDXControl* control = controls->FirstJobNote(); control != nullptr;
         control = controls->NextJobNote()) {
        auto* note = dynamic_cast<PPDXJobNote*>(control);
        if (note == nullptr)
            continue;
        std::unique_ptr<KZOJobNote> element(new (std::nothrow) KZOJobNote(note));
        // When memory runs out or the list refuses the element, the walk stops and the list keeps
        // the notes added so far.
        if (!element || !add(std::move(element)))
            break;
        // Done only after the element is in the list, so a note that was not taken up is not
        // switched on.
        if (setNotesOn)
            note->SetNotesOnValue(true);
    }
}

KZOJobNoteList::~KZOJobNoteList() = default;

int32_t KZOJobNoteList::AddHeaderComments(KZOJobTicket& ticket, platform::PrintSession* session,
                                          bool& refused) {
    refused = false;
    // Cleared before anything can fail, so that a failed read does not leave the orientation of an
    // earlier call.
    mPageOrientation = 0;

    platform::TicketRef pageFormat =
        session != nullptr ? session->ticket(platform::kSessionPageFormatTicket) : nullptr;
    if (!pageFormat)
        return kJobTicketNoSessionItem;
    int32_t orientation = 0;
    int32_t status = pageFormat->getInt32(kOrientationKey, orientation);
    if (status != 0)
        return status;
    // Keeps the orientation as the page format gives it; the turn for several pages on a sheet
    // below changes only the local value.
    mPageOrientation = orientation;

    PrintSettingsTicket* printSettings = ticket.GetPrintSettingsTicket();
    int32_t rows = 0;
    int32_t columns = 0;
    status =
        printSettings != nullptr ? printSettings->GetInt(kLayoutRowsKey, rows) : kJobTicketNoTicket;
    if (status == 0)
        status = printSettings->GetInt(kLayoutColumnsKey, columns);
    if (status == 0) {
        // Two or six pages on a sheet turn the sheet.
        const int64_t pages = int64_t(rows) * columns;
        // With 1 row and 2 columns a portrait page gives reverse landscape and a landscape page
        // gives portrait. The product is taken in 64 bits so that large counts cannot overflow.
        if (pages == 2 || pages == 6)
            orientation = (orientation == kPortrait || orientation == kReversePortrait)
                              ? kReverseLandscape
                              : kPortrait;
        if (!addText(ticket, kPSSiteHeaderComments, kNUpComment)) {
            // Tells the caller that the ticket failed and not the reading of settings. The status
            // is 0 at this point, so it could not show the failure by itself.
            refused = true;
            return status;
        }
    }

    // Reached even when the layout could not be read: the orientation comment is then written for
    // the page as it is, and the read status is still answered.
    const bool portrait = orientation == kPortrait || orientation == kReversePortrait;
    if (!addText(ticket, kPSSiteHeaderComments, portrait ? kPortraitComment : kLandscapeComment))
        refused = true;
    return status;
}

int32_t KZOJobNoteList::outInjectionData(KZOJobTicket* ticket, platform::PrintSession* session) {
    if (ticket == nullptr || !ticket->IsValid())
        return platform::kBadParameter;
    // The list's model, whatever was set since the list was made.
    const ScopedJobNoteModel output(mModel);

    bool refused = false;
    const int32_t readStatus = AddHeaderComments(*ticket, session, refused);
    if (refused)
        return ticket->GetLastStatus();

    const bool ldap = JobNoteAuthenticatesWithLDAP(mModel);
    const bool copierAuth = JobNoteCopierUserAuth(mModel);
    // These outlive one turn of the loop: the user name note sets them and a later password note
    // reads them.
    bool authenticationArmed = false;
    std::string pendingUserName;
    int32_t keyStatus = 0;

    try {
        for (LinkElement_Dual* element : *this) {
            auto* note = static_cast<KZOJobNote*>(element);
            PPDXJobNote* jobNote = note->GetJobNote();
            int32_t index = -1;
            const bool mapped = note->specialKeyword(&index);
            const int32_t size = note->getUserData(nullptr);
            const bool hasText = size > 0;
            // The user name and password notes go on without text, because an empty name still
            // arms the authentication and an empty password still goes into a token.
            if (!hasText && index != kJobNoteUserNameIndex && index != kJobNotePasswordIndex)
                continue;

            NoteText text;
            if (hasText) {
                // Sized for the terminator that getUserData also copies, then cut by one so that
                // the string's length is that of the text alone.
                text.text().resize(std::size_t(size));
                note->getUserData(text.text().data());
                text.text().resize(std::size_t(size) - 1);
            }

            std::string comment;
            bool writeBlock = true;
            if (mapped) {
                comment = gJobNoteKeywordMap[std::size_t(index)].commentHead;
                // The password is kept out of this branch even when its note is marked for
                // encryption, since its comment carries the token and not the hexadecimal form.
                if (hasText && jobNote->IsEncrypt() && index != kJobNotePasswordIndex) {
                    NoteText protectedForm;
                    if (!note->encryptNote(text.c_str(), protectedForm.text())) {
                        // Never in the clear: the note is left out.
                        keyStatus = kNoKeyMaterial;
                        continue;
                    }
                    comment += protectedForm.text();
                    comment += '\n';
                } else if (index == kJobNoteUserNameIndex) {
                    if (ldap) {
                        if (hasText) {
                            text.text() = ldapUserName(text.text());
                            // Stored in the note as well, so that a feature block built from the
                            // note below carries the same form of the name.
                            jobNote->SetNotes(text.c_str());
                        }
                        pendingUserName = tokenUserName(text.text());
                        authenticationArmed = true;
                        // Under LDAP the name travels inside the token, so its feature block is
                        // needed only when the printer authenticates the user itself.
                        writeBlock = copierAuth;
                    }
                } else if (index == kJobNotePasswordIndex) {
                    // The password goes out only inside the token; without a user name
                    // before it nothing is written for it at all.
                    if (!authenticationArmed)
                        continue;
                    std::string token;
                    if (AUTH_packAndEncrypt(pendingUserName.c_str(), text.c_str(), "",
                                            UAL_DomainType, nullptr, &token) == 0) {
                        comment += token;
                        comment += '\n';
                    }
                    writeBlock = copierAuth;
                } else {
                    comment += text.text();
                    comment += '\n';
                }
            }

            // The comment is empty for a note outside the map, and for a plain user name note
            // because its comment head is "". Such a note can still have a feature block.
            if (!comment.empty() && !addText(*ticket, kPSSiteJobNote, comment))
                return ticket->GetLastStatus();

            if (!writeBlock || jobNote->PostScript(nullptr) <= 0)
                continue;
            std::string block;
            if (jobNote->IsEncrypt()) {
                // Made before the note is changed, so that every way out of this scope, including
                // the continue and an exception, puts the original text back.
                NotesRestorer restorer(*jobNote);
                NoteText protectedForm;
                // The saved text may be null here, which encryptNote takes as the empty text.
                if (!note->encryptNote(restorer.saved(), protectedForm.text())) {
                    keyStatus = kNoKeyMaterial;
                    continue;
                }
                jobNote->SetNotes(protectedForm.c_str());
                // The block has to be built while the protected form is still in the note; after
                // this scope the note holds its own text again.
                block = jobNote->PostScriptData();
            } else {
                block = jobNote->PostScriptData();
            }
            if (!addText(*ticket, kPSSiteFeatureCode, block))
                return ticket->GetLastStatus();
        }
    } catch (const std::bad_alloc&) {
        // Nothing here takes back the comments and blocks that were added to the ticket before
        // memory ran out.
        return kNoMemory;
    }

    // Missing key material outranks a failed settings read. In both cases the other notes have
    // been written, so a non-zero answer does not mean that the ticket was left untouched.
    return keyStatus != 0 ? keyStatus : readStatus;
}
