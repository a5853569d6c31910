// Helpers of the limits tests: a scratch folder removed afterwards, files and scripts in it,
// environment variables and the time zone set for one test's lifetime.
#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "base/zeit.hpp"
#include "tests/warten.hpp"
#include "tests/zeitzone.hpp"

namespace quendrel::test {

namespace fs = std::filesystem;

inline const fs::path testdaten = QUENDREL_LIMITS_TESTDATEN;

class Arbeitsplatz {
public:
    Arbeitsplatz() {
        std::string muster = (fs::temp_directory_path() / "quendrel-test-XXXXXX").string();
        pfad = ::mkdtemp(muster.data());
    }
    ~Arbeitsplatz() {
        std::error_code fehler;
        fs::remove_all(pfad, fehler);
    }
    Arbeitsplatz(const Arbeitsplatz&) = delete;
    Arbeitsplatz& operator=(const Arbeitsplatz&) = delete;

    fs::path pfad;
};

inline void schreibe(const fs::path& datei, std::string_view inhalt) {
    fs::create_directories(datei.parent_path());
    std::ofstream(datei, std::ios::binary) << inhalt;
}

inline std::string lies(const fs::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    return inhalt.str();
}

// An executable shell script with this body.
inline void skript(const fs::path& datei, std::string_view rumpf) {
    schreibe(datei, "#!/bin/sh\n" + std::string(rumpf));
    fs::permissions(datei, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Sets (or with none, removes) an environment variable until the end of the scope.
class Variable {
public:
    Variable(const char* name, std::optional<std::string> wert) : name_(name) {
        if (const char* alt = std::getenv(name)) alt_ = alt;
        if (wert)
            setenv(name, wert->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Variable() {
        if (alt_)
            setenv(name_, alt_->c_str(), 1);
        else
            unsetenv(name_);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> alt_;
};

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

// Waits until the condition holds, looking every few milliseconds; false when it still
// does not after `hoechstens`, which is only reached when something is broken.

}  // namespace quendrel::test
