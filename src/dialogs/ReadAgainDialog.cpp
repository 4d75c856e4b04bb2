#include "dialogs/ReadAgainDialog.h"

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "framework/Controls.h"
#include "resources/Messages.h"
#include "resources/ReadOptionTexts.h"

namespace {

struct TMarkEntry {
    const char* Text;
    char Mark;
};

constexpr std::array<TMarkEntry, 5> Separators{{
    {"Virgule ( , )", ','},
    {"Point-virgule ( ; )", ';'},
    {"Tabulation", '\t'},
    {"Barre verticale ( | )", '|'},
    {"Blancs", ' '},
}};

constexpr std::array<TMarkEntry, 2> Decimals{{
    {"Point ( . )", '.'},
    {"Virgule ( , )", ','},
}};

template <std::size_t N>
void Fill(TComboBox& combo, const std::array<TMarkEntry, N>& entries, char mark) {
    for (const TMarkEntry& entry : entries) {
        combo.AddString(entry.Text);
    }
    const auto at = std::ranges::find(entries, mark, &TMarkEntry::Mark);
    combo.SetSelIndex(at == entries.end() ? 0 : static_cast<int>(at - entries.begin()));
}

template <std::size_t N>
char Chosen(const TComboBox& combo, const std::array<TMarkEntry, N>& entries) {
    const int i = combo.GetSelIndex();
    return entries[i < 0 || i >= static_cast<int>(N) ? 0 : static_cast<std::size_t>(i)].Mark;
}

}  // namespace

TReadAgainDialog::TReadAgainDialog(TWindow* parent, const char* resourceName,
                                   TDialectChoice& choice)
    : TDialog(parent, resourceName), Choice(choice) {
    SeparatorCombo = new TComboBox(this, 101);
    DecimalCombo = new TComboBox(this, 102);
    HeaderEdit = new TEdit(this, 103, 21);
}

void TReadAgainDialog::SetupWindow() {
    TDialog::SetupWindow();
    Fill(*SeparatorCombo, Separators, Choice.Separator.value_or(','));
    Fill(*DecimalCombo, Decimals, Choice.Decimal.value_or('.'));
    HeaderEdit->SetText(std::to_string(Choice.HeaderLine.value_or(1)));
}

bool TReadAgainDialog::CanClose() {
    const std::string header = HeaderEdit->GetText();
    const std::optional<std::uint64_t> line = HeaderLineOf(header);
    std::string error;
    if (!line) {
        error = BadHeaderLineText(header);
    } else if (Chosen(*SeparatorCombo, Separators) == Chosen(*DecimalCombo, Decimals)) {
        error = SameSeparatorAndDecimalText();
    }
    if (!error.empty()) {
        MessageBox(QString::fromStdString(error), SelectionErrorCaption(), MB_OK | MB_ICONHAND);
        return false;
    }
    Choice.Separator = Chosen(*SeparatorCombo, Separators);
    Choice.Decimal = Chosen(*DecimalCombo, Decimals);
    Choice.HeaderLine = line;
    return true;
}
