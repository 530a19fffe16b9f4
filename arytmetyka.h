// Arithmetic on complex numbers: pure functions, no input or output.
#pragma once

// One complex number: real part first, then imaginary part.
struct Zespolona {
    double re;
    double im;
};
