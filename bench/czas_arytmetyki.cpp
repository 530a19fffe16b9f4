// The arithmetic's speed: nanoseconds per product and per quotient of arytmetyka.h,
// beside std::complex<double>, the naive formula and GNU MPC at 53 bits, on ordinary
// and on cancelling inputs. Built and run by bench/czas_arytmetyki.sh; run on purpose,
// never as a test.
//
//     arytmetyka [--sprawdz] [OPERACJE]
//
// First the header's results are compared with MPC's, bit for bit, on every input the
// benchmark uses; any difference ends the run with status 1 before anything is timed.
// --sprawdz stops after that comparison. Then two tables: operations independent of
// each other, which gives their throughput, and each waiting for the result of the one
// before, which gives their latency. OPERACJE (default 10,000,000) is the number of
// operations a run of the fast methods; MPC does a tenth as many, being slow.
// Built with ZESPOLONE_MPC defined, MPC is measured; otherwise it is reported absent.
#include <algorithm>
#include <chrono>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "arytmetyka.h"

#ifdef ZESPOLONE_MPC
#include <mpc.h>
#endif

namespace {

// A power of two, so that cycling through the table is a mask. 4096 pairs are 128 KiB,
// read in order: the prefetcher keeps them close, so memory is not what is timed.
constexpr int ROZMIAR = 4096;
constexpr int PRZEBIEGI = 5;

struct Para {
    Zespolona z, w;
};

// A double with a random 53-bit significand, a random sign and an exponent in
// [-20, 20]: from the generator's bits alone, so every platform gets the same table.
double losowa(std::mt19937_64& los) {
    const double znaczaca = 1.0 + static_cast<double>(los() >> 12) * 0x1p-52;
    const int wykladnik = static_cast<int>(los() % 41) - 20;
    return (los() & 1 ? -1.0 : 1.0) * std::ldexp(znaczaca, wykladnik);
}

// The benchmark's inputs for one operation. Ordinary ones are random; cancelling ones
// have d chosen so that the real part's numerator, a*c - b*d for a product and
// a*c + b*d for a quotient, cancels to within the rounding of d.
std::vector<Para> dane(bool znoszace, bool dzielenie) {
    std::mt19937_64 los(20261216u + 2 * znoszace + dzielenie);
    std::vector<Para> pary(ROZMIAR);
    for (Para& p : pary) {
        const double a = losowa(los), b = losowa(los), c = losowa(los);
        double d = losowa(los);
        if (znoszace) d = (dzielenie ? -a : a) * c / b;
        p = {{a, b}, {c, d}};
    }
    return pary;
}

// The loop's own cost, without an operation.
Zespolona tozsamosc(Zespolona z, Zespolona) { return z; }

// The operations timed, each as a user would write it in a hot loop.
Zespolona naglowek_iloczyn(Zespolona z, Zespolona w) { return iloczyn(z, w); }
Zespolona naglowek_iloraz(Zespolona z, Zespolona w) { return iloraz(z, w); }

// Plain -O2: GCC multiplies inline and calls __muldc3 only when both parts are NaN;
// it divides by calling __divdc3.
Zespolona std_iloczyn(Zespolona z, Zespolona w) {
    const std::complex<double> r = std::complex<double>(z.re, z.im) * std::complex<double>(w.re, w.im);
    return {r.real(), r.imag()};
}
Zespolona std_iloraz(Zespolona z, Zespolona w) {
    const std::complex<double> r = std::complex<double>(z.re, z.im) / std::complex<double>(w.re, w.im);
    return {r.real(), r.imag()};
}

Zespolona naiwny_iloczyn(Zespolona z, Zespolona w) {
    return {z.re * w.re - z.im * w.im, z.re * w.im + z.im * w.re};
}
Zespolona naiwny_iloraz(Zespolona z, Zespolona w) {
    const double mianownik = w.re * w.re + w.im * w.im;
    return {(z.re * w.re + z.im * w.im) / mianownik, (z.im * w.re - z.re * w.im) / mianownik};
}

#ifdef ZESPOLONE_MPC
// MPC from doubles to doubles: the operands set, the operation, the parts read back,
// all in three variables allocated once. At 53 bits and with the benchmark's exponents
// the parts are normal doubles, so MPC's correctly rounded parts must be the header's.
struct Mpc {
    mpc_t x, y, r;
    Mpc() {
        for (mpc_t* v : {&x, &y, &r}) mpc_init2(*v, 53);
    }
    ~Mpc() {
        for (mpc_t* v : {&x, &y, &r}) mpc_clear(*v);
    }
    Mpc(const Mpc&) = delete;
    Mpc& operator=(const Mpc&) = delete;
};

Mpc mpc;

// Sets MPC's operands from z and w.
void mpc_ustaw(Zespolona z, Zespolona w) {
    mpc_set_d_d(mpc.x, z.re, z.im, MPC_RNDNN);
    mpc_set_d_d(mpc.y, w.re, w.im, MPC_RNDNN);
}

// The parts of v as doubles; exact at 53 bits.
Zespolona mpc_odczytaj(const mpc_t v) {
    return {mpfr_get_d(mpc_realref(v), MPFR_RNDN), mpfr_get_d(mpc_imagref(v), MPFR_RNDN)};
}

Zespolona mpc_iloczyn(Zespolona z, Zespolona w) {
    mpc_ustaw(z, w);
    mpc_mul(mpc.r, mpc.x, mpc.y, MPC_RNDNN);
    return mpc_odczytaj(mpc.r);
}
Zespolona mpc_iloraz(Zespolona z, Zespolona w) {
    mpc_ustaw(z, w);
    mpc_div(mpc.r, mpc.x, mpc.y, MPC_RNDNN);
    return mpc_odczytaj(mpc.r);
}

// The conversions alone, to show how much of MPC's time they take.
Zespolona mpc_przepisz(Zespolona z, Zespolona w) {
    mpc_ustaw(z, w);
    return mpc_odczytaj(mpc.y);
}
#endif

// Nanoseconds per operation of n operations over the table, in order and cycled; the
// results are folded into a checksum, which goes into *suma so that nothing is dropped.
// Independent operations overlap in the processor, so this is their throughput. With
// zalezne each operation waits for the one before: r.re - r.re is +0 for the finite
// results of these inputs, but the compiler cannot know it, so adding it to the next
// real part, and the same for the imaginary part, makes the next operation depend on
// the last result: a latency, with a subtraction and an addition added.
// The operation is a template argument, so that it is inlined as in a user's loop; the
// loop is not, so that the clock reads cannot move into it or out of it.
template <Zespolona (*dzialanie)(Zespolona, Zespolona), bool zalezne>
[[gnu::noinline]] double przebieg(const std::vector<Para>& pary, long n, std::uint64_t* suma) {
    const Para* p = pary.data();
    std::uint64_t s = 0;
    Zespolona poprzedni{0, 0};  // the last result minus itself
    const auto poczatek = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) {
        Para para = p[i & (ROZMIAR - 1)];
        if (zalezne) para.z.re += poprzedni.re, para.z.im += poprzedni.im;
        const Zespolona r = dzialanie(para.z, para.w);
        s ^= bity(r.re) ^ (bity(r.im) << 1);
        if (zalezne) poprzedni = {r.re - r.re, r.im - r.im};
    }
    const auto koniec = std::chrono::steady_clock::now();
    *suma += s;
    return std::chrono::duration<double, std::nano>(koniec - poczatek).count() / static_cast<double>(n);
}

double mediana(std::vector<double> x) {
    std::sort(x.begin(), x.end());
    return x[x.size() / 2];
}

using Dzialanie = Zespolona (*)(Zespolona, Zespolona);
using Pomiar = double (*)(const std::vector<Para>&, long, std::uint64_t*);

// The methods in the table's order; MPC last, absent without it.
enum { NAGLOWEK, STANDARD, NAIWNY, MPC, METODY };

// The two ways of timing: PRZEPUSTOWOSC independent operations, OPOZNIENIE each
// waiting for the last.
enum { PRZEPUSTOWOSC, OPOZNIENIE, TRYBY };

// przebieg<dzialanie> for both ways of timing.
template <Dzialanie dzialanie>
constexpr std::pair<Pomiar, Pomiar> oba_tryby() {
    return {przebieg<dzialanie, false>, przebieg<dzialanie, true>};
}

// What one row measured in one way of timing, run by run.
struct Pomiary {
    std::vector<double> ns[METODY];
    std::vector<double> stosunek;  // header / std::complex, taken within each run
};

// One row of the table: the inputs and the operation, with the methods timed on them.
struct Wiersz {
    const char* dane;
    const char* operacja;
    bool znoszace, dzielenie;
    Dzialanie naglowek, wzorzec;  // the header and MPC, for the check
    std::pair<Pomiar, Pomiar> pomiar[METODY];
    std::vector<Para> pary;
    Pomiary wyniki[TRYBY];
};

// The row of one operation on one kind of inputs.
template <bool dzielenie>
Wiersz wiersz(bool znoszace) {
    constexpr Dzialanie h = dzielenie ? naglowek_iloraz : naglowek_iloczyn;
    constexpr Dzialanie s = dzielenie ? std_iloraz : std_iloczyn;
    constexpr Dzialanie n = dzielenie ? naiwny_iloraz : naiwny_iloczyn;
#ifdef ZESPOLONE_MPC
    constexpr Dzialanie m = dzielenie ? mpc_iloraz : mpc_iloczyn;
    const std::pair<Pomiar, Pomiar> pomiar_mpc = oba_tryby<m>();
#else
    const Dzialanie m = nullptr;
    const std::pair<Pomiar, Pomiar> pomiar_mpc{nullptr, nullptr};
#endif
    return {znoszace ? "cancelling" : "ordinary",
            dzielenie ? "quotient" : "product",
            znoszace,
            dzielenie,
            h,
            m,
            {oba_tryby<h>(), oba_tryby<s>(), oba_tryby<n>(), pomiar_mpc},
            dane(znoszace, dzielenie),
            {}};
}

#ifdef ZESPOLONE_MPC
// Whether two parts agree: bit for bit where both are finite, and finite in both or
// in neither.
bool zgodne(double x, double y) {
    if (std::isfinite(x) != std::isfinite(y)) return false;
    return !std::isfinite(x) || bity(x) == bity(y);
}
#endif

// How far the cancelling numerator cancels: its size against its larger product.
double znoszenie(const Wiersz& w, const Para& p, Zespolona wynik) {
    const double ac = std::fabs(p.z.re * p.w.re), bd = std::fabs(p.z.im * p.w.im);
    const double mianownik = w.dzielenie ? p.w.re * p.w.re + p.w.im * p.w.im : 1.0;
    return std::fabs(wynik.re) * mianownik / std::max(ac, bd);
}

// Compares the header with MPC on every input of every row; returns the number of
// parts that differ, and prints the first few. Also shows that the cancelling inputs
// cancel.
long sprawdz(const std::vector<Wiersz>& wiersze) {
    long roznice = 0, porownane = 0;
    for (const Wiersz& w : wiersze) {
        int znoszace = 0;
        for (const Para& p : w.pary) {
            const Zespolona h = w.naglowek(p.z, p.w);
            znoszace += znoszenie(w, p, h) < 0x1p-40;
#ifdef ZESPOLONE_MPC
            const Zespolona m = w.wzorzec(p.z, p.w);
            porownane += 2;
            for (const auto& [x, y] : {std::pair{h.re, m.re}, std::pair{h.im, m.im}}) {
                if (zgodne(x, y)) continue;
                if (++roznice <= 5)
                    std::printf("DIFFERENT: %s %s of (%a, %a) and (%a, %a): header %a, MPC %a\n", w.dane,
                                w.operacja, p.z.re, p.z.im, p.w.re, p.w.im, x, y);
            }
#endif
        }
        if (w.znoszace)
            std::printf("%s %s: the real part's numerator below 2^-40 of its larger product in %d of %d pairs\n",
                        w.dane, w.operacja, znoszace, ROZMIAR);
    }
    if (porownane == 0)
        std::printf("check against MPC: not done, MPC absent (the build had no libmpc-dev)\n");
    else
        std::printf("check against MPC: %ld of %ld parts differ\n", roznice, porownane);
    return roznice;
}

// "389 ns", "11.2 ns", "3.69 ns": three significant figures.
std::string ns(double x) {
    char s[32];
    std::snprintf(s, sizeof s, x >= 100 ? "%.0f ns" : x >= 10 ? "%.1f ns" : "%.2f ns", x);
    return s;
}

// One table: the medians of every row in one way of timing, and the two yardsticks:
// the loop alone and MPC's conversions alone.
void drukuj(const std::vector<Wiersz>& wiersze, int tryb, const std::vector<double>& petla,
            const std::vector<double>& przepisanie) {
    std::printf("\n%s\n\n| inputs | operation | arytmetyka.h | std::complex<double> | naive formula | MPC 53 bits "
                "| ratio to std::complex |\n|---|---|---|---|---|---|---|\n",
                tryb == OPOZNIENIE ? "Latency: each operation waits for the result of the one before"
                                   : "Throughput: operations independent of each other");
    for (const Wiersz& w : wiersze) {
        const Pomiary& p = w.wyniki[tryb];
        const auto [najmniejszy, najwiekszy] = std::minmax_element(p.stosunek.begin(), p.stosunek.end());
        std::printf("| %s | %s | %s | %s | %s | %s | %.1fx (%.1f-%.1f) |\n", w.dane, w.operacja,
                    ns(mediana(p.ns[NAGLOWEK])).c_str(), ns(mediana(p.ns[STANDARD])).c_str(),
                    ns(mediana(p.ns[NAIWNY])).c_str(), p.ns[MPC].empty() ? "absent" : ns(mediana(p.ns[MPC])).c_str(),
                    mediana(p.stosunek), *najmniejszy, *najwiekszy);
    }
    std::printf("\nthe loop alone, with an operation that returns its first operand: %s\n",
                ns(mediana(petla)).c_str());
    if (!przepisanie.empty())
        std::printf("of MPC's time, setting both operands from doubles and reading the parts back: %s\n",
                    ns(mediana(przepisanie)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    bool tylko_sprawdz = false;
    long operacje = 10'000'000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sprawdz") == 0)
            tylko_sprawdz = true;
        else if ((operacje = std::atol(argv[i])) < 10) {
            std::fprintf(stderr, "usage: %s [--sprawdz] [OPERATIONS, 10 or more]\n", argv[0]);
            return 2;
        }
    }
    const long operacje_mpc = operacje / 10;
    const auto start = std::chrono::steady_clock::now();

    std::vector<Wiersz> wiersze;
    for (bool znoszace : {false, true}) {
        wiersze.push_back(wiersz<false>(znoszace));
        wiersze.push_back(wiersz<true>(znoszace));
    }
    if (sprawdz(wiersze) != 0) {
        std::printf("the header's results are wrong: nothing timed\n");
        return 1;
    }
    if (tylko_sprawdz) return 0;

    std::printf("%d interleaved runs; a run: %ld operations (MPC: %ld), %d input pairs cycled\n", PRZEBIEGI,
                operacje, operacje_mpc, ROZMIAR);
    std::fflush(stdout);
    const std::pair<Pomiar, Pomiar> pomiar_petli = oba_tryby<tozsamosc>();
    std::vector<double> petla[TRYBY], przepisanie[TRYBY];
    std::uint64_t suma = 0;
    for (int runda = 0; runda < PRZEBIEGI; ++runda) {
        for (int tryb = 0; tryb < TRYBY; ++tryb) {
            const auto wybierz = [tryb](const std::pair<Pomiar, Pomiar>& p) { return tryb ? p.second : p.first; };
            for (Wiersz& w : wiersze) {
                Pomiary& p = w.wyniki[tryb];
                for (int m = 0; m < METODY; ++m)
                    if (const Pomiar pomiar = wybierz(w.pomiar[m]))
                        p.ns[m].push_back(pomiar(w.pary, m == MPC ? operacje_mpc : operacje, &suma));
                p.stosunek.push_back(p.ns[NAGLOWEK].back() / p.ns[STANDARD].back());
            }
            petla[tryb].push_back(wybierz(pomiar_petli)(wiersze[0].pary, operacje, &suma));
#ifdef ZESPOLONE_MPC
            przepisanie[tryb].push_back(wybierz(oba_tryby<mpc_przepisz>())(wiersze[0].pary, operacje_mpc, &suma));
#endif
        }
    }

    for (int tryb = 0; tryb < TRYBY; ++tryb) drukuj(wiersze, tryb, petla[tryb], przepisanie[tryb]);
    std::printf("\nmedians of %d runs; the ratio is the median of the ratios taken run by run (their range in "
                "brackets)\n", PRZEBIEGI);
    const double sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("checksum %016llx; whole run %.0f s\n", static_cast<unsigned long long>(suma), sekundy);
}
