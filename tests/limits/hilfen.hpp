// Helpers of the limits tests: the recorded answers beside them, files and scripts in a test's
// folder, the working folder and the wall clock for one test's lifetime. Temporary folders,
// environment variables and the stand-in tool are the shared ones of tests/hilfen.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/pfad.hpp"
#include "base/zeit.hpp"
#include "limits/prozess.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/stellvertreter.hpp"
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/hilfen/umgebung.hpp"
#include "tests/warten.hpp"
#include "tests/zeitzone.hpp"

namespace quendrel::test {

namespace fs = std::filesystem;

inline const fs::path testdaten = pfadAus(QUENDREL_LIMITS_TESTDATEN);

// What a run gave: its result and the output it wrote, unless the run has a reader of its own.
struct Ausgang {
    LaufErgebnis ergebnis;
    std::string ausgabe;
};

inline Ausgang laufe(Lauf lauf) {
    Ausgang a;
    if (!lauf.ausgabe)
        lauf.ausgabe = [&a](std::string_view s) {
            a.ausgabe.append(s);
            return true;
        };
    a.ergebnis = fuehreAus(lauf);
    return a;
}

inline std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::istringstream ein(text);
    for (std::string zeile; std::getline(ein, zeile);) z.push_back(zeile);
    return z;
}

// An executable shell script with this body.
inline void skript(const fs::path& datei, std::string_view rumpf) {
    schreibe(datei, "#!/bin/sh\n" + std::string(rumpf));
    fs::permissions(datei, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Makes `ordner` the working folder until the end of the scope.
class Ordnerwechsel {
public:
    explicit Ordnerwechsel(const fs::path& ordner) : alt_(fs::current_path()) {
        fs::current_path(ordner);
    }
    ~Ordnerwechsel() { fs::current_path(alt_); }
    Ordnerwechsel(const Ordnerwechsel&) = delete;
    Ordnerwechsel& operator=(const Ordnerwechsel&) = delete;

private:
    fs::path alt_;
};

inline Zeitpunkt utc(int j, int mo, int t, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    return Zeitpunkt{sys_days{year{j} / mo / t}} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace quendrel::test
