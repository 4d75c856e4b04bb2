// The program's messages that more than one place shows: captions of the message boxes and the
// texts they share, each written once here, as the user reads it. The texts of a failed load, by
// its status, are in app/LoadMessages.
#pragma once

#include <QString>

// Captions.
inline QString AllocationErrorCaption() {
    return QStringLiteral("Erreur d'allocation");
}
inline QString CallErrorCaption() {
    return QStringLiteral("Erreur d'appel");
}
inline QString SelectionErrorCaption() {
    return QStringLiteral("Erreur de selection");
}
// The main window's, over the file shown as `fileName`.
inline QString MainWindowCaption(const QString& fileName) {
    return QStringLiteral("Tracé des courbes de ") + fileName;
}
// The main window's, started with no file.
inline QString EmptyMainWindowCaption() {
    return QStringLiteral("Tracé des courbes");
}

// Texts.
inline QString OutOfMemoryText() {
    return QStringLiteral("Mémoire insuffisante");
}
inline QString OutOfMemoryReadingText(const QString& fileName) {
    return QStringLiteral("Mémoire insuffisante pour lire le fichier ") + fileName;
}
// --separator, --decimal or --header-line given with a table's address.
inline QString ReadOptionsOnTableText() {
    return QStringLiteral("Les options de lecture ne s'appliquent pas à une table");
}
// A graph window of the column shown as `name` could not be made.
inline QString WindowNotCreatedText(const QString& name) {
    return QStringLiteral("Impossible de creer le child ") + name;
}
