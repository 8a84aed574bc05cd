#include "basictools/ArithmeticExpression.h"
#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Velbrin::ArithmeticConstants;
using Velbrin::ArithmeticExpression;
using Velbrin::ArithmeticVariables;
using Velbrin::CException;

namespace {

struct ResultCase {
    const char* text;
    double expected;
};

// The message of an evaluator error, without the source position CException appends.
std::string ErrorMessage(std::string_view text, const ArithmeticConstants& constants = {})
{
    try {
        ArithmeticExpression::Parse(text, constants);
    } catch (const CException& e) {
        std::string what = e.what();
        const auto marker = what.rfind("^\n");
        return marker == std::string::npos ? what : what.substr(0, marker + 2);
    }
    ADD_FAILURE() << "no error for '" << text << "'";
    return {};
}

std::string Marked(const std::string& message, std::string_view text, std::size_t position)
{
    return message + " in expression:\n" + std::string(text) + "\n" + std::string(position, ' ') + "^\n";
}

} // namespace

TEST(ArithmeticExpression, Results)
{
    const ArithmeticConstants constants{{"W", 10.0}, {"Max", 7.0}, {"{A B}", 3.0}, {"b", 2.0}, {"x", 4.0}};
    const ResultCase cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"7 \\ 2", 3},
        {"-7 \\ 2", -4},
        {"7 % 3", 1},
        {"-7 % 3", -1},
        {"2 M 5", 5},
        {"2 m 5", 2},
        {"2^10", 1024},
        {"3 > 2 and 2 >= 2", 1},
        {"1 == 1.0", 1},
        {"!0", 1},
        {"!5", 0},
        {"--3", 3},
        {"1 2", 12},
        {".25", 0.25},
        {"W*2", 20},
        {"  42  ", 42},
        {"2 ^ 3 ^ 2", 64},
        {"2 * 3 ^ 2", 36},
        {"-2 ^ 2", 4},
        {"1 < 2 < 3", 1},
        {"3 < 2 < 1", 1},
        {"1 2 . 5", 12.5},
        {"1 < = 2", 1},
        {"2 > = 3", 0},
        {"1 = = 1", 1},
        {"1 ! = 1", 0},
        {"0 | | 1", 1},
        {"1 & & 0", 0},
        {"0 o r 0", 0},
        {"1 a n d 1", 1},
        {"x orb", 1},
        {"0 or 0", 0},
        {"1 && 2", 1},
        {"-1 && 0.5", 1},
        {"1 != 2", 1},
        {"2 <= 1", 0},
        {"+++4", 4},
        {"!!3", 1},
        {"-(2+3)", -5},
        {"10 - 2 - 3", 5},
        {"8 / 2 / 2", 2},
        {"Max M 3", 7},
        {"2*Max", 14},
        {"{A B}+1", 4},
        {"{A B}*W", 30},
        {"1 + 2 * 3 == 7 && 4 > 3 || 0", 1},
        {"5.", 5},
        {"007", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ArithmeticExpression::Parse(c.text, constants), c.expected);
    }
}

TEST(ArithmeticExpression, IeeeResultsWithoutErrors)
{
    EXPECT_EQ(ArithmeticExpression::Parse("1/0"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(ArithmeticExpression::Parse("0/0")));
    EXPECT_TRUE(std::isnan(ArithmeticExpression::Parse("1 % 0")));
    // NaN and -0 count as false.
    EXPECT_EQ(ArithmeticExpression::Parse("!(0/0)"), 1.0);
    EXPECT_EQ(ArithmeticExpression::Parse("!(-0)"), 1.0);
    EXPECT_EQ(ArithmeticExpression::Parse("(0/0) || 0"), 0.0);
    EXPECT_EQ(ArithmeticExpression::Parse("(0/0) == (0/0)"), 0.0);
}

TEST(ArithmeticExpression, BothConstantTableKindsGiveTheSameResults)
{
    const ArithmeticConstants hashed{{"speed", 2.5}, {"n", 4}};
    const ArithmeticVariables ordered{{"speed", 2.5}, {"n", 4}};
    const std::map<std::string, double> plain{{"speed", 2.5}, {"n", 4}};
    for (const char* text : {"speed*n", "n M speed", "speed < n and n > 3"}) {
        SCOPED_TRACE(text);
        const double expected = ArithmeticExpression::Parse(text, hashed);
        EXPECT_EQ(ArithmeticExpression::Parse(text, ordered), expected);
        EXPECT_EQ(ArithmeticExpression::Parse(text, plain), expected);
    }
    EXPECT_EQ(ArithmeticExpression::Parse("1+1", ArithmeticVariables{}), 2.0);
}

TEST(ArithmeticExpression, TextNeedsNoTerminatingZero)
{
    const std::string buffer = "12+3garbage";
    EXPECT_EQ(ArithmeticExpression::Parse(std::string_view(buffer.data(), 4)), 15.0);
}

TEST(ArithmeticExpression, ErrorsMarkTheCursor)
{
    const ArithmeticConstants constants{{"W", 10.0}};
    struct ErrorCase {
        std::string text;
        std::string message;
        std::size_t position;
    };
    const ErrorCase cases[] = {
        {"1 + * 2", "Missing operand", 4},
        {"", "Unexpected end", 0},
        {"   ", "Unexpected end", 3},
        {"(5", "Mismatched parentheses", 2},
        {"(5 6 7", "Mismatched parentheses", 6},
        {"(1 2", "Mismatched parentheses", 4},
        {"1 = 1", "Unknown operator '= ', did you mean '==' ?", 4},
        {"1 =", "Unknown operator '=', did you mean '==' ?", 3},
        {"1 | 0", "Unknown operator '| ', did you mean '||' ?", 4},
        {"1 & 0", "Unknown operator '& ', did you mean '&&' ?", 4},
        {"1 ! 0", "Unknown operator '! ', did you mean '!=' ?", 4},
        {"W ob", "Unknown operator 'o', did you mean 'or' ?", 3},
        {"W an 1", "Unknown operator 'an ', did you mean 'and' ?", 5},
        {"w*2", "Unknown constant: w", 0},
        {"2 + wid", "Unknown constant: wid", 4},
        {"1 2 W", "Unknown character or missing operator", 4},
        {"1.2.3", "Unknown character or missing operator", 3},
        {"2W", "Unknown character or missing operator", 1},
        {"(1))", "Unknown character or missing operator", 3},
        {"1+", "Unexpected end", 2},
        {"(", "Unexpected end", 1},
        {"()", "Missing operand", 1},
        {"2 * / 3", "Missing operand", 4},
        {"1\t+1", "Unknown character or missing operator", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorMessage(c.text, constants), Marked(c.message, c.text, c.position));
    }
    // A zero byte is leftover text (what() stops at it, so only the head is compared).
    EXPECT_EQ(ErrorMessage(std::string("1\0", 2)), "Unknown character or missing operator in expression:\n1");
}

TEST(ArithmeticExpression, ErrorMessageLayout)
{
    // One, space, plus, space, star, space, two: four spaces and the caret under the star.
    try {
        ArithmeticExpression::Parse("1 + * 2");
        FAIL();
    } catch (const CException& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("Missing operand in expression:\n1 + * 2\n    ^\n(", 0), 0u) << what;
        EXPECT_NE(what.find("ArithmeticExpression.cpp:"), std::string::npos) << what;
        EXPECT_EQ(what.back(), ')');
    }
    EXPECT_EQ(ArithmeticExpression::FormatErrorPosition("Oops", "ab", 1), "Oops in expression:\nab\n ^\n");
}

TEST(ArithmeticExpression, BracedNames)
{
    const ArithmeticConstants constants{{"{A B}", 3.0}, {"{x", 1.0}, {"p{a+b}q", 5.0}};
    // A braced stretch may hold separators; the braces belong to the looked-up name.
    EXPECT_EQ(ArithmeticExpression::Parse("{A B} + {A B}", constants), 6.0);
    EXPECT_EQ(ArithmeticExpression::Parse("p{a+b}q*2", constants), 10.0);
    // An unclosed brace is an ordinary byte of the name.
    EXPECT_EQ(ArithmeticExpression::Parse("{x+1", constants), 2.0);
    EXPECT_EQ(ErrorMessage("{A C}", constants), Marked("Unknown constant: {A C}", "{A C}", 0));
    EXPECT_EQ(ErrorMessage("A B", constants), Marked("Unknown constant: A", "A B", 0));
}

TEST(ArithmeticExpression, OperatorLettersAfterAnOperand)
{
    const ArithmeticConstants constants{{"max", 9.0}, {"M2", 4.0}, {"a", 1.0}};
    // After an operand, m and M are the min and max operators, not names.
    EXPECT_EQ(ArithmeticExpression::Parse("max", constants), 9.0);
    EXPECT_EQ(ArithmeticExpression::Parse("M2", constants), 4.0);
    EXPECT_EQ(ErrorMessage("3 max", constants), Marked("Unknown constant: ax", "3 max", 3));
    EXPECT_EQ(ArithmeticExpression::Parse("1 and a", constants), 1.0);
}

TEST(ArithmeticExpression, BothSidesOfLogicalOperatorsAreEvaluated)
{
    // No short-circuit: an error on the right side is raised even when the left decides.
    EXPECT_EQ(ErrorMessage("1 || nope"), Marked("Unknown constant: nope", "1 || nope", 5));
    EXPECT_EQ(ErrorMessage("0 && nope"), Marked("Unknown constant: nope", "0 && nope", 5));
}

TEST(ArithmeticExpression, DeepNestingIsRefusedNotOverflowed)
{
    const std::string nested = std::string(200, '(') + "1" + std::string(200, ')');
    EXPECT_EQ(ArithmeticExpression::Parse(nested), 1.0);
    EXPECT_EQ(ArithmeticExpression::Parse(std::string(200, '-') + "1"), 1.0);

    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(ErrorMessage(deep).rfind("Expression nested too deeply in expression:\n", 0), 0u);
    const std::string unary = std::string(100000, '!') + "0";
    EXPECT_EQ(ErrorMessage(unary), Marked("Expression nested too deeply", unary, 257));
}
