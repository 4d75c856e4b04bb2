// Powers of ten as doubles, and the decades a value lies between: what the automatic scaling and
// the graduations of a logarithmic axis are made of.
#pragma once

// The lowest and highest k for which 10^k is a positive finite double.
inline constexpr int kLowestDecade = -323;
inline constexpr int kHighestDecade = 308;

// The double nearest to 10^k, for k from kLowestDecade to kHighestDecade: read from its decimal
// text, since repeated multiplication by 10 drifts from about 1e23 on.
double PowerOfTen(int k);

// The largest k whose power of ten is at most `v`, and the smallest whose power is at least `v`,
// for a positive finite v, held within kLowestDecade..kHighestDecade.
int DecadeAtOrBelow(double v);
int DecadeAtOrAbove(double v);
