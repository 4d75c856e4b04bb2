// Windows for in-process tests: a shown MDI client over the program's resources, and sizing a
// child so that its client area has an exact size.
#pragma once

#include <QCoreApplication>
#include <QMdiArea>
#include <memory>
#include <ostream>

#include "framework/Mdi.h"
#include "framework/Module.h"
#include "resources/Resources.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class TTestClient {
  public:
    TTestClient() : Module(ProgramResources()) {
        TModule::SetDefault(&Module);
        Client = std::make_unique<TMDIClient>();
        Client->Create();
        Client->GetHandle()->resize(1000, 800);
        Client->GetHandle()->show();
    }
    ~TTestClient() {
        Client.reset();
        TModule::SetDefault(nullptr);
    }

    TMDIClient& operator*() { return *Client; }
    TMDIClient* operator->() { return Client.get(); }

    // Resizes the child's MDI frame so that its client area is `width` x `height`.
    static void SetClientSize(TMDIChild& child, int width, int height) {
        QWidget* inner = child.GetHandle();
        QWidget* frame = child.GetFrame();
        frame->resize(frame->size() + (QSize(width, height) - inner->size()));
        QCoreApplication::processEvents();
    }

    // Lets deferred deletions (closed children) happen.
    static void Flush() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

  private:
    TModule Module;
    std::unique_ptr<TMDIClient> Client;
};
