// What is said of reading options the user gave that no file can be read with, on the command
// line and in the dialog of "Relire...": plain UTF-8, for the layers without Qt too.
#pragma once

#include <string>
#include <string_view>

inline std::string SameSeparatorAndDecimalText() {
    return "Le séparateur et la décimale ne peuvent être le même caractère";
}
inline std::string BadHeaderLineText(std::string_view given) {
    return "Ligne d'en-tête incorrecte : " + std::string(given) +
           " (un numéro de ligne, 0 pour aucune)";
}
