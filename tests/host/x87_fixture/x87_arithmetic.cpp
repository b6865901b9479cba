// Compiled for the x87 unit on purpose: the x87 check must find this arithmetic.
double scaled_sum(double a, double b, int c) {
  return a * b + c;
}
