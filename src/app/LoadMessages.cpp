#include "app/LoadMessages.h"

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

QString ReadErrorCaption() {
    return QStringLiteral("Erreur de lecture");
}
