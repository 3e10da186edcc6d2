/*
 * Saves changed printer options through KZOJobTicket and restores them into a new model, with a
 * ticket file as the only link between the two. Dialog supplies a session whose print-settings
 * ticket the test can also inspect, and PresetKeys supplies the keys for as long as a test runs.
 * KZOJobTicket reaches the ticket through a PrintSettingsTicket built on the session, saves under
 * the client identifier, and needs the same client again to restore.
 */
#include "pde/KZOJobTicket.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "security/SecurityKeys.h"

#include "TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace platform;

namespace {

namespace fs = std::filesystem;

const std::string kSamplePPD = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";
const StringRef kPSDataKey = String::fromUtf8("KZO.PSData.com.example.test");
const StringRef kBundleId = String::fromUtf8("com.example.test.PInf");
const StringRef kClient = String::fromUtf8("com.example.test.KZO_ColorServer_900.PInf");

// The preset pass phrase and the encrypted strings' salt and IV, for the life of
// the object (sample values).
class PresetKeys {
public:
    // Fills the values before installing the source. The source holds a pointer to this object, so
    // the object must stay in place until its destructor has put the previous source back.
    PresetKeys() {
        std::string passPhrase = "0E4C6A2B-1D3F-4A5B-8C7D-9E0F1A2B3C4D";
        mValues[SecurityKey::PresetPassPhrase] = {passPhrase.begin(), passPhrase.end()};
        mValues[SecurityKey::EncryptedStringSalt] = {'s', 'a', 'v', 'e', 'd', 'v', 'a', 'l'};
        mValues[SecurityKey::EncryptedStringIV] = std::vector<uint8_t>(16, 0x5A);
        mPrevious = SetSecurityKeySource([this](SecurityKey key) -> std::optional<SecretBytes> {
            auto found = mValues.find(key);
            // A key outside the three set above is reported as absent rather than as empty bytes.
            if (found == mValues.end())
                return std::nullopt;
            return SecretBytes(found->second);
        });
    }
    // Puts the earlier source back, so later tests in the same process do not call into a
    // destroyed object.
    ~PresetKeys() { SetSecurityKeySource(std::move(mPrevious)); }

private:
    std::map<SecurityKey, std::vector<uint8_t>> mValues;
    SecurityKeySource mPrevious;
};

// A missing control and a null value give two different marker texts, so a failed comparison tells
// which of them happened.
std::string valueOf(KZOPPD& model, const char* keyword) {
    PPDXControl* control = model.GetControls()->Find(keyword);
    if (!control)
        return "<no control>";
    StringRef value = control->CopyCurrentControlValueString();
    return value ? value->utf8() : "<null>";
}

// Reads the value back after setting it, so a choice the control does not accept fails here and
// not later as a restore error. The assertions leave only this helper; the calling test goes on.
void setValue(KZOPPD& model, const char* keyword, const char* value) {
    PPDXControl* control = model.GetControls()->Find(keyword);
    ASSERT_NE(control, nullptr) << keyword;
    control->SetCurrentControlWithCFString(String::fromUtf8(value).get());
    ASSERT_EQ(valueOf(model, keyword), value) << keyword;
}

// A session with a print-settings ticket, as a dialog gets it.
struct Dialog {
    explicit Dialog(TicketRef ticket = Ticket::create(std::string(kPrintSettingsTicketKind)))
        : settingsTicket(std::move(ticket)) {
        // The session and settingsTicket refer to the same ticket, so what a job saves through the
        // session can be read from settingsTicket.
        session.setTicket(kPMPrintSettingsTicket, settingsTicket);
    }
    PrintSession session;
    TicketRef settingsTicket;
};

class SavedValues : public ::testing::Test {
protected:
    PresetKeys mKeys;
    // Must stay above mFolder, which is initialised from it: members are built in the order they
    // are declared.
    TemporaryFolder mTemporary{"saved-values"};
    fs::path mFolder = mTemporary.Path();
};

TEST_F(SavedValues, ChangedOptionsComeBackInTheNextDialogThroughATicketFile) {
    const fs::path ticketFile = mFolder / "PrintSettings.plist";
    const std::pair<const char*, const char*> changes[] = {
        {"*KZDuplex", "DuplexTumble"},
        {"*Collate", "False"},
        {"*KZDestination", "Hold"},
        {"*Notes1", "Deliver to room 4"},
    };
    {
        // The first session, model and job end with this block, so only the ticket file can carry
        // values to the second half.
        Dialog first;
        KZOPPD model(kSamplePPD, kParseEverything);
        ASSERT_TRUE(model.IsValidPPD());
        for (const auto& [keyword, value] : changes)
            setValue(model, keyword, value);
        // An installable choice is the printer's, not the job's: a change here
        // must not reach the next dialog.
        setValue(model, "*KZFinisherUnit", "FS24");

        PrintSettingsTicket settings(&first.session);
        KZOJobTicket job(&settings, kPSDataKey);
        ASSERT_EQ(job.SavePPDForAllKeys(&model, kClient), 0);

        // All the options are saved as one dictionary stored under the client identifier, with the
        // option keywords as its keys.
        DictionaryRef saved;
        ASSERT_EQ(first.settingsTicket->getDictionary(kClient->utf8(), saved), 0);
        const Ticket::Item* item = nullptr;
        first.settingsTicket->getItem(kClient->utf8(), &item);
        EXPECT_EQ(item->client, kClient->utf8());
        EXPECT_EQ(saved->get<String>("*KZDuplex")->utf8(), "DuplexTumble");
        // The job note is saved in its protected form, never as its text.
        auto note = saved->get<String>("*Notes1");
        ASSERT_NE(note, nullptr);
        // Three checks on the note: it differs from the text, it has no readable part of it, and
        // it is not empty, since an empty string would pass the first two.
        EXPECT_NE(note->utf8(), "Deliver to room 4");
        EXPECT_EQ(note->utf8().find("room"), std::string::npos);
        EXPECT_FALSE(note->empty());

        ASSERT_EQ(first.settingsTicket->writeToFile(ticketFile.string()), 0);
    }

    TicketRef restoredTicket;
    ASSERT_EQ(Ticket::readFromFile(ticketFile.string(), restoredTicket), 0);
    Dialog next(restoredTicket);
    KZOPPD model(kSamplePPD, kParseEverything);
    PrintSettingsTicket settings(&next.session);
    KZOJobTicket job(&settings, kPSDataKey);
    // The restored note must equal the original text, so this step also undoes the protection,
    // which needs the same keys as the save. mKeys keeps them in force for the whole test.
    EXPECT_EQ(job.RestorePPDForAllKeys(&model, kBundleId, kClient), 0);
    EXPECT_EQ(job.GetLastStatus(), 0);
    for (const auto& [keyword, value] : changes)
        EXPECT_EQ(valueOf(model, keyword), value) << keyword;
    // The first model had "FS24" here, so "None" shows that the change stayed behind.
    EXPECT_EQ(valueOf(model, "*KZFinisherUnit"), "None");
}

TEST_F(SavedValues, NothingSavedLeavesTheModelAtItsDefaultsAndTheStatusNonZero) {
    Dialog dialog;
    KZOPPD model(kSamplePPD, kParseEverything);
    PrintSettingsTicket settings(&dialog.session);
    KZOJobTicket job(&settings, kPSDataKey);
    // The ticket exists but has nothing under the client. That gives a non-zero status, which
    // GetLastStatus reports as well.
    EXPECT_NE(job.RestorePPDForAllKeys(&model, kBundleId, kClient), 0);
    EXPECT_NE(job.GetLastStatus(), 0);
    // The failed restore must not touch the controls, so they keep the defaults they were parsed
    // with.
    EXPECT_EQ(valueOf(model, "*KZDuplex"), "None");
    EXPECT_EQ(valueOf(model, "*Collate"), "True");

    // Without a ticket at all the status says so.
    PrintSession bare;
    // This session was never given a ticket, and both directions answer with the specific code
    // kJobTicketNoTicket.
    PrintSettingsTicket noTicket(&bare);
    KZOJobTicket noJob(&noTicket, kPSDataKey);
    EXPECT_EQ(noJob.RestorePPDForAllKeys(&model, kBundleId, kClient), kJobTicketNoTicket);
    EXPECT_EQ(noJob.SavePPDForAllKeys(&model, kClient), kJobTicketNoTicket);
}

} // namespace
