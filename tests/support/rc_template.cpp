#include "support/rc_template.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {
namespace {

enum class TokenKind { Word, Text, Comma, Bar };

struct Token {
    TokenKind kind;
    std::string value;
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("resource script: " + what); }

// Words (names and numbers), texts ("" is a quote in them), commas and bars;
// comments and preprocessor lines are skipped.
std::vector<Token> Tokens(const std::string& script) {
    std::vector<Token> tokens;
    bool lineStart = true;
    for (std::size_t i = 0; i < script.size();) {
        const char c = script[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (lineStart && c == '#') {
            i = script.find('\n', i);
        } else if (script.compare(i, 2, "//") == 0) {
            i = script.find('\n', i);
        } else if (script.compare(i, 2, "/*") == 0) {
            const std::size_t end = script.find("*/", i + 2);
            if (end == std::string::npos) Fail("a comment without its end");
            i = end + 2;
        } else if (c == '"') {
            std::string text;
            for (++i;; ++i) {
                if (i >= script.size()) Fail("a text without its closing quote");
                if (script[i] == '"' && i + 1 < script.size() && script[i + 1] == '"') {
                    text += '"';
                    ++i;
                } else if (script[i] == '"') {
                    ++i;
                    break;
                } else {
                    text += script[i];
                }
            }
            tokens.push_back({TokenKind::Text, text});
        } else if (c == ',' || c == '|') {
            tokens.push_back({c == ',' ? TokenKind::Comma : TokenKind::Bar, std::string(1, c)});
            ++i;
        } else {
            const std::size_t start = i;
            while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])) &&
                   std::string_view(",|\"").find(script[i]) == std::string_view::npos) {
                ++i;
            }
            tokens.push_back({TokenKind::Word, script.substr(start, i - start)});
        }
        if (i == std::string::npos) break;
        if (c != '\n' && !std::isspace(static_cast<unsigned char>(c))) lineStart = false;
    }
    return tokens;
}

// One argument of a statement: what stands between two commas.
using Argument = std::vector<Token>;

class Reader {
public:
    explicit Reader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return at_ >= tokens_.size(); }
    const Token& Peek() const {
        if (AtEnd()) Fail("the script ends inside the template");
        return tokens_[at_];
    }
    Token Next() {
        const Token token = Peek();
        ++at_;
        return token;
    }
    bool NextIsWord(std::string_view word) const {
        return !AtEnd() && tokens_[at_].kind == TokenKind::Word && tokens_[at_].value == word;
    }
    void Find(std::string_view first, std::string_view second) {
        for (; at_ + 1 < tokens_.size(); ++at_) {
            if (tokens_[at_].value == first && tokens_[at_ + 1].value == second) {
                at_ += 2;
                return;
            }
        }
        Fail(std::string(first) + " " + std::string(second) + " not found");
    }
    // A statement's arguments: it goes on while a comma or a bar follows.
    std::vector<Argument> Arguments() {
        std::vector<Argument> arguments(1);
        while (true) {
            arguments.back().push_back(Next());
            if (AtEnd()) break;
            const TokenKind following = tokens_[at_].kind;
            if (following == TokenKind::Comma) {
                ++at_;
                arguments.emplace_back();
            } else if (following == TokenKind::Bar) {
                arguments.back().push_back(Next());
            } else {
                break;
            }
        }
        return arguments;
    }

private:
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
};

int Number(const Argument& argument) {
    if (argument.size() != 1 || argument[0].kind != TokenKind::Word) Fail("a number expected");
    const std::string& word = argument[0].value;
    std::size_t used = 0;
    const int value = std::stoi(word, &used, 0);
    if (used != word.size()) Fail("'" + word + "' is no number");
    return value;
}

std::string TextOf(const Argument& argument) {
    if (argument.size() != 1 || argument[0].kind != TokenKind::Text) Fail("a text expected");
    return argument[0].value;
}

std::string WordOf(const Argument& argument) {
    if (argument.size() != 1 || argument[0].kind != TokenKind::Word) Fail("a name expected");
    return argument[0].value;
}

std::vector<std::string> StylesOf(const Argument& argument) {
    std::vector<std::string> styles;
    for (const Token& token : argument) {
        if (token.kind == TokenKind::Word) styles.push_back(token.value);
    }
    return styles;
}

void Place(RcTemplateControl& control, const std::vector<Argument>& arguments, std::size_t from) {
    control.x = Number(arguments.at(from));
    control.y = Number(arguments.at(from + 1));
    control.cx = Number(arguments.at(from + 2));
    control.cy = Number(arguments.at(from + 3));
}

// The resource compiler's argument orders.
RcTemplateControl ControlOf(const std::string& keyword, const std::vector<Argument>& arguments) {
    RcTemplateControl control;
    control.keyword = keyword;
    if (keyword == "CONTROL") {
        if (arguments.size() < 8) Fail("CONTROL with too few arguments");
        control.text = TextOf(arguments[0]);
        control.id = WordOf(arguments[1]);
        control.windowClass = TextOf(arguments[2]);
        std::transform(control.windowClass.begin(), control.windowClass.end(), control.windowClass.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        control.styles = StylesOf(arguments[3]);
        Place(control, arguments, 4);
    } else if (keyword == "LISTBOX" || keyword == "EDITTEXT" || keyword == "COMBOBOX") {
        if (arguments.size() < 5) Fail(keyword + " with too few arguments");
        control.id = WordOf(arguments[0]);
        Place(control, arguments, 1);
        if (arguments.size() > 5) control.styles = StylesOf(arguments[5]);
    } else {
        if (arguments.size() < 6) Fail(keyword + " with too few arguments");
        control.text = TextOf(arguments[0]);
        control.id = WordOf(arguments[1]);
        Place(control, arguments, 2);
        if (arguments.size() > 6) control.styles = StylesOf(arguments[6]);
    }
    return control;
}

}  // namespace

bool RcTemplateControl::HasStyle(std::string_view name) const {
    return std::find(styles.begin(), styles.end(), name) != styles.end();
}

RcTemplate ReadRcTemplate(const std::filesystem::path& script, std::string_view name) {
    std::ifstream in(script, std::ios::binary);
    if (!in) Fail("cannot open " + script.string());
    Reader reader(Tokens(std::string(std::istreambuf_iterator<char>(in), {})));
    reader.Find(name, "DIALOGEX");

    RcTemplate dialog;
    const std::vector<Argument> box = reader.Arguments();
    if (box.size() < 4) Fail("DIALOGEX without its size");
    dialog.width = Number(box[2]);
    dialog.height = Number(box[3]);
    while (!reader.NextIsWord("BEGIN")) {
        const std::string statement = reader.Next().value;
        const std::vector<Argument> arguments = reader.Arguments();
        if (statement == "CAPTION") dialog.caption = TextOf(arguments.at(0));
        if (statement == "FONT") {
            dialog.fontPointSize = Number(arguments.at(0));
            dialog.fontFace = TextOf(arguments.at(1));
        }
    }
    reader.Next();
    while (!reader.NextIsWord("END")) {
        const Token keyword = reader.Next();
        if (keyword.kind != TokenKind::Word) Fail("'" + keyword.value + "' where a control belongs");
        dialog.controls.push_back(ControlOf(keyword.value, reader.Arguments()));
    }
    return dialog;
}

}  // namespace testing_support
