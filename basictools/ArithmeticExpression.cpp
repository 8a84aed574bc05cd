#include "basictools/ArithmeticExpression.h"

#include "basictools/CException.h"

#include <cmath>

namespace Velbrin {

namespace {

constexpr int kEnd = -1;
// Parentheses and unary operators recurse; a text nested deeper than any real attribute
// is refused before it can exhaust the stack of the (host's) calling thread.
constexpr int kMaxNesting = 256;

// Recursive descent over the text with one shared cursor: each level reads the text
// directly, nothing is tokenised and no tree is built.
class Evaluator {
public:
    using Finder = std::optional<double> (*)(const void*, std::string_view);

    Evaluator(std::string_view text, const void* table, Finder finder)
        : mText(text), mTable(table), mFinder(finder)
    {
    }

    double Run()
    {
        const double result = ParseOr();
        // The operator levels have skipped trailing spaces: anything left is an error.
        if (mPos < mText.size())
            Fail("Unknown character or missing operator");
        return result;
    }

private:
    static bool IsTrue(double value) { return value < 0.0 || value > 0.0; }

    [[noreturn]] void Fail(const std::string& message) const { FailAt(message, mPos); }

    [[noreturn]] void FailAt(const std::string& message, std::size_t position) const
    {
        VELBRIN_THROW(ArithmeticExpression::FormatErrorPosition(message, mText, position));
    }

    void SkipSpaces()
    {
        while (mPos < mText.size() && mText[mPos] == ' ')
            ++mPos;
    }

    // The next non-space byte, or kEnd at the end of the text.
    int Peek()
    {
        SkipSpaces();
        return mPos < mText.size() ? static_cast<unsigned char>(mText[mPos]) : kEnd;
    }

    // The cursor is on the first character of a two-character or word operator: consume
    // the whole operator, spaces between its characters allowed.
    void ExpectOperator(std::string_view op)
    {
        const std::size_t start = mPos;
        for (const char expected : op) {
            SkipSpaces();
            if (mPos >= mText.size() || mText[mPos] != expected) {
                Fail("Unknown operator '" + std::string(mText.substr(start, mPos - start)) + "', did you mean '"
                     + std::string(op) + "' ?");
            }
            ++mPos;
        }
    }

    // Consumes a logical operator written either with a doubled symbol or as a word.
    bool MatchLogical(std::string_view symbol, std::string_view word)
    {
        const int c = Peek();
        if (c == symbol[0])
            ExpectOperator(symbol);
        else if (c == word[0])
            ExpectOperator(word);
        else
            return false;
        return true;
    }

    double ParseOr()
    {
        double left = ParseAnd();
        while (MatchLogical("||", "or")) {
            const double right = ParseAnd();
            left = (IsTrue(left) || IsTrue(right)) ? 1.0 : 0.0;
        }
        return left;
    }

    double ParseAnd()
    {
        double left = ParseEquality();
        while (MatchLogical("&&", "and")) {
            const double right = ParseEquality();
            left = (IsTrue(left) && IsTrue(right)) ? 1.0 : 0.0;
        }
        return left;
    }

    double ParseEquality()
    {
        double left = ParseRelational();
        for (;;) {
            const int c = Peek();
            bool equal;
            if (c == '=') {
                ExpectOperator("==");
                equal = true;
            } else if (c == '!') {
                ExpectOperator("!=");
                equal = false;
            } else {
                return left;
            }
            const double right = ParseRelational();
            left = ((left == right) == equal) ? 1.0 : 0.0;
        }
    }

    double ParseRelational()
    {
        double left = ParseAdditive();
        for (;;) {
            const int c = Peek();
            if (c != '<' && c != '>')
                return left;
            ++mPos;
            const bool orEqual = Peek() == '=';
            if (orEqual)
                ++mPos;
            const double right = ParseAdditive();
            bool result;
            if (c == '<')
                result = orEqual ? left <= right : left < right;
            else
                result = orEqual ? left >= right : left > right;
            left = result ? 1.0 : 0.0;
        }
    }

    double ParseAdditive()
    {
        double left = ParseMultiplicative();
        for (;;) {
            const int c = Peek();
            if (c != '+' && c != '-')
                return left;
            ++mPos;
            const double right = ParseMultiplicative();
            left = c == '+' ? left + right : left - right;
        }
    }

    double ParseMultiplicative()
    {
        double left = ParseUnary();
        for (;;) {
            const int c = Peek();
            switch (c) {
            case '*':
            case '/':
            case '%':
            case '\\':
            case '^':
            case 'M':
            case 'm':
                break;
            default:
                return left;
            }
            ++mPos;
            const double right = ParseUnary();
            switch (c) {
            case '*': left = left * right; break;
            case '/': left = left / right; break;
            case '%': left = std::fmod(left, right); break;
            case '\\': left = std::floor(left / right); break;
            case '^': left = std::pow(left, right); break;
            case 'M': left = left > right ? left : right; break;
            default: left = left < right ? left : right; break;
            }
        }
    }

    // Counts one level of nesting for the lifetime of the guard.
    class NestingGuard {
    public:
        explicit NestingGuard(Evaluator& evaluator) : mEvaluator(evaluator)
        {
            if (++mEvaluator.mDepth > kMaxNesting)
                mEvaluator.Fail("Expression nested too deeply");
        }
        ~NestingGuard() { --mEvaluator.mDepth; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Evaluator& mEvaluator;
    };

    double ParseUnary()
    {
        const int c = Peek();
        if (c != '!' && c != '-' && c != '+')
            return ParsePrimary();
        ++mPos;
        const NestingGuard nesting(*this);
        const double operand = ParseUnary();
        if (c == '!')
            return IsTrue(operand) ? 0.0 : 1.0;
        return c == '-' ? -operand : operand;
    }

    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

    double ParsePrimary()
    {
        const int c = Peek();
        if (c == kEnd)
            Fail("Unexpected end");
        if (c == '(') {
            ++mPos;
            const NestingGuard nesting(*this);
            const double inner = ParseOr();
            if (Peek() != ')')
                Fail("Mismatched parentheses");
            ++mPos;
            return inner;
        }
        if (IsDigit(c) || c == '.')
            return ParseNumber();
        return ParseName();
    }

    // Decimal digits, optionally a point and more digits; spaces between them are skipped.
    double ParseNumber()
    {
        double value = 0.0;
        while (IsDigit(Peek())) {
            value = value * 10.0 + (mText[mPos] - '0');
            ++mPos;
        }
        if (Peek() == '.') {
            ++mPos;
            double divisor = 10.0;
            while (IsDigit(Peek())) {
                value += (mText[mPos] - '0') / divisor;
                divisor *= 10.0;
                ++mPos;
            }
        }
        return value;
    }

    // A constant name runs to the next separator; a braced stretch {...} belongs to the
    // name whole, separators included.
    double ParseName()
    {
        const std::size_t start = mPos;
        std::size_t end = start;
        while (end < mText.size()) {
            const char c = mText[end];
            if (ArithmeticExpression::kSeparators.find(c) != std::string_view::npos)
                break;
            if (c == '{') {
                const std::size_t close = mText.find('}', end + 1);
                if (close != std::string_view::npos) {
                    end = close + 1;
                    continue;
                }
            }
            ++end;
        }
        if (end == start)
            Fail("Missing operand");
        const std::string_view name = mText.substr(start, end - start);
        const std::optional<double> value = mFinder(mTable, name);
        if (!value)
            FailAt("Unknown constant: " + std::string(name), start);
        mPos = end;
        return *value;
    }

    std::string_view mText;
    const void* mTable;
    Finder mFinder;
    std::size_t mPos = 0;
    int mDepth = 0;
};

} // namespace

double ArithmeticExpression::Parse(std::string_view text)
{
    static const ArithmeticConstants kNoConstants;
    return Parse(text, kNoConstants);
}

std::string ArithmeticExpression::FormatErrorPosition(std::string message, std::string_view text, std::size_t position)
{
    message.reserve(message.size() + text.size() + position + 20);
    message += " in expression:\n";
    message += text;
    message += '\n';
    message.append(position, ' ');
    message += "^\n";
    return message;
}

double ArithmeticExpression::Evaluate(std::string_view text, const void* table, ConstantFinder finder)
{
    return Evaluator(text, table, finder).Run();
}

} // namespace Velbrin
