#include "i18n/plural_rule.h"

#include <cctype>
#include <optional>
#include <string>

namespace z8x::i18n {

namespace {

using Node = PluralRule::Node;
using Op = Node::Op;

// Recursive descent over C's precedence: ?: || && ==,!= <,<=,>,>= +,- *,/,% unary.
class Parser {
public:
    Parser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    std::optional<int> Whole() {
        const auto root = Choice();
        Skip();
        if (!root || at_ != text_.size()) return std::nullopt;
        return root;
    }

private:
    static constexpr int kMaxDepth = 64;

    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool Take(std::string_view token) {
        Skip();
        if (text_.substr(at_, token.size()) != token) return false;
        // "<" is not the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!" || token == "=")) {
            return false;
        }
        at_ += token.size();
        return true;
    }
    int Add(Op op, int a = -1, int b = -1, int c = -1, unsigned long value = 0) {
        nodes_.push_back(Node{op, value, a, b, c});
        return static_cast<int>(nodes_.size()) - 1;
    }

    std::optional<int> Choice() {
        if (++depth_ > kMaxDepth) return std::nullopt;
        auto condition = Binary(0);
        if (condition && Take("?")) {
            const auto yes = Choice();
            if (!yes || !Take(":")) return std::nullopt;
            const auto no = Choice();
            if (!no) return std::nullopt;
            condition = Add(Op::Choose, *condition, *yes, *no);
        }
        --depth_;
        return condition;
    }

    // Levels from the loosest: each a list of its operators.
    struct Level {
        std::string_view tokens[4];
        Op ops[4];
    };
    static constexpr Level kLevels[] = {
        {{"||"}, {Op::Or}},
        {{"&&"}, {Op::And}},
        {{"==", "!="}, {Op::Equal, Op::NotEqual}},
        {{"<=", ">=", "<", ">"}, {Op::LessEqual, Op::GreaterEqual, Op::Less, Op::Greater}},
        {{"+", "-"}, {Op::Add, Op::Subtract}},
        {{"*", "/", "%"}, {Op::Multiply, Op::Divide, Op::Remainder}},
    };

    std::optional<int> Binary(std::size_t level) {
        if (level == std::size(kLevels)) return Unary();
        auto left = Binary(level + 1);
        while (left) {
            const Level& ops = kLevels[level];
            std::optional<Op> found;
            for (std::size_t i = 0; i < 4 && !ops.tokens[i].empty(); ++i) {
                if (Take(ops.tokens[i])) {
                    found = ops.ops[i];
                    break;
                }
            }
            if (!found) break;
            const auto right = Binary(level + 1);
            if (!right) return std::nullopt;
            left = Add(*found, *left, *right);
        }
        return left;
    }

    std::optional<int> Unary() {
        if (++depth_ > kMaxDepth) return std::nullopt;
        std::optional<int> result;
        if (Take("!")) {
            if (const auto operand = Unary()) result = Add(Op::Not, *operand);
        } else if (Take("-")) {
            if (const auto operand = Unary()) result = Add(Op::Negate, *operand);
        } else if (Take("(")) {
            result = Choice();
            if (result && !Take(")")) result.reset();
        } else if (Take("n")) {
            result = Add(Op::N);
        } else {
            Skip();
            unsigned long value = 0;
            const std::size_t start = at_;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && at_ - start < 9) {
                value = value * 10 + static_cast<unsigned long>(text_[at_++] - '0');
            }
            if (at_ > start) result = Add(Op::Number, -1, -1, -1, value);
        }
        --depth_;
        return result;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::vector<Node>& nodes_;
};

unsigned long Evaluate(const std::vector<Node>& nodes, int at, unsigned long n) {
    const Node& node = nodes[static_cast<std::size_t>(at)];
    const auto a = [&] { return Evaluate(nodes, node.a, n); };
    const auto b = [&] { return Evaluate(nodes, node.b, n); };
    switch (node.op) {
        case Op::Number: return node.value;
        case Op::N: return n;
        case Op::Not: return a() == 0;
        case Op::Negate: return 0 - a();
        case Op::Multiply: return a() * b();
        case Op::Divide: {
            const unsigned long d = b();
            return d == 0 ? 0 : a() / d;
        }
        case Op::Remainder: {
            const unsigned long d = b();
            return d == 0 ? 0 : a() % d;
        }
        case Op::Add: return a() + b();
        case Op::Subtract: return a() - b();
        case Op::Less: return a() < b();
        case Op::LessEqual: return a() <= b();
        case Op::Greater: return a() > b();
        case Op::GreaterEqual: return a() >= b();
        case Op::Equal: return a() == b();
        case Op::NotEqual: return a() != b();
        case Op::And: return a() != 0 && b() != 0;
        case Op::Or: return a() != 0 || b() != 0;
        case Op::Choose: return a() != 0 ? b() : Evaluate(nodes, node.c, n);
    }
    return 0;
}

// The value of `key` among the header's "key=value;" parts.
std::optional<std::string_view> ValueOf(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view name = part.substr(0, equals);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name == key) return part.substr(equals + 1);
    }
    return std::nullopt;
}

}  // namespace

PluralRule::PluralRule() { nodes_ = {Node{Op::N}, Node{Op::Number, 1}, Node{Op::NotEqual, 0, 0, 1}}; }

std::unique_ptr<PluralRule> PluralRule::FromExpression(std::string_view expression, int forms) {
    if (forms < 1 || forms > 16) return nullptr;
    auto rule = std::make_unique<PluralRule>();
    rule->nodes_.clear();
    rule->forms_ = forms;
    Parser parser(expression, rule->nodes_);
    const auto root = parser.Whole();
    if (!root || *root != static_cast<int>(rule->nodes_.size()) - 1) return nullptr;
    return rule;
}

PluralRule PluralRule::FromHeader(std::string_view header) {
    const auto line = header.find("Plural-Forms:");
    if (line == std::string_view::npos) return {};
    std::string_view forms = header.substr(line + 13);
    forms = forms.substr(0, forms.find('\n'));
    const auto count = ValueOf(forms, "nplurals");
    const auto plural = ValueOf(forms, "plural");
    if (!count || !plural) return {};
    int n = 0;
    for (const char c : *count) {
        if (c == ' ') continue;
        if (c < '0' || c > '9' || n > 100) return {};
        n = n * 10 + (c - '0');
    }
    auto rule = FromExpression(*plural, n);
    return rule ? std::move(*rule) : PluralRule{};
}

int PluralRule::FormFor(unsigned long n) const {
    const unsigned long form = Evaluate(nodes_, static_cast<int>(nodes_.size()) - 1, n);
    return form < static_cast<unsigned long>(forms_) ? static_cast<int>(form) : 0;
}

}  // namespace z8x::i18n
