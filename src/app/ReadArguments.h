// The command-line options that say how to read the data file when the reader guesses wrong:
// --separator C, --decimal C, --header-line N. They force that part of the dialect.
#pragma once

#include <string>
#include <vector>

#include "data/Dialect.h"

// Takes the options out of `commandLine` (the program's name first), each with its value,
// leaving the other arguments in order. False with the reason, in French, in `error` (its
// caption is "Erreur d'appel").
bool TakeReadOptions(std::vector<std::string>& commandLine, TDialectChoice& choice,
                     std::string& error);
