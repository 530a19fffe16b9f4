// The benchmark's baseline only: the calculator's dialogue written the plain way, as a
// console program usually is: printf for every row, std::endl after every line, and
// std::cin tied to std::cout, so that every line and every read reaches the pipe on
// its own. It handles the well-formed sessions that the benchmark writes, no more.
#include <cstdio>
#include <iostream>

#include "arytmetyka.h"
#include "postac.h"

Zespolona Tab[10];

void drukowanie() {
    for (const Zespolona& z : Tab) std::printf("%7.3lf%+7.3lfj\n", z.re, z.im);
}

int miejsce(const char* pytanie) {
    int k = 0;
    std::cout << pytanie << std::endl;
    std::cin >> k;
    return k;
}

double czesc(const char* pytanie) {
    double x = 0;
    std::cout << pytanie << std::endl;
    std::cin >> x;
    return x;
}

int main() {
    for (;;) {
        drukowanie();
        std::cout << "1. Wprowadzanie liczb" << std::endl;
        std::cout << "2. Dodawanie liczb" << std::endl;
        std::cout << "3. Odejmowanie liczb" << std::endl;
        std::cout << "4. Mnozenie liczb" << std::endl;
        std::cout << "5. Dzielenie liczb" << std::endl;
        std::cout << "6. Wynik w postaci wykladniczej" << std::endl;
        std::cout << "7. Koniec" << std::endl;
        int wybor = 0;
        if (!(std::cin >> wybor)) return 0;
        switch (wybor) {
        case 1: {
            int k = miejsce("Podaj miejsce do wpisania");
            double re = czesc("Podaj czesc rzeczywista");
            double im = czesc("Podaj czesc urojona");
            Tab[k] = {re, im};
            break;
        }
        case 2: {
            int x = miejsce("Ktora liczbe dodac:"), y = miejsce("Do ktorej liczby dodac:");
            int w = miejsce("Gdzie zapisac wynik:");
            Tab[w] = {Tab[x].re + Tab[y].re, Tab[x].im + Tab[y].im};
            break;
        }
        case 3: {
            int x = miejsce("Od ktorej liczby odjac:"), y = miejsce("Ktora liczbe odjac:");
            int w = miejsce("Gdzie zapisac wynik:");
            Tab[w] = {Tab[x].re - Tab[y].re, Tab[x].im - Tab[y].im};
            break;
        }
        case 4: {
            int x = miejsce("Ktora liczbe pomnozyc:"), y = miejsce("Przez ktora liczbe pomnozyc:");
            int w = miejsce("Gdzie zapisac wynik:");
            Tab[w] = iloczyn(Tab[x], Tab[y]);
            break;
        }
        case 5: {
            int x = miejsce("Ktora liczbe podzielic:"), y = miejsce("Przez ktora liczbe podzielic:");
            int w = miejsce("Gdzie zapisac wynik:");
            if (Tab[y].re == 0 && Tab[y].im == 0)
                std::cout << "Blad: dzielenie przez zero" << std::endl;
            else
                Tab[w] = iloraz(Tab[x], Tab[y]);
            break;
        }
        case 6: {
            int k = miejsce("Ktora liczbe wypisac:");
            std::printf("%7.3lf*e^(%+.3lfj)\n", modul(Tab[k]), argument(Tab[k]));
            break;
        }
        case 7: return 0;
        default: std::cout << "Blad" << std::endl;
        }
    }
}
