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

enum class TReadOption { None, Taken, Wrong };

// Whether commandLine[i] is one of the options: Taken, with its value, into `choice`, i moved
// onto the value; Wrong with the reason, in French, in `error`; None for any other argument.
TReadOption TakeReadOption(const std::vector<std::string>& commandLine, std::size_t& i,
                           TDialectChoice& choice, std::string& error);
// What the options say together: false with the reason when the separator is the decimal mark.
bool CheckReadOptions(const TDialectChoice& choice, std::string& error);

// Takes the options out of `commandLine` (the program's name first), each with its value,
// leaving the other arguments in order. False with the reason, in French, in `error` (its
// caption is "Erreur d'appel").
bool TakeReadOptions(std::vector<std::string>& commandLine, TDialectChoice& choice,
                     std::string& error);
