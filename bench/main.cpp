// kavro-bench [--filter NAME] [--runs N]
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "harness.h"

int main(int argc, char** argv) {
    // Report benchmarks paint text and widgets: a GUI application, offscreen unless chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable must be set before it.
    QApplication app(argc, argv);
    QString filter;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--filter") && i + 1 < args.size()) {
            filter = args[++i];
        } else if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            // Five is also the minimum: 3 gives 5, 9 gives 9, and text that is not a number
            // converts to 0 and gives 5.
            runs = std::max(5, args[++i].toInt());
        } else {
            std::fprintf(stderr, "usage: kavro-bench [--filter NAME] [--runs N]\n");
            return 2;
        }
    }
    int ran = 0;
    for (const auto& b : bench::registry()) {
        // Matches any part of the name, case included: pg_ selects pg_query_fetch_100k.
        if (!filter.isEmpty() && !b.name.contains(filter)) continue;
        bench::Reporter reporter(runs);
        b.run(reporter);
        ++ran;
    }
    // A filter that matches nothing ends with status 1 rather than a silent success.
    if (ran == 0) {
        std::fprintf(stderr, "kavro-bench: no benchmark matches '%s'\n", qPrintable(filter));
        return 1;
    }
    return 0;
}
