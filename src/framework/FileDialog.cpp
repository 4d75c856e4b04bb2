#include "framework/FileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The dialog's list over Qt's file system model, with the size, type and date columns in French.
class TFrenchFileList : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex file = mapToSource(index);
        const QLocale french(QLocale::French, QLocale::France);
        switch (index.column()) {
            case SizeColumn:
                // A folder shows no size.
                return files->isDir(file) ? QIdentityProxyModel::data(index, role)
                                          : french.formattedDataSize(files->size(file));
            case TypeColumn:
                if (files->fileInfo(file).isRoot()) {
                    return QStringLiteral("Lecteur");
                }
                // A file's type is its MIME type's description, in the program's language.
                return files->isDir(file) ? QStringLiteral("Dossier")
                                          : QIdentityProxyModel::data(index, role);
            case DateColumn:
                return french.toString(files->lastModified(file), QLocale::ShortFormat);
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

  private:
    // The columns of QFileSystemModel.
    enum { SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };
};

}  // namespace

void UseFrenchFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new TFrenchFileList(&dialog));
}
