// A stand-in for the vendor's job-properties application: a second process that
// speaks the application's side of the hand-off with the print dialog.
//
//   jobprops SEGMENT-ID
//
// It attaches the segment named by its argument (never the shared args file:
// another user could have written that), makes the local message port named by
// the id, and answers its messages: "jpOpenMainUI", "jpOpenTintoraUI" and
// "jpOpenMixedMediaUI" open its user interface for what the segment holds
// (no reply); "jpUnload" is answered and ends the program. When its interface
// closes it writes the result into the segment: for status 0 the pairs (keys
// without a leading '*', an overflow segment beyond 200) and the watermarks,
// then the final status as the last write.
//
// Two faces:
//   - for people (KZO_JOBPROPS_SCRIPT unset): a GTK window listing every pair
//     with an editable value, the watermarks and the printer address, with OK
//     (status 0) and Cancel (status 1). KZO_JOBPROPS_SNAPSHOT names a PNG file
//     the window is drawn into once shown, after which it answers as OK does;
//   - for tests (KZO_JOBPROPS_SCRIPT set): no window; the script says what to
//     change and which status to answer, after which delay (StandInScript.h).
// Either way, KZO_JOBPROPS_RECORD names a file that gets one JSON line for each
// thing that happened ("start", "port", "open" with the whole segment as read,
// "answer", "unload", "message", "error"), and KZO_JOBPROPS_PORT_DELAY_MS makes
// the port appear only after that many milliseconds (a slow start).

#include "JobPropertiesSegment.h"
#include "StandInRecord.h"
#include "StandInScript.h"
#include "StandInWindow.h"

#include "platform/foundation/MessagePort.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

nlohmann::json contentsJson(const SegmentContents& contents) {
    nlohmann::json pairs = nlohmann::json::array();
    for (const auto& [key, value] : contents.pairs)
        pairs.push_back({key, value});
    return {{"count", contents.pairs.size()},
            {"pairs", pairs},
            {"overflowCount", contents.overflowCount},
            {"watermarkNumbers", contents.watermarkNumbers},
            {"watermarks", contents.watermarks},
            {"status", contents.status},
            {"addressChanged", contents.addressChanged},
            {"addressEnabled", contents.addressEnabled},
            {"address", contents.address},
            {"ppdPath", contents.ppdPath},
            {"installableIndexes", contents.installableIndexes}};
}

bool isOpenMessage(const std::string& text) {
    return text == "jpOpenMainUI" || text == "jpOpenTintoraUI" || text == "jpOpenMixedMediaUI";
}

// The pairs as the application writes them back: keys without a leading '*'.
Pairs returnedPairs(const SegmentContents& contents) {
    Pairs pairs = contents.pairs;
    for (auto& pair : pairs)
        if (!pair.first.empty() && pair.first.front() == '*')
            pair.first.erase(0, 1);
    return pairs;
}

class StandIn {
public:
    StandIn(JobPropertiesSegment segment, std::optional<StandInScript> script, GMainLoop* loop)
        : mSegment(std::move(segment)), mScript(std::move(script)), mLoop(loop) {
        if (!mScript)
            mWindow = std::make_unique<StandInWindow>(
                [this](int status, const Pairs& pairs, const std::vector<std::string>& watermarks) {
                    Answer(status, pairs, watermarks);
                });
    }

    platform::DataRef Handle(int32_t id, const platform::Data& data) {
        std::string text = data.toString();
        const bool terminated = !text.empty() && text.back() == '\0';
        if (terminated)
            text.pop_back();
        if (isOpenMessage(text)) {
            Open(id, text, terminated);
        } else if (text == "jpUnload") {
            Record({{"event", "unload"}, {"id", id}, {"terminated", terminated}});
            // After the reply has gone out.
            g_idle_add(
                [](gpointer loop) -> gboolean {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return G_SOURCE_REMOVE;
                },
                mLoop);
        } else {
            Record({{"event", "message"}, {"id", id}, {"text", text}});
        }
        return nullptr;
    }

private:
    void Open(int32_t id, const std::string& message, bool terminated) {
        mContents = mSegment.Read();
        Record({{"event", "open"},
                {"id", id},
                {"message", message},
                {"terminated", terminated},
                {"segment", contentsJson(mContents)}});
        if (mWindow) {
            const char* snapshot = std::getenv("KZO_JOBPROPS_SNAPSHOT");
            mWindow->Show(mContents, returnedPairs(mContents), snapshot != nullptr ? snapshot : "");
            return;
        }
        if (mScript->quit) {
            Record({{"event", "quit"}});
            std::_Exit(0);
        }
        if (!mScript->answerAfterFile.empty()) {
            g_timeout_add(10, OnAnswerFileCheck, this);
            return;
        }
        g_timeout_add(mScript->delayMilliseconds, OnScriptAnswer, this);
    }

    // The script's answer waits for its file, then for its delay.
    static gboolean OnAnswerFileCheck(gpointer self) {
        auto* standIn = static_cast<StandIn*>(self);
        if (::access(standIn->mScript->answerAfterFile.c_str(), F_OK) != 0)
            return G_SOURCE_CONTINUE;
        g_timeout_add(standIn->mScript->delayMilliseconds, OnScriptAnswer, standIn);
        return G_SOURCE_REMOVE;
    }

    static gboolean OnScriptAnswer(gpointer self) {
        auto* standIn = static_cast<StandIn*>(self);
        const StandInScript& script = *standIn->mScript;
        Pairs pairs = returnedPairs(standIn->mContents);
        for (const auto& [key, value] : script.sets) {
            auto found = std::find_if(pairs.begin(), pairs.end(),
                                      [&](const auto& pair) { return pair.first == key; });
            if (found != pairs.end())
                found->second = value;
            else
                pairs.emplace_back(key, value);
        }
        for (int i = 0; i < script.addPairs; ++i)
            pairs.emplace_back("KZStandInExtra" + std::to_string(i), std::to_string(i));
        standIn->Answer(script.status, pairs,
                        script.watermarks.value_or(standIn->mContents.watermarks));
        return G_SOURCE_REMOVE;
    }

    void Answer(int status, const Pairs& pairs, const std::vector<std::string>& watermarks) {
        bool written = true;
        if (status == 0)
            written = mSegment.WritePairs(pairs, watermarks);
        mSegment.WriteStatus(status);
        Record({{"event", "answer"},
                {"status", status},
                {"pairs", status == 0 ? pairs.size() : 0},
                {"overflowWritten", written}});
    }

    JobPropertiesSegment mSegment;
    std::optional<StandInScript> mScript;
    GMainLoop* mLoop;
    std::unique_ptr<StandInWindow> mWindow;
    SegmentContents mContents;
};

// GTK's start keeps what it makes (the accessibility bridge's names among them)
// for the life of the process; under the sanitizer build, none of it counts as
// this program's leaks.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

bool initialiseGtk(int& argc, char**& argv) {
    if (__lsan_disable != nullptr)
        __lsan_disable();
    const bool initialised = gtk_init_check(&argc, &argv);
    if (__lsan_enable != nullptr)
        __lsan_enable();
    return initialised;
}

std::optional<int> segmentId(const char* argument) {
    char* end = nullptr;
    const long id = std::strtol(argument, &end, 10);
    if (*argument == '\0' || *end != '\0' || id < 0 || id > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(id);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (argc != 2 || !segmentId(argv[1])) {
        std::fprintf(stderr, "usage: jobprops SEGMENT-ID\n");
        return 2;
    }
    const std::string name = argv[1];
    Record({{"event", "start"}, {"argument", name}, {"pid", ::getpid()}});

    auto segment = JobPropertiesSegment::Attach(*segmentId(argv[1]));
    if (!segment) {
        Record({{"event", "error"}, {"what", "cannot attach the segment"}});
        std::fprintf(stderr, "jobprops: cannot attach segment %s\n", argv[1]);
        return 1;
    }
    std::optional<StandInScript> script;
    if (const char* text = std::getenv("KZO_JOBPROPS_SCRIPT"))
        script = StandInScript::Parse(text);
    else if (!initialiseGtk(argc, argv)) {
        std::fprintf(stderr, "jobprops: no display (run it under xvfb-run, or set "
                             "KZO_JOBPROPS_SCRIPT)\n");
        return 2;
    }
    if (const char* delay = std::getenv("KZO_JOBPROPS_PORT_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    int result = 0;
    {
        StandIn standIn(std::move(*segment), std::move(script), loop);
        int error = 0;
        auto port = platform::LocalMessagePort::create(
            name,
            [&standIn](int32_t id, const platform::Data& data) { return standIn.Handle(id, data); },
            &error);
        if (!port) {
            Record({{"event", "error"}, {"what", "cannot make the port"}, {"errno", error}});
            result = 1;
        } else {
            Record({{"event", "port"}, {"name", name}});
            g_main_loop_run(loop);
        }
    }
    g_main_loop_unref(loop);
    Record({{"event", "exit"}});
    return result;
}

// Under the sanitizer build: the font and message-bus libraries GTK uses keep
// caches for the life of the process; they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
