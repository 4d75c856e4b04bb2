#include "app/WorkerTask.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace {

const QEvent::Type ReportEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

TWorkerReceiver::TWorkerReceiver(std::function<void()> onReport)
    : OnReport(std::move(onReport)), Report(new QEvent(ReportEvent)) {}

TWorkerReceiver::~TWorkerReceiver() {
    // Once posted, the event is the queue's, which drops it with its receiver.
    if (!Posted) {
        delete Report;
    }
}

void TWorkerReceiver::Post() {
    Posted = true;
    QCoreApplication::postEvent(this, Report);
}

bool TWorkerReceiver::event(QEvent* event) {
    if (event->type() != ReportEvent) {
        return QObject::event(event);
    }
    // Taken out first, and nothing of the receiver touched after: the report may destroy it.
    const std::function<void()> onReport = std::move(OnReport);
    onReport();
    return true;
}
