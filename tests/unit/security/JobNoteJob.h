/*
 * Builds a print job in memory and runs KZOJobNoteList over it. A test adds controls to the model
 * and sets orientation or layout on the tickets, calls run, then reads the injected data back
 * through pairs or at. The model, session and tickets last as long as the object, while each run
 * makes a new job ticket, so results are those of the latest run.
 */
#pragma once

// A committing job for the job-note tests: a model built by hand with job notes and
// special options, a print session with print-settings and page-format tickets, and the
// job ticket the notes are written into.

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/JobNoteFlag.h"
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"
#include "pde/KZOJobTicket.h"
#include "security/KZOJobNoteList.h"

#include "platform/foundation/Data.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Ticket.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jobnotetest {

// Each value is a bit for JobNoteFlag::Set, not a ready-made mask.
inline JobNoteFlag flagsOf(std::initializer_list<int> bits) {
    JobNoteFlag flags;
    for (int bit : bits)
        flags.Set(bit);
    return flags;
}

inline const JobNoteFlag kEncrypt = flagsOf({JobNoteFlag::kEncrypt});

// One injected item: the site number and the bytes to be placed there.
struct Pair {
    int site;
    std::string bytes;
};

class JobNoteJob {
public:
    static constexpr const char* kDataKey = "KZO.PSData.com.example.jobnotes";

    // Portrait is the starting orientation, so a test that doesn't care about it needs no setup.
    JobNoteJob() {
        mSession.setTicket(platform::kSessionPrintSettingsTicket, mPrintSettings);
        mSession.setTicket(platform::kSessionPageFormatTicket, mPageFormat);
        setOrientation(KZOJobNoteList::kPortrait);
    }

    // A job note with text (null: none) and an optional template.
    PPDXJobNote* addNote(const char* keyword, const char* text, JobNoteFlag flags = {},
                         const std::string& tmpl = {}) {
        auto note = std::make_unique<PPDXJobNote>(
            keyword, platform::String::fromUtf8(keyword), PPDXControlFlags{}, tmpl.c_str(),
            int32_t(tmpl.size()), text, "English", true, 255, flags, 0);
        // Clears the notes explicitly, so the note has no text however the constructor treats a
        // null one.
        if (text == nullptr)
            note->SetNotes(nullptr);
        // The model takes ownership; the returned pointer lets a test go on changing the note.
        return mModel.AddControl(std::move(note));
    }

    void addSpecial(const char* keyword, const char* value) {
        mModel.AddControl(
            std::make_unique<PPDXSpecialOption>(keyword, platform::String::fromUtf8(keyword),
                                                PPDXControlFlags{}, value, std::string(), false));
    }

    void setOrientation(int32_t orientation) {
        mPageFormat->setInt32("host", KZOJobNoteList::kOrientationKey, orientation);
    }
    void setLayout(int32_t rows, int32_t columns) {
        mPrintSettings->setInt32("host", KZOJobNoteList::kLayoutRowsKey, rows);
        mPrintSettings->setInt32("host", KZOJobNoteList::kLayoutColumnsKey, columns);
    }
    // Leaves the session without page-format data, for testing what a run does when there is no
    // orientation to read.
    void removePageFormat() { mSession.setData(platform::kSessionPageFormatTicket, nullptr); }

    // Writes the notes into a fresh job ticket, as a committing sync does.
    int32_t run() {
        mSettingsWrapper = std::make_unique<PrintSettingsTicket>(&mSession);
        mJob = std::make_unique<KZOJobTicket>(mSettingsWrapper.get(),
                                              platform::String::fromUtf8(kDataKey));
        KZOJobNoteList list(&mModel, false);
        mStatus = list.outInjectionData(mJob.get(), &mSession);
        // Taken after outInjectionData and before the local list goes away, so orientationRead can
        // report it later.
        mOrientationRead = list.GetPageOrientation();
        return mStatus;
    }

    // The pairs the last run added, in order.
    std::vector<Pair> pairs() const {
        // The pair list is flat: even indexes hold the site as a Number, odd ones the bytes as
        // Data. Checking i + 1 keeps the loop inside the list. Call run first, since mJob is null
        // until then.
        std::vector<Pair> out;
        const auto& list = mJob->GetPairList();
        for (std::size_t i = 0; i + 1 < list->count(); i += 2) {
            out.push_back({list->get<platform::Number>(i)->int32(),
                           list->get<platform::Data>(i + 1)->toString()});
        }
        return out;
    }
    // The bytes injected at one site, in the order they were added; empty if the site got none.
    std::vector<std::string> at(int site) const {
        std::vector<std::string> out;
        for (const auto& pair : pairs())
            if (pair.site == site)
                out.push_back(pair.bytes);
        return out;
    }

    KZOPPD& model() { return mModel; }
    platform::PrintSession& session() { return mSession; }
    // Valid only after run, which creates the job ticket.
    KZOJobTicket& job() { return *mJob; }
    int32_t orientationRead() const { return mOrientationRead; }

private:
    KZOPPD mModel;
    platform::PrintSession mSession;
    platform::TicketRef mPrintSettings =
        platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    platform::TicketRef mPageFormat =
        platform::Ticket::create(std::string(platform::kPageFormatTicketKind));
    // Declared before mJob, so it is destroyed after it: the job ticket is given a raw pointer to
    // this wrapper.
    std::unique_ptr<PrintSettingsTicket> mSettingsWrapper;
    std::unique_ptr<KZOJobTicket> mJob;
    int32_t mStatus = 0;
    int32_t mOrientationRead = 0;
};

} // namespace jobnotetest
