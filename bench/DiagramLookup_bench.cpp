// The FAA chart results page read into chart rows, when one link on it is
// left unclosed and ".pdf" follows it thousands of times: the work must grow
// with the page's size alone (the same bytes per second at every size), so a
// 9 MB page takes a moment, not an hour.
// Target: the 9 MB page in well under a second, at the throughput of the small ones.

#include <benchmark/benchmark.h>

#include <string>

#include "faa/DiagramLookup.h"

namespace {

// Chart rows as the FAA writes them, then one link that never closes.
std::string unclosedPage(std::size_t size) {
    std::string page;
    for (int i = 0; i < 50; ++i)
        page += "<tr><td>IAP</td><td><a href=\"https://aeronav.faa.gov/d-tpp/2611/00426IL" + std::to_string(i) +
                ".pdf\">ILS OR LOC RWY " + std::to_string(i) + "</a></td></tr>\n";
    page += "<tr><td>IAP</td><td><a href=\"https://aeronav.faa.gov/d-tpp/2611/";
    while (page.size() < size) page += "00426IL23.pdf ";
    return page;
}

void RowsOfAPageWithAnUnclosedLink(benchmark::State& state) {
    const std::string page = unclosedPage(static_cast<std::size_t>(state.range(0)) * 1024);
    for (auto _ : state) {
        const std::vector<std::string> rows = DiagramLookup::Rows(page);
        if (rows.size() != 50) state.SkipWithError("the rows before the unclosed link were not all read");
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(RowsOfAPageWithAnUnclosedLink)->Arg(400)->Arg(3 * 1024)->Arg(9 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
