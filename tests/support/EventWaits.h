// Waiting in tests for what the event loop brings: always for a condition, never for a length of
// time.
#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

// How long a wait may last before the test fails instead of hanging: far beyond what any awaited
// state takes, in any build on a loaded machine.
inline constexpr int kWaitDeadlineMs = 120'000;

// Runs the event loop until `done` holds, looking after each event it handles and at least every
// millisecond.
inline void RunEventsUntil(const std::function<bool()>& done) {
    if (done()) {
        return;
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(kWaitDeadlineMs, &loop, [&loop] {
        ADD_FAILURE() << "the awaited state never came";
        loop.quit();
    });
    loop.exec();
}
