#include "command_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "help_text.h"
#include "i18n/translate.h"

namespace {

enum class Action { Scramble, Restore, Stdout, Force, Recursive, Quiet, Help, Version };

struct Option {
    char shortName;
    std::string_view longName;
    Action action;
};

constexpr std::array kOptions = {
    Option{'s', "scramble", Action::Scramble},   Option{'d', "restore", Action::Restore},
    Option{'c', "stdout", Action::Stdout},       Option{'f', "force", Action::Force},
    Option{'r', "recursive", Action::Recursive}, Option{'q', "quiet", Action::Quiet},
    Option{'h', "help", Action::Help},           Option{'V', "version", Action::Version},
};

using Unit = NativeString::value_type;

bool IsAscii(Unit unit) { return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x80; }

// Long option names are ASCII; an argument that is not can match none.
std::optional<std::string> AsciiOnly(NativeView text) {
    std::string narrow;
    for (const Unit unit : text) {
        if (!IsAscii(unit)) return std::nullopt;
        narrow += static_cast<char>(unit);
    }
    return narrow;
}

class Parser {
public:
    explicit Parser(std::ostream& err) : err_(err) {}

    ParsedCommandLine Parse(std::span<const NativeString> args) {
        bool optionsEnded = false;
        for (const NativeString& arg : args) {
            if (optionsEnded || arg.size() < 2 || arg[0] != static_cast<Unit>('-')) {
                parsed_.options.files.push_back(arg);
            } else if (arg.size() == 2 && arg[1] == static_cast<Unit>('-')) {
                optionsEnded = true;
            } else if (arg[1] == static_cast<Unit>('-')) {
                LongOption(NativeView(arg).substr(2));
            } else {
                ShortOptions(NativeView(arg).substr(1));
            }
            if (parsed_.exitStatus) return std::move(parsed_);
        }
        Check();
        return std::move(parsed_);
    }

private:
    void LongOption(NativeView text) {
        const auto equals = text.find(static_cast<Unit>('='));
        const NativeView name = text.substr(0, equals);
        const std::string shown = DisplayText(name);
        std::vector<const Option*> candidates;
        if (const auto narrow = AsciiOnly(name)) {
            for (const auto& option : kOptions) {
                if (option.longName == *narrow) {
                    candidates = {&option};
                    break;
                }
                if (!narrow->empty() && option.longName.starts_with(*narrow)) candidates.push_back(&option);
            }
        }
        if (candidates.empty()) return UsageError(TrFormat("unrecognized option '--%s'", {DisplayText(text)}));
        if (candidates.size() > 1) {
            std::string message = TrFormat("option '--%s' is ambiguous; possibilities:", {shown});
            for (const Option* option : candidates) message += " '--" + std::string(option->longName) + "'";
            return UsageError(message);
        }
        if (equals != NativeView::npos) {
            return UsageError(
                TrFormat("option '--%s' doesn't allow an argument", {std::string(candidates.front()->longName)}));
        }
        Apply(candidates.front()->action);
    }

    void ShortOptions(NativeView letters) {
        for (std::size_t at = 0; at < letters.size() && !parsed_.exitStatus;) {
            const std::size_t length = CharacterLength(letters, at);
            const Unit unit = letters[at];
            const auto option = std::find_if(kOptions.begin(), kOptions.end(), [unit](const Option& o) {
                return IsAscii(unit) && o.shortName == static_cast<char>(unit);
            });
            if (option == kOptions.end()) {
                return UsageError(TrFormat("invalid option -- '%s'", {DisplayText(letters.substr(at, length))}));
            }
            Apply(option->action);
            at += length;
        }
    }

    void Apply(Action action) {
        CliOptions& options = parsed_.options;
        switch (action) {
            case Action::Scramble: scramble_ = true; break;
            case Action::Restore: restore_ = true; break;
            case Action::Stdout: options.toStdout = true; break;
            case Action::Force: options.force = true; break;
            case Action::Recursive: options.recursive = true; break;
            case Action::Quiet: options.quiet = true; break;
            case Action::Help: return Finish(HelpText());
            case Action::Version: return Finish(VersionText());
        }
    }

    // What only the whole command line shows.
    void Check() {
        CliOptions& options = parsed_.options;
        if (scramble_ && restore_) return UsageError(Tr("-s and -d cannot both be given"));
        if (scramble_) options.direction = Direction::Scramble;
        if (restore_) options.direction = Direction::Restore;
        if (options.files.empty()) return UsageError(Tr("missing file operand"));
        const bool readsInput = std::any_of(options.files.begin(), options.files.end(), IsStandardInput);
        if (readsInput && !options.direction) {
            return UsageError(Tr("standard input (-) needs -s to scramble or -d to restore it"));
        }
    }

    void Finish(std::string output) {
        parsed_.output = std::move(output);
        parsed_.exitStatus = kExitDone;
    }

    void UsageError(const std::string& message) {
        err_ << kProgramName << ": " << message << '\n'
             << TrFormat("Try '%s --help' for more information.", {kProgramName}) << '\n'
             << std::flush;
        parsed_.exitStatus = kExitUsage;
    }

    std::ostream& err_;
    ParsedCommandLine parsed_;
    bool scramble_ = false;
    bool restore_ = false;
};

}  // namespace

bool IsStandardInput(const NativeString& argument) {
    return argument.size() == 1 && argument[0] == static_cast<NativeString::value_type>('-');
}

ParsedCommandLine ParseCommandLine(std::span<const NativeString> args, std::ostream& err) {
    return Parser(err).Parse(args);
}
