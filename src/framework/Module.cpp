#include "framework/Module.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "framework/Dialog.h"

namespace {
TModule* DefaultModule = nullptr;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

const TResourceSet& EmptyResources() {
    static const TResourceSet empty{};
    return empty;
}
}  // namespace

TModule& TModule::Default() {
    if (!DefaultModule) {
        static TModule empty(EmptyResources());
        return empty;
    }
    return *DefaultModule;
}

void TModule::SetDefault(TModule* module) {
    DefaultModule = module;
}

const TDialogTemplate* TModule::FindDialog(std::string_view name) const {
    for (const auto& d : Resources.Dialogs) {
        if (SameIgnoringCase(d.Name, name)) {
            return &d;
        }
    }
    return nullptr;
}

const TMenuResource* TModule::FindMenu(std::string_view name) const {
    for (const auto& m : Resources.Menus) {
        if (SameIgnoringCase(m.Name, name)) {
            return &m;
        }
    }
    return nullptr;
}

const TAcceleratorTableResource* TModule::FindAccelerators(std::string_view name) const {
    for (const auto& a : Resources.Accelerators) {
        if (SameIgnoringCase(a.Name, name)) {
            return &a;
        }
    }
    return nullptr;
}

const char* TModule::LoadString(uint32_t id) const {
    for (const auto& s : Resources.Strings) {
        if (s.Id == id) {
            return s.Text;
        }
    }
    return nullptr;
}

QString TModule::IconPath(std::string_view name) const {
    for (const auto& icon : Resources.Icons) {
        if (SameIgnoringCase(icon.Name, name)) {
            return QString::fromUtf8(icon.Path);
        }
    }
    return {};
}

QIcon TModule::LoadIcon(std::string_view name) const {
    const QString path = IconPath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QString TModule::BitmapPath(uint32_t id) const {
    for (const auto& b : Resources.Bitmaps) {
        if (b.Id == id) {
            return QString::fromUtf8(b.Path);
        }
    }
    return {};
}

int TModule::ExecDialog(TDialog* dialog) {
    const int result = dialog->Execute();
    delete dialog;
    return result;
}
