/*
 * Answers whether one option of a PPD can be chosen beside the current selections and, if not,
 * which selections forbid it. WhyCommand reads the arguments, checks the file, builds the model
 * with its settings and makes sure the option exists before it asks the explainer, since each step
 * needs the result of the one before. The answer goes to standard output as JSON or as plain text,
 * complaints go to standard error, and the exit status repeats the verdict.
 */
#include "WhyCommand.h"

#include "ModelArguments.h"
#include "ModelJson.h"
#include "ToolModel.h"
#include "ToolSupport.h"

#include "PPDX/KZOConflictExplainer.h"
#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "platform/foundation/String.h"
#include "ui/UI_ConflictText.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

const char* const kWhyUsage =
    "kzoppd why [--accept NAME]... [--parse-options N] "
    "[--set KEY=VALUE]... [--set-from KEY=FILE]... [--json] FILE.ppd '*Keyword=Option'";

namespace {

using Json = nlohmann::ordered_json;

// A script can go by the status alone: 0 and 1 are both answers, while 2 means the question could
// not be put.
constexpr int kExitAllowed = 0;
constexpr int kExitBlocked = 1;
constexpr int kExitBadInput = 2;

struct WhyOptions {
    ModelArguments model;
    bool json = false;
    std::string file;
    std::string keyword;
    std::string option;
};

// KEY=VALUE split at the first '='; none for text without a key.
std::optional<std::pair<std::string, std::string>> keyAndValue(const std::string& text) {
    const std::size_t equals = text.find('=');
    // A text that starts with '=' has no key and is refused too. Only the first '=' splits, so
    // "*Key=a=b" gives "*Key" and "a=b".
    if (equals == std::string::npos || equals == 0)
        return std::nullopt;
    return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

std::optional<WhyOptions> parseArguments(int argc, char** argv) {
    WhyOptions options;
    std::vector<std::string> operands;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // The model options are tried first. After kRead, i is at the option's value, and the
        // loop's own step moves past it.
        const ArgumentRead read = ReadModelArgument(argc, argv, i, options.model);
        if (read == ArgumentRead::kBad)
            return std::nullopt;
        if (read == ArgumentRead::kRead)
            continue;
        if (arg == "--json") {
            options.json = true;
        } else if (!arg.empty() && arg[0] != '-' && operands.size() < 2) {
            operands.push_back(arg);
        } else {
            // Besides unknown options this catches a third operand, an empty argument, and a model
            // option that came last without its value.
            std::cerr << "kzoppd: unexpected argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
    if (operands.size() != 2) {
        std::cerr << "kzoppd: why needs a PPD file and a '*Keyword=Option'\n";
        return std::nullopt;
    }
    options.file = operands[0];
    auto choice = keyAndValue(operands[1]);
    // "*Keyword=" splits well but names no option, so an empty value is refused here as well.
    if (!choice || choice->second.empty()) {
        std::cerr << "kzoppd: the choice must be '*Keyword=Option', not '" << operands[1] << "'\n";
        return std::nullopt;
    }
    options.keyword = choice->first;
    options.option = choice->second;
    return options;
}

// Whether the PPD offers option for keyword as a choice the panel shows; the
// reason goes to standard error when it does not.
bool offers(KZOPPD& model, const WhyOptions& options) {
    PPDXControls* controls = model.GetControls();
    // A model without controls is treated like one that lacks the keyword.
    PPDXControl* control = controls ? controls->Find(options.keyword.c_str()) : nullptr;
    if (!control) {
        std::cerr << "kzoppd: unknown keyword " << options.keyword << ": no option of "
                  << options.file << " has it\n";
        return false;
    }
    // The names are gathered as strings so that both kinds of control share one comparison by
    // content, which is case-sensitive, and one message listing the valid choices.
    std::vector<std::string> offered;
    if (auto* popup = dynamic_cast<PPDXPopupControl*>(control)) {
        for (const _PopupItem& item : popup->Items())
            offered.emplace_back(static_cast<const char*>(item.mKeyword));
    } else if (dynamic_cast<PPDXBooleanControl*>(control)) {
        // A boolean control has no item list; its two states go by these fixed names.
        offered = {"True", "False"};
    } else {
        std::cerr << "kzoppd: " << options.keyword << " is not a choice or boolean option\n";
        return false;
    }
    for (const std::string& option : offered)
        if (option == options.option)
            return true;
    std::cerr << "kzoppd: unknown option " << options.option << " of " << options.keyword
              << "; it offers";
    for (const std::string& option : offered)
        std::cerr << " " << option;
    std::cerr << "\n";
    return false;
}

// A null reference, meaning no translation or no sentence, becomes null in the JSON.
Json textJson(const platform::StringRef& text) {
    return text ? Json(text->utf8()) : Json(nullptr);
}

Json optionJson(const KZOOptionName& option) {
    return {{"option", BytesJson(option.option)}, {"translation", textJson(option.translation)}};
}

// Each forbidding selection carries its own list of alternatives, which is empty when there is
// nothing to change it to. "shown" is null unless the explanation has a separate shown option.
Json explanationJson(const KZOConflictExplanation& why, const platform::StringRef& sentence) {
    Json forbiddenBy = Json::array();
    for (const KZOForbiddingSelection& forbidding : why.forbiddenBy) {
        Json alternatives = Json::array();
        for (const KZOOptionName& alternative : forbidding.alternatives)
            alternatives.push_back(optionJson(alternative));
        forbiddenBy.push_back(
            {{"keyword", BytesJson(forbidding.keyword)},
             {"translation", textJson(forbidding.translation)},
             {"option", BytesJson(forbidding.option.option)},
             {"optionTranslation", textJson(forbidding.option.translation)},
             {"shown", forbidding.shown ? optionJson(*forbidding.shown) : Json(nullptr)},
             {"alternatives", std::move(alternatives)}});
    }
    return {{"keyword", BytesJson(why.keyword)},
            {"translation", textJson(why.translation)},
            {"option", BytesJson(why.option.option)},
            {"optionTranslation", textJson(why.option.translation)},
            {"blocked", why.IsBlocked()},
            {"text", textJson(sentence)},
            {"forbiddenBy", std::move(forbiddenBy)}};
}

// "Name: Option" in the PPD's names, where it has them.
std::string displayed(const platform::StringRef& keyword, const KZOOptionName& option) {
    // Either name may be missing: "Paper" and "A4" give "Paper: A4", a lone name stands without
    // the colon, and with neither the result is empty, on which the caller leaves out the
    // parentheses.
    std::string text = keyword ? keyword->utf8() : "";
    if (option.translation)
        text += (text.empty() ? "" : ": ") + option.translation->utf8();
    return text;
}

void printForPeople(const KZOConflictExplanation& why, const platform::StringRef& sentence) {
    // The first line reads like "*PageSize=A4 (Paper: A4): blocked". The raw keyword and option
    // always appear, as they are what the command line takes.
    std::cout << why.keyword << "=" << why.option.option;
    if (const std::string names = displayed(why.translation, why.option); !names.empty())
        std::cout << " (" << names << ")";
    std::cout << (why.IsBlocked() ? ": blocked\n" : ": allowed\n");
    if (sentence)
        std::cout << sentence->utf8() << "\n";
    for (const KZOForbiddingSelection& forbidding : why.forbiddenBy) {
        std::cout << "  forbidden by " << forbidding.keyword << "=" << forbidding.option.option;
        if (forbidding.shown)
            std::cout << " (shown as " << forbidding.shown->option << ")";
        // The line is ended here, because the list of changes below would otherwise follow with
        // nothing in it.
        if (forbidding.alternatives.empty()) {
            std::cout << "; nothing to change it to\n";
            continue;
        }
        std::cout << "; change it to ";
        for (std::size_t at = 0; at < forbidding.alternatives.size(); ++at)
            std::cout << (at > 0 ? ", " : "") << forbidding.alternatives[at].option;
        std::cout << "\n";
    }
}

} // namespace

int WhyCommand(int argc, char** argv) {
    std::optional<WhyOptions> options = parseArguments(argc, argv);
    if (!options) {
        // Usage is printed only for a bad command line; the later failures give just their own
        // reason.
        std::cerr << "usage: " << kWhyUsage << "\n";
        return kExitBadInput;
    }
    // An empty result means no problem was found. Checking before the model is built lets the
    // message name the file and the cause.
    if (const std::string problem = InputFileProblem(options->file); !problem.empty()) {
        std::cerr << "kzoppd: cannot read " << options->file << ": " << problem << "\n";
        return kExitBadInput;
    }
    std::unique_ptr<KZOPPD> model = BuildModel(options->file, options->model);
    // The order matters: offers needs a model, and a null one has already been reported by
    // BuildModel.
    if (!model || !offers(*model, *options))
        return kExitBadInput;

    // Stays in force to the end of the function, so the explanation is made and printed with every
    // element displayed.
    const ScopedDisplayOptions everything(kDisplayEverything);
    const KZOConflictExplanation why =
        KZOConflictExplainer(*model).Explain(options->keyword.c_str(), options->option.c_str());
    // The sentence the panel would show, in the texts of the bundle built beside
    // the tool; without that bundle there is no sentence.
    platform::StringRef sentence;
    // Without the bundle the sentence stays null: the JSON then has a null "text", and the plain
    // output leaves the line out. The verdict does not depend on it.
    if (platform::BundleRef bundle = OpenBuiltBundle())
        sentence = UI_ConflictText(*bundle).CopyText(why);

    if (options->json)
        std::cout << explanationJson(why, sentence).dump(2) << "\n";
    else
        printForPeople(why, sentence);
    return why.IsBlocked() ? kExitBlocked : kExitAllowed;
}
