#include "bench.h"

double MeasureMixCpuFraction() { return 0.0; }
