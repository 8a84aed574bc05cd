// Cost of evaluating typical attribute expressions: plain numbers, constants looked
// up by hash or in an ordered map, and a longer condition.
#include "basictools/ArithmeticExpression.h"

#include <benchmark/benchmark.h>

namespace {

using Velbrin::ArithmeticConstants;
using Velbrin::ArithmeticExpression;
using Velbrin::ArithmeticVariables;

const char* const kExpressions[] = {
    "42",
    "KNOB_W*2 + MARGIN",
    "(SCREEN_W - 2*MARGIN) \\ COLUMNS M 1",
    "INDEX >= 3 and INDEX < 12 || MODE == 2 && !LOCKED",
};

template <class Table>
Table MakeTable()
{
    Table table;
    for (int i = 0; i < 200; ++i)
        table.emplace("CONST_" + std::to_string(i), i);
    table.emplace("KNOB_W", 48);
    table.emplace("MARGIN", 6);
    table.emplace("SCREEN_W", 1280);
    table.emplace("COLUMNS", 8);
    table.emplace("INDEX", 5);
    table.emplace("MODE", 2);
    table.emplace("LOCKED", 0);
    return table;
}

template <class Table>
void BM_Parse(benchmark::State& state)
{
    const Table table = MakeTable<Table>();
    const char* text = kExpressions[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(ArithmeticExpression::Parse(text, table));
}

BENCHMARK_TEMPLATE(BM_Parse, ArithmeticConstants)->DenseRange(0, 3);
BENCHMARK_TEMPLATE(BM_Parse, ArithmeticVariables)->DenseRange(0, 3);

} // namespace
