#include "app/LoadMessages.h"

#include <QStringList>

#include "framework/TextCodec.h"

QString LoadFailureText(TLoadStatus status, const QString& fileName) {
    switch (status) {
        case TLoadStatus::NotFound:
            return QStringLiteral("Fichier ") + fileName + QStringLiteral(" introuvable");
        case TLoadStatus::Changed:
            return QStringLiteral("Le fichier ") + fileName +
                   QStringLiteral(" a changé pendant la lecture");
        case TLoadStatus::BadFormat:
            return QStringLiteral("Mauvais format du fichier ") + fileName;
        case TLoadStatus::Unreadable:
        default:
            return QStringLiteral("Impossible de lire le fichier ") + fileName;
    }
}

QString LoadFailureText(TLoadStatus status, const std::optional<TRefusedField>& refused,
                        const QString& fileName) {
    QString text = LoadFailureText(status, fileName);
    if (status == TLoadStatus::BadFormat && refused) {
        const TRefusedField& where = *refused;
        const QString token = DecodeText(where.Token);
        text += QStringLiteral("\nligne ") + QString::number(where.Line);
        text += where.Column.empty() && where.Why == TRefusedField::TWhy::ExtraField
                    ? QStringLiteral(" : champ en trop « ") + token + QStringLiteral(" »")
                    : QStringLiteral(", colonne « ") + DecodeText(where.Column) +
                          QStringLiteral(" » : « ") + token + QStringLiteral(" »");
    }
    return text;
}

QString ReadErrorCaption() {
    return QStringLiteral("Erreur de lecture");
}

QString IgnoredColumnsText(const TFileReading& reading) {
    QStringList names;
    for (const TColumnReading& column : reading.Columns) {
        if (column.Kind == TColumnKind::Text) {
            names.append(DecodeText(column.Name));
        }
    }
    return names.isEmpty()
               ? QString()
               : QStringLiteral("Colonnes ignorées (texte) : ") + names.join(QStringLiteral(", "));
}
