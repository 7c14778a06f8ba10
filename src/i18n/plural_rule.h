#pragma once
// Which plural form of a translation goes with a number, as the catalog's
// header says ("Plural-Forms: nplurals=2; plural=(n != 1);"): gettext's rule,
// a C expression over n, read once and evaluated per lookup.

#include <memory>
#include <string_view>
#include <vector>

namespace z8x::i18n {

class PluralRule {
public:
    // English's rule: one form for 1, another for every other number.
    PluralRule();
    // The rule of a catalog's header (its "Plural-Forms:" line); a header
    // without one, or one that does not read, gives English's rule.
    static PluralRule FromHeader(std::string_view header);
    // The rule of an expression alone ("n != 1"); nothing when it does not read.
    static std::unique_ptr<PluralRule> FromExpression(std::string_view expression, int forms);

    int Forms() const { return forms_; }
    // The form for `n`, always below Forms().
    int FormFor(unsigned long n) const;

    // An operation of the expression; its operands are earlier nodes.
    struct Node {
        enum class Op {
            Number,
            N,
            Not,
            Negate,
            Multiply,
            Divide,
            Remainder,
            Add,
            Subtract,
            Less,
            LessEqual,
            Greater,
            GreaterEqual,
            Equal,
            NotEqual,
            And,
            Or,
            Choose
        };
        Op op = Op::Number;
        unsigned long value = 0;
        int a = -1, b = -1, c = -1;
    };

private:
    int forms_ = 2;
    std::vector<Node> nodes_;  // nodes_.back() is the root
};

}  // namespace z8x::i18n
