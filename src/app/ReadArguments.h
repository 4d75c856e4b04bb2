// The command-line options that say how to read the data file when the reader guesses wrong:
// --separator C, --decimal C, --header-line N. They force that part of the dialect.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/Dialect.h"

// The value of the option at commandLine[i], which may be given once: moves i onto it. False
// with the reason, in French, when the option was `seen` before or has no value.
bool TakeOptionValue(const std::vector<std::string>& commandLine, std::size_t& i, bool& seen,
                     std::string& error);

// Takes the options out of `commandLine` (the program's name first), each with its value,
// leaving the other arguments in order. False with the reason, in French, in `error` (its
// caption is "Erreur d'appel").
bool TakeReadOptions(std::vector<std::string>& commandLine, TDialectChoice& choice,
                     std::string& error);
