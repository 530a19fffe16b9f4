// The reader of the data files (dane.h) refuses a file it cannot take as one with cases in
// it: missing, unreadable, empty, comments alone, a row of other fields. The tests that
// read tests/dane/ rely on that refusal to fail instead of passing with nothing checked.
#include "dane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A folder of its own for the files of the cases, of a name no other run takes, removed
// at the end.
class Dane : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        katalog = fs::temp_directory_path() /
                  (std::string("zespolone_dane_test_") + test->name() + "_" + std::to_string(std::random_device{}()));
        fs::remove_all(katalog);
        fs::create_directories(katalog);
    }
    void TearDown() override {
        std::error_code blad;
        fs::permissions(katalog / "bez_praw.txt", fs::perms::owner_all, blad);
        fs::remove_all(katalog, blad);
    }

    // Writes the file nazwa of the folder with the text given.
    void zapisz(const std::string& nazwa, const std::string& tekst) const {
        std::ofstream(katalog / nazwa, std::ios::binary) << tekst;
    }

    fs::path katalog;
};

// What the reader gives for a file it must refuse: the message given, which names the
// file (the rows before a bad one may be there; a test reading the file fails on blad).
void sprawdz_odmowe(const dane::Plik& plik, const std::string& oczekiwany) { EXPECT_EQ(plik.blad, oczekiwany); }

TEST_F(Dane, OdmawiaPlikuBezPrzypadkow) {
    const std::string k = katalog.string();
    zapisz("pusty.txt", "");
    zapisz("komentarze.txt", "# re im\n\n   \n# no case at all\n");
    zapisz("za_malo_pol.txt", "0x1p+0 0x1p+1\n0x1p+0\n");
    fs::create_directory(katalog / "katalog.txt");
    struct Przypadek {
        const char* nazwa;
        std::string blad;
    } przypadki[] = {
        {"brak.txt", "cannot open " + k + "/brak.txt"},              // no such file
        {"pusty.txt", "no cases in " + k + "/pusty.txt"},            // empty
        {"komentarze.txt", "no cases in " + k + "/komentarze.txt"},  // comments and blanks alone
        {"za_malo_pol.txt", k + "/za_malo_pol.txt:2: 1 fields, not 2"},  // a row of other fields
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        sprawdz_odmowe(dane::czytaj(p.nazwa, 2, k), p.blad);
    }
    // A folder where the file should be, unreadable for anyone: refused whichever way the
    // library meets it. libstdc++ opens it and fails to read it, libc++ reads it as
    // empty, Windows fails to open it.
    const dane::Plik folder = dane::czytaj("katalog.txt", 2, k);
    const std::string w_folderze = k + "/katalog.txt";
    EXPECT_TRUE(folder.blad == "cannot read " + w_folderze || folder.blad == "cannot open " + w_folderze ||
                folder.blad == "no cases in " + w_folderze)
        << folder.blad;
}

// A file without read permission, where permissions bind (not for root, nor on Windows).
TEST_F(Dane, OdmawiaPlikuBezPrawDoCzytania) {
    zapisz("bez_praw.txt", "0x1p+0 0x1p+1\n");
    fs::permissions(katalog / "bez_praw.txt", fs::perms::none);
    if (std::ifstream(katalog / "bez_praw.txt")) GTEST_SKIP() << "this user reads a file without permissions";
    sprawdz_odmowe(dane::czytaj("bez_praw.txt", 2, katalog.string()), "cannot open " + katalog.string() + "/bez_praw.txt");
}

// A file with cases: each row with its fields and where it stands, comments and blank
// lines left out.
TEST_F(Dane, CzytaPrzypadki) {
    zapisz("dobry.txt", "# re im\n0x1p+0 -0x1.8p+1  # one\n\n  2 3\n");
    const std::string k = katalog.string();
    const dane::Plik plik = dane::czytaj("dobry.txt", 2, k);
    EXPECT_EQ(plik.blad, "");
    ASSERT_EQ(plik.przypadki.size(), 2u);
    EXPECT_EQ(plik.przypadki[0].pola, (std::vector<std::string>{"0x1p+0", "-0x1.8p+1"}));
    EXPECT_EQ(plik.przypadki[0].gdzie, k + "/dobry.txt:2");
    EXPECT_EQ(plik.przypadki[1].pola, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(plik.przypadki[1].gdzie, k + "/dobry.txt:4");
}

}  // namespace
