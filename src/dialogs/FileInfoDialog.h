// The dialog of "Informations sur le fichier...": how the active graph's file was read and what
// its columns hold, as plain text; its "Relire..." button asks for the reading options and ends
// the dialog with ReadAgainResult when the user chose some.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "data/Dialect.h"
#include "framework/Dialog.h"

class TFileInfoDialog : public TDialog {
  public:
    // The dialog's result when the file is to be read again in Choice().
    static constexpr int ReadAgainResult = 102;

    // `format`: how the file was read; `rows`: the headings, then one row per column, UTF-8;
    // `current`: the reading options the file was read with, which the options dialog shows
    // first.
    TFileInfoDialog(TWindow* parent, const char* resourceName, const QString& fileName,
                    std::string format, std::vector<std::vector<std::string>> rows,
                    TDialectChoice current);

    const TResponseEntry* Find(const TEventKey& key) const override;
    // The options chosen, after ReadAgainResult.
    const TDialectChoice& Choice() const { return Current; }

  protected:
    void SetupWindow() override;

  private:
    void CmReadAgain();

    QString FileName;
    std::string Format;
    std::vector<std::vector<std::string>> Rows;
    TDialectChoice Current;
};
