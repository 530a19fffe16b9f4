/* The benchmark's start-up yardstick: a C program that prints the calculator's first
   screen, the zero table and the menu, and ends. */
#include <stdio.h>

int main(void) {
    for (int k = 0; k < 10; ++k) printf("%7.3lf%+7.3lfj\n", 0.0, 0.0);
    fputs("1. Wprowadzanie liczb\n2. Dodawanie liczb\n3. Odejmowanie liczb\n4. Mnozenie liczb\n"
          "5. Dzielenie liczb\n6. Wynik w postaci wykladniczej\n7. Koniec\n", stdout);
    return 0;
}
