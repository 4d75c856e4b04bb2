#include "app/ReadArguments.h"

#include <optional>
#include <string_view>

#include "resources/ReadOptionTexts.h"

namespace {

std::optional<char> SeparatorOf(std::string_view text) {
    if (text == "," || text == ";" || text == "|") {
        return text[0];
    }
    if (text == "\t" || text == "\\t" || text == "tab" || text == "tabulation") {
        return '\t';
    }
    if (text == " " || text == "blanc" || text == "blancs") {
        return ' ';
    }
    return std::nullopt;
}

}  // namespace

bool TakeOptionValue(const std::vector<std::string>& commandLine, std::size_t& i, bool& seen,
                     std::string& error) {
    if (seen) {
        error = "Option donnée deux fois : " + commandLine[i];
        return false;
    }
    seen = true;
    if (i + 1 == commandLine.size()) {
        error = "Valeur manquante après " + commandLine[i];
        return false;
    }
    ++i;
    return true;
}

TReadOption TakeReadOption(const std::vector<std::string>& commandLine, std::size_t& i,
                           TDialectChoice& choice, std::string& error) {
    const std::string& argument = commandLine[i];
    const bool separator = argument == "--separator";
    const bool decimal = argument == "--decimal";
    const bool header = argument == "--header-line";
    if (!separator && !decimal && !header) {
        return TReadOption::None;
    }
    bool seen = (separator && choice.Separator) || (decimal && choice.Decimal) ||
                (header && choice.HeaderLine);
    if (!TakeOptionValue(commandLine, i, seen, error)) {
        return TReadOption::Wrong;
    }
    const std::string& value = commandLine[i];
    if (separator) {
        choice.Separator = SeparatorOf(value);
        if (!choice.Separator) {
            error =
                "Séparateur incorrect : " + value + " (« , », « ; », « | », « tab » ou « blanc »)";
            return TReadOption::Wrong;
        }
    } else if (decimal) {
        if (value != "." && value != ",") {
            error = "Décimale incorrecte : " + value + " (« . » ou « , »)";
            return TReadOption::Wrong;
        }
        choice.Decimal = value[0];
    } else {
        choice.HeaderLine = HeaderLineOf(value);
        if (!choice.HeaderLine) {
            error = BadHeaderLineText(value);
            return TReadOption::Wrong;
        }
    }
    return TReadOption::Taken;
}

bool CheckReadOptions(const TDialectChoice& choice, std::string& error) {
    if (choice.Separator && choice.Decimal && *choice.Separator == *choice.Decimal) {
        error = SameSeparatorAndDecimalText();
        return false;
    }
    return true;
}

bool TakeReadOptions(std::vector<std::string>& commandLine, TDialectChoice& choice,
                     std::string& error) {
    choice = {};
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const TReadOption option =
            i == 0 ? TReadOption::None : TakeReadOption(commandLine, i, choice, error);
        if (option == TReadOption::Wrong) {
            return false;
        }
        if (option == TReadOption::None) {
            rest.push_back(commandLine[i]);
        }
    }
    if (!CheckReadOptions(choice, error)) {
        return false;
    }
    commandLine = std::move(rest);
    return true;
}
