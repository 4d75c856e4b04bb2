// What the user is told when the data file cannot be loaded: the same texts at start-up and for
// --export.
#pragma once

#include <QString>
#include <optional>

#include "data/Loader.h"

// The message of a load that ended with `status` (neither Ok nor Cancelled), for the file shown
// as `fileName`; its caption is ReadErrorCaption().
QString LoadFailureText(TLoadStatus status, const QString& fileName);
// The same, with where a delimited file was `refused` when it was for one of its fields: a
// second line that says so, "ligne 7, colonne « x » : « 1.2.3 »".
QString LoadFailureText(TLoadStatus status, const std::optional<TRefusedField>& refused,
                        const QString& fileName);
QString ReadErrorCaption();

// The status bar's note of the columns of words a file was read without, "Colonnes ignorées
// (texte) : état, note"; empty when there are none.
QString IgnoredColumnsText(const TFileReading& reading);
