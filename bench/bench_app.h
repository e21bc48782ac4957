#pragma once
// The start of a benchmark that needs the application: offscreen unless the caller chose a
// platform, settings in a scratch folder (never the user's), the layers started in order
// and shut down in reverse around the measurement.

#include <QApplication>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

using BenchLayer = std::pair<void (*)(), void (*)()>;

inline int RunBenchApp(int argc, char** argv, std::initializer_list<BenchLayer> layers,
                       int (*measure)()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("RL_CONFIG_DIR", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    for (const BenchLayer& layer : layers)
        layer.first();
    const int result = measure();
    for (auto it = std::rbegin(layers); it != std::rend(layers); ++it)
        it->second();
    return result;
}
