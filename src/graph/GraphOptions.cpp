// The manual scales and logarithmic axes, the line options of a one-curve window, the legend and
// the grid.
#include <QFontMetricsF>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "framework/Controls.h"
#include "framework/Module.h"
#include "graph/GraphWindow.h"
#include "graph/NumberText.h"
#include "graph/TimeAxis.h"
#include "resources/Messages.h"

namespace {

// A field of the scales dialog holds nine characters (a limit of 10 with the terminating zero).
constexpr uint ScaleTextLimit = 10;

// A bound in six significant digits, or in as many fewer as make its text fit in a field: the
// field then shows the bound rounded rather than a text cut short into another number.
std::string ScaleText(double value) {
    std::string text;
    for (int digits = 6; digits >= 1; --digits) {
        text = FormatSignificant(value, digits);
        if (text.size() < ScaleTextLimit) {
            break;
        }
    }
    return text;
}

// A field of a date holds a date, a time and nine digits of a second, and more blanks than that.
constexpr uint DateTextLimit = 40;

// The four bounds the scales dialog shows, XMin, XMax, YMin and YMax, each on its axis.
struct TScaleFields {
    std::array<std::optional<TTimeAxis>, 4> Axes;
    std::array<double, 4> Bounds;

    TScaleFields(const TTimeAxes& times, const TView& view)
        : Axes{times.X, times.X, times.Y, times.Y},
          Bounds{view.XMin, view.XMax, view.YMin, view.YMax} {}

    // The text of field i for its bound, on a view `width` wide.
    std::string Text(std::size_t i, double width) const {
        return Axes[i] ? BoundText(Bounds[i], width, *Axes[i]) : ScaleText(Bounds[i]);
    }
    // The bound typed in field i; nothing for a text that is no date on an axis of dates.
    std::optional<double> Read(std::size_t i, const std::string& text) const {
        return Axes[i] ? ReadBoundText(text, Bounds[i], *Axes[i])
                       : std::optional(ReadDecimalPrefix(text));
    }
};

// The scales dialog: the bounds in fields 101 to 104, the logarithmic axes in check boxes 105
// and 106. The fields of an axis of dates hold dates and times, widened to show them whole; the
// dialog does not close on a text that is none there, and a logarithmic scale is no choice on
// such an axis.
class TScalesDialog : public TDialog {
  public:
    TScalesDialog(TWindow* parent, const TScaleFields& fields)
        : TDialog(parent, "DIALOG_ECHELLES"), Fields(fields) {
        for (std::size_t i = 0; i < Edits.size(); ++i) {
            Edits[i] = new TEdit(this, FieldId(i), Fields.Axes[i] ? DateTextLimit : ScaleTextLimit);
        }
        new TCheckBox(this, 105);
        new TCheckBox(this, 106);
    }

    bool CanClose() override {
        for (std::size_t i = 0; i < Edits.size(); ++i) {
            const std::string text = Edits[i]->GetText();
            if (!Fields.Read(i, text)) {
                MessageBox(QStringLiteral("La borne « ") + QString::fromStdString(text) +
                               QStringLiteral(" » n'est pas une date (par exemple 25/12/2026 "
                                              "14:30:05)"),
                           SelectionErrorCaption(), MB_OK | MB_ICONHAND);
                if (QWidget* field = GetTemplateControl(FieldId(i))) {
                    field->setFocus();
                }
                return false;
            }
        }
        return TDialog::CanClose();
    }

  protected:
    void SetupWindow() override {
        TDialog::SetupWindow();
        for (std::size_t i = 0; i < Edits.size(); ++i) {
            QWidget* field = GetTemplateControl(FieldId(i));
            if (Fields.Axes[i] && field) {
                const QFontMetricsF metrics(field->font());
                WidenControl(*field, static_cast<int>(metrics.horizontalAdvance(
                                         QStringLiteral("00/00/0000 00:00:00,000  "))));
            }
        }
        for (const auto& [axis, box] :
             {std::pair{Fields.Axes[0], 105}, std::pair{Fields.Axes[2], 106}}) {
            if (QWidget* check = GetTemplateControl(box); axis && check) {
                check->setEnabled(false);
            }
        }
    }

  private:
    static int FieldId(std::size_t i) { return 101 + static_cast<int>(i); }

    TScaleFields Fields;
    std::array<TEdit*, 4> Edits{};
};

}  // namespace

void TChildGraphWindow::CmScales() {
    const TTimeAxes times = TimeAxes();
    const TScaleFields fields(times, View);
    std::array<std::string, 4> texts{
        fields.Text(0, View.XMax - View.XMin), fields.Text(1, View.XMax - View.XMin),
        fields.Text(2, View.YMax - View.YMin), fields.Text(3, View.YMax - View.YMin)};
    // No axis of dates is logarithmic.
    uint16_t logX = Logarithmic.X && !times.X ? 1 : 0;
    uint16_t logY = Logarithmic.Y && !times.Y ? 1 : 0;
    TTransferBuffer buffer{&texts[0], &texts[1], &texts[2], &texts[3], &logX, &logY};
    auto* dialog = new TScalesDialog(this, fields);
    dialog->SetTransferBuffer(&buffer);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    // Each text reads: the dialog closed on no other.
    std::array<double, 4> read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
        read[i] = fields.Read(i, texts[i]).value_or(fields.Bounds[i]);
    }
    const TView typed{.XMin = read[0], .YMin = read[2], .XMax = read[1], .YMax = read[3]};
    const TLogAxes logarithmic{logX != 0, logY != 0};
    const bool changed = logarithmic != Logarithmic;
    if (changed) {
        // The full and previous views become those of the new axes.
        Logarithmic = logarithmic;
        AutoScale();
    }
    // A bound that a logarithmic axis cannot show (at or below zero) is its full view's.
    const auto shown = [](double bound, double full, bool log) {
        return log && !(bound > 0) ? full : bound;
    };
    View = {.XMin = shown(typed.XMin, FullView.XMin, Logarithmic.X),
            .YMin = shown(typed.YMin, FullView.YMin, Logarithmic.Y),
            .XMax = shown(typed.XMax, FullView.XMax, Logarithmic.X),
            .YMax = shown(typed.YMax, FullView.YMax, Logarithmic.Y)};
    if (changed) {
        SyncScrollBars();
    }
    const TRect client = GetClientRect();
    UpdateScales(client.Width(), client.Height());
    Invalidate(true);
    ViewChanged();
    TellLink(TAbscissaChange::Range);
}

void TChildGraphWindow::CmLineOptions() {
    auto* dialog = new TDialog(this, "DIALOG_MonoProprietes");
    new TRadioButton(dialog, 101);
    new TRadioButton(dialog, 102);
    uint16_t solid = Options.Points ? 0 : 1;
    uint16_t points = Options.Points ? 1 : 0;
    TTransferBuffer buffer{&solid, &points};
    dialog->SetTransferBuffer(&buffer);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    Options.Points = points != 0;
    Invalidate(true);
}

void TChildGraphWindow::CmLegend() {
    Options.Legend = !Options.Legend;
    Invalidate(true);
}

void TChildGraphWindow::CmGrid() {
    Options.Grid = !Options.Grid;
    Invalidate(true);
}

void TChildGraphWindow::CmFollowEnd() {
    FollowEnd = !FollowEnd;
    if (FollowEnd) {
        SlideToEnd(FullView);
        SyncScrollBars();
        Invalidate(true);
        ViewChanged();
        TellLink(TAbscissaChange::Range);
    }
}

void TChildGraphWindow::CeLegend(TCommandEnabler& enabler) {
    enabler.SetCheck(Options.Legend);
}

void TChildGraphWindow::CeGrid(TCommandEnabler& enabler) {
    enabler.SetCheck(Options.Grid);
}

void TChildGraphWindow::CeFollowEnd(TCommandEnabler& enabler) {
    enabler.SetCheck(FollowEnd);
}
