#pragma once
// kavro-bench: each benchmark measures our code against a peer doing the same work by the
// most direct means, side by side in one process, and prints
//   NAME ours=<ms> peer=<ms> ratio=<ours/peer>
// with each figure the median of several alternating runs.
#include <QString>
#include <functional>
#include <vector>

namespace bench {

class Reporter {
public:
    explicit Reporter(int runs) : runs_(runs) {}
    // Runs ours and peer alternately `runs` times (after one warm-up each) and prints a line.
    void compare(const QString& name, const std::function<void()>& ours,
                 const std::function<void()>& peer);
    // A figure without a peer: "NAME ours=<ms>".
    void measure(const QString& name, const std::function<void()>& ours);

private:
    int runs_;
};

struct Benchmark {
    QString name;
    std::function<void(Reporter&)> run;
};

std::vector<Benchmark>& registry();

struct Registrar {
    Registrar(const char* name, std::function<void(Reporter&)> run) {
        registry().push_back({QString::fromLatin1(name), std::move(run)});
    }
};

double elapsedMs(const std::function<void()>& fn);

}  // namespace bench

#define KAVRO_BENCH_CAT2(a, b) a##b
#define KAVRO_BENCH_CAT(a, b) KAVRO_BENCH_CAT2(a, b)
// KAVRO_BENCHMARK("name", [](bench::Reporter& r) { ... r.compare("name", ours, peer); });
#define KAVRO_BENCHMARK(name, fn) \
    static const bench::Registrar KAVRO_BENCH_CAT(kavroBench_, __LINE__)(name, fn)
