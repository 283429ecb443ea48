/*
 * Times callables and prints one result line for each comparison or lone measurement. Benchmarks
 * enter the shared registry during static initialization, and main later runs them with a
 * Reporter. It calls each callable once unrecorded, then collects runs_ timings and reduces them
 * to a median.
 */
#include "harness.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace bench {

// A function-local static, so it exists before the first Registrar in another translation unit
// pushes into it, whatever the initialization order.
std::vector<Benchmark>& registry() {
    static std::vector<Benchmark> all;
    return all;
}

double elapsedMs(const std::function<void()>& fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Reporter::compare(const QString& name, const std::function<void()>& ours,
                       const std::function<void()>& peer) {
    elapsedMs(ours);
    elapsedMs(peer);
    std::vector<double> a, b;
    for (int i = 0; i < runs_; ++i) {
        a.push_back(elapsedMs(ours));
        b.push_back(elapsedMs(peer));
    }
    const double ma = median(a), mb = median(b);
    std::printf("%s ours=%.3f peer=%.3f ratio=%.2f\n", qPrintable(name), ma, mb,
                mb > 0 ? ma / mb : 0.0);
    std::fflush(stdout);
}

void Reporter::measure(const QString& name, const std::function<void()>& ours) {
    elapsedMs(ours);
    std::vector<double> a;
    for (int i = 0; i < runs_; ++i) a.push_back(elapsedMs(ours));
    std::printf("%s ours=%.3f\n", qPrintable(name), median(a));
    std::fflush(stdout);
}

}  // namespace bench
