#include "dialogs/ProprietesDialog.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/ChooseColorDialog.h"
#include "framework/Controls.h"
#include "framework/Dc.h"

namespace {

struct TStyleEntry {
    const char* Text;
    int Style;
};

// Combo index to pen style, and back: the index is not the style number.
constexpr std::array<TStyleEntry, 5> Styles{{
    {"Solide", PS_SOLID},
    {"Pointille", PS_DOT},
    {"Tirets", PS_DASH},
    {"Tirets-Point", PS_DASHDOT},
    {"Tirets-Point-Point", PS_DASHDOTDOT},
}};

// The combo index of a pen style, or -1 for a style outside the table.
int StyleIndex(int style) {
    const auto it = std::find_if(Styles.begin(), Styles.end(),
                                 [style](const TStyleEntry& e) { return e.Style == style; });
    return it == Styles.end() ? -1 : static_cast<int>(it - Styles.begin());
}

// A curve index as an index into the pens.
std::size_t Curve(int i) {
    return static_cast<std::size_t>(i);
}

// A fresh table of greys each time: the colours a user defined in an earlier run are not kept.
std::array<TColor, 16> GreyCustomColors() {
    std::array<TColor, 16> greys;
    greys[0] = TColor(1, 1, 1);
    for (int k = 1; k < 16; ++k) {
        greys[static_cast<std::size_t>(k)] = TColor(16 * k, 16 * k, 16 * k);
    }
    return greys;
}

}  // namespace

TProprietesDialog::TProprietesDialog(TWindow* parent, const char* resourceName,
                                     std::vector<std::string> curveNames, std::vector<TPen*> pens)
    : TDialog(parent, resourceName),
      CurveNames(std::move(curveNames)),
      Pens(std::move(pens)),
      CurveCount(static_cast<int>(std::min(CurveNames.size(), Pens.size()))) {
    new TButton(this, 109);
    CurveCombo = new TComboBox(this, 102);
    StyleCombo = new TComboBox(this, 101);
}

void TProprietesDialog::SetupWindow() {
    TDialog::SetupWindow();
    for (int i = 0; i < CurveCount; ++i) {
        CurveCombo->AddString(CurveNames[Curve(i)]);
    }
    CurveCombo->SetSelIndex(0);
    for (const TStyleEntry& e : Styles) {
        StyleCombo->AddString(e.Text);
    }
    if (CurveCount > 0) {
        StyleCombo->SetSelIndex(StyleIndex(Pens[0]->GetObject().Style));
    }
}

int TProprietesDialog::SelectedCurve() const {
    const int i = CurveCombo->GetSelIndex();
    return i < CurveCount ? i : -1;
}

void TProprietesDialog::ShowStyleOf(int i) {
    if (const int s = StyleIndex(Pens[Curve(i)]->GetObject().Style); s >= 0) {
        StyleCombo->SetSelIndex(s);
    }
}

void TProprietesDialog::ReplacePen(int i, const TPen& pen) {
    *Pens[Curve(i)] = pen;
    if (TWindow* window = GetParent()) {
        window->Invalidate(true);
    }
}

void TProprietesDialog::CbnCurveSelChange() {
    if (const int i = SelectedCurve(); i >= 0) {
        ShowStyleOf(i);
    }
}

void TProprietesDialog::CbnStyleSelChange() {
    const int i = SelectedCurve();
    const int s = StyleCombo->GetSelIndex();
    if (i < 0 || s < 0) {
        return;
    }
    const TLogPen log = Pens[Curve(i)]->GetObject();
    ReplacePen(i, TPen(log.Color, 1, Styles[static_cast<std::size_t>(s)].Style));
}

void TProprietesDialog::CmColor() {
    const int i = SelectedCurve();
    if (i < 0) {
        return;
    }
    TChooseColorDialog::TData data;
    data.Flags = CC_RGBINIT;
    data.Color = Pens[Curve(i)]->GetObject().Color;
    data.CustColors = GreyCustomColors();
    if (TChooseColorDialog(this, data).Execute() != IDOK) {
        return;
    }
    ShowStyleOf(i);
    ReplacePen(i, TPen(data.Color, 1, Pens[Curve(i)]->GetObject().Style));
}

const TResponseEntry* TProprietesDialog::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvNotify(109, BN_CLICKED, &TProprietesDialog::CmColor),
        EvNotify(102, CBN_SELCHANGE, &TProprietesDialog::CbnCurveSelChange),
        EvNotify(101, CBN_SELCHANGE, &TProprietesDialog::CbnStyleSelChange),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TDialog::Find(key);
}
