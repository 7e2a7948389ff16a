#pragma once

#include <QCoreApplication>
#include <QtTest>
#include <memory>

// Lets every call queued in the event loop so far run (a handler's call
// queued for later, a zero-time single shot): one queued after them runs
// after them all. A test that must show that something did NOT follow
// later waits for this, not for a fixed time.
inline void runQueuedCalls()
{
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [reached] { *reached = true; }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(*reached, 10000);
}
