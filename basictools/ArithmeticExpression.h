#pragma once
// Evaluator of the arithmetic expressions that numeric XML attributes may hold:
// numbers, named constants, + - * / % \ ^ M m, comparisons, and/or, in one pass.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Velbrin {

// Hash of texts that also accepts views, so that a table keyed by std::string can be
// searched with a std::string_view without building a string.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// The arithmetic constants of a parsing context (name -> value), searched by hash.
using ArithmeticConstants = std::unordered_map<std::string, double, TransparentStringHash, std::equal_to<>>;
// Variables that a caller fills just before an evaluation (name -> value), ordered.
using ArithmeticVariables = std::map<std::string, double, std::less<>>;

// The value of a constant in any table from a text to a number, found without copying
// the name when the table allows it; empty when the name is not there.
template <class Table>
std::optional<double> FindArithmeticConstant(const Table& constants, std::string_view name)
{
    if constexpr (requires { constants.find(name); }) {
        const auto found = constants.find(name);
        if (found == constants.end())
            return std::nullopt;
        return static_cast<double>(found->second);
    } else {
        const auto found = constants.find(std::string(name));
        if (found == constants.end())
            return std::nullopt;
        return static_cast<double>(found->second);
    }
}

class ArithmeticExpression {
public:
    // Evaluates the text over the constants table (any map from a text to a number) and
    // returns the result. Throws CException, with the failing position marked, on any error.
    template <class Table>
    static double Parse(std::string_view text, const Table& constants)
    {
        return Evaluate(text, &constants, &FindInTable<Table>);
    }

    // Evaluates the text with no constants at all.
    static double Parse(std::string_view text);

    // Appends to the message the expression and a caret under the given byte position:
    // message + " in expression:\n" + text + "\n" + spaces + "^\n".
    static std::string FormatErrorPosition(std::string message, std::string_view text, std::size_t position);

    // Names of constants end at one of these bytes.
    static constexpr std::string_view kSeparators = " ()*/\\%+-<>=!&|";

private:
    using ConstantFinder = std::optional<double> (*)(const void* table, std::string_view name);

    static double Evaluate(std::string_view text, const void* table, ConstantFinder finder);

    template <class Table>
    static std::optional<double> FindInTable(const void* table, std::string_view name);
};

template <class Table>
std::optional<double> ArithmeticExpression::FindInTable(const void* table, std::string_view name)
{
    return FindArithmeticConstant(*static_cast<const Table*>(table), name);
}

} // namespace Velbrin
