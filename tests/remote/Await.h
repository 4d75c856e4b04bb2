// Waiting in a test for a callback that comes through the event loop.
#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <optional>

// Runs the event loop until `condition` holds, checking it after each event; false when it
// still does not after `capMs`, a bound against a hang, never a measure of anything.
inline bool RunUntil(const std::function<bool()>& condition, int capMs = 120000) {
    QEventLoop loop;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, &loop, &QEventLoop::quit);
    cap.start(capMs);
    while (!condition() && cap.isActive()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return condition();
}

// Starts something with a callback and waits for the callback's value.
template <class T>
T Await(const std::function<void(std::function<void(T)>)>& start) {
    std::optional<T> value;
    start([&value](T v) { value = std::move(v); });
    if (!RunUntil([&] { return value.has_value(); })) {
        ADD_FAILURE() << "no answer came";
        return T{};
    }
    return std::move(*value);
}
