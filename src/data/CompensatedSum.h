// Sums kept to about twice the precision of a double: the rounded value and its rounding error,
// so that a range's sum of squares, less its sum's share, still gives a deviation that is small
// beside a large mean.
#pragma once

struct TCompensated {
    double Hi = 0.0;
    double Lo = 0.0;

    double Value() const { return Hi + Lo; }

    // a + b exactly, as their rounded sum and its error.
    static TCompensated TwoSum(double a, double b) {
        const double s = a + b;
        const double bb = s - a;
        return {s, (a - (s - bb)) + (b - bb)};
    }
    // a * b exactly, as the rounded product and its error, for |a| and |b| below 2^995 (Dekker's
    // product: the machine's fused multiply-add may be missing, or emulated slowly).
    static TCompensated TwoProduct(double a, double b) {
        const auto [ah, al] = Split(a);
        const auto [bh, bl] = Split(b);
        const double p = a * b;
        return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
    }

    friend TCompensated operator+(TCompensated a, TCompensated b) {
        const TCompensated s = TwoSum(a.Hi, b.Hi);
        return Normal(s.Hi, s.Lo + (a.Lo + b.Lo));
    }
    friend TCompensated operator-(TCompensated a) { return {-a.Hi, -a.Lo}; }
    friend TCompensated operator-(TCompensated a, TCompensated b) { return a + -b; }
    friend TCompensated operator*(TCompensated a, TCompensated b) {
        const TCompensated p = TwoProduct(a.Hi, b.Hi);
        return Normal(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
    }
    friend TCompensated operator/(TCompensated a, double b) {
        const double q = a.Hi / b;
        const TCompensated rest = a - TwoProduct(q, b);
        return Normal(q, rest.Value() / b);
    }

  private:
    // hi + lo with lo below half a unit of the sum's last place, whichever is larger.
    static TCompensated Normal(double hi, double lo) { return TwoSum(hi, lo); }
    struct THalves {
        double High, Low;
    };
    // a as two halves of 26 bits each, whose products are exact.
    static THalves Split(double a) {
        const double t = 134217729.0 * a;  // 2^27 + 1
        const double high = t - (t - a);
        return {high, a - high};
    }
};
