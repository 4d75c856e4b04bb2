// A module: the resources of the program, and the modal run of its dialogs.
#pragma once

#include <QIcon>
#include <QString>
#include <string_view>

#include "framework/ResourceTypes.h"

class TDialog;

class TModule {
  public:
    explicit TModule(const TResourceSet& resources) : Resources(resources) {}

    // The module that windows built without one use.
    static TModule& Default();
    static void SetDefault(TModule* module);

    const TDialogTemplate* FindDialog(std::string_view name) const;  // ignores case
    const TMenuResource* FindMenu(std::string_view name) const;
    const TAcceleratorTableResource* FindAccelerators(std::string_view name) const;
    // Null when the string table has no such string.
    const char* LoadString(uint32_t id) const;
    QIcon LoadIcon(std::string_view name) const;
    QString IconPath(std::string_view name) const;
    QString BitmapPath(uint32_t id) const;

    // Runs the dialog modally, deletes it and returns its result.
    int ExecDialog(TDialog* dialog);

  private:
    const TResourceSet& Resources;
};
