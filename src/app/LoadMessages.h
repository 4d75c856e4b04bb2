// What the user is told when the data file cannot be loaded: the same texts at start-up and for
// --export.
#pragma once

#include <QString>

#include "data/Loader.h"

// The message of a load that ended with `status` (neither Ok nor Cancelled), for the file shown
// as `fileName`; its caption is ReadErrorCaption().
QString LoadFailureText(TLoadStatus status, const QString& fileName);
// The same for a load's result: a delimited file refused for one of its fields gets a second
// line that says where, "ligne 7, colonne « x » : « 1.2.3 »".
QString LoadFailureText(const TLoadResult& result, const QString& fileName);
QString ReadErrorCaption();

// The status bar's note of the columns of words a file was read without, "Colonnes ignorées
// (texte) : état, note"; empty when there are none.
QString IgnoredColumnsText(const TFileReading& reading);
