#include "testheim.hpp"

#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace quendrel::test {

namespace fs = std::filesystem;

namespace {

std::string zeitText(std::chrono::system_clock::time_point zeit) {
    const std::time_t t = std::chrono::system_clock::to_time_t(zeit);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

struct Verbrauchszeile {
    int nummer;
    std::chrono::system_clock::time_point zeit;
    std::int64_t ein, aus, anlegen, lesen;

    std::int64_t tokens() const { return ein + aus + anlegen + lesen; }

    std::string json() const {
        const std::string n = std::to_string(nummer);
        return R"({"type":"assistant","timestamp":")" + zeitText(zeit) + R"(","requestId":"req_)" +
               n + R"(","cwd":"/home/anna/webshop","message":{"id":"msg_)" + n +
               R"(","model":"claude-sonnet-4-5-20250929","usage":{"input_tokens":)" +
               std::to_string(ein) + R"(,"output_tokens":)" + std::to_string(aus) +
               R"(,"cache_creation_input_tokens":)" + std::to_string(anlegen) +
               R"(,"cache_read_input_tokens":)" + std::to_string(lesen) + "}}}\n";
    }
};

}  // namespace

Testheim::Testheim() {
    std::string muster = (fs::temp_directory_path() / "quendrel-programm-XXXXXX").string();
    if (!mkdtemp(muster.data())) throw std::runtime_error("mkdtemp: " + muster);
    wurzel_ = muster;
    fs::create_directories(heim());
    fs::create_directories(autostartOrdner());  // watched by the tests before the first start
    ordner("bin");
    ordner("tmp");
    schreibeVerlauf();
}

Testheim::~Testheim() {
    std::error_code ignoriert;
    fs::remove_all(wurzel_, ignoriert);
}

fs::path Testheim::ordner(const std::string& name) const {
    const fs::path pfad = wurzel_ / name;
    fs::create_directories(pfad);
    return pfad;
}

// Lines stamped with the current time count for today whenever the test runs (short of a
// midnight in between); the older line shows that the figure is today's and not the week's.
void Testheim::schreibeVerlauf() {
    const auto jetzt = std::chrono::system_clock::now();
    const std::vector<Verbrauchszeile> zeilen{
        {1, jetzt - std::chrono::hours(48), 7000, 90000, 300000, 2000000},
        {2, jetzt, 1200, 5200, 14000, 70000},
        {3, jetzt, 800, 31000, 9000, 400000},
        {4, jetzt, 15, 960, 0, 123456},
    };
    const fs::path projekt = heim() / ".claude" / "projects" / "-home-anna-webshop";
    fs::create_directories(projekt);
    std::ofstream datei(projekt / "sitzung.jsonl", std::ios::binary);
    for (const auto& zeile : zeilen) {
        datei << zeile.json();
        woche_ += zeile.tokens();
        if (zeile.zeit == jetzt) heute_ += zeile.tokens();
    }
}

void Testheim::setzeClaude(const std::string& skript) {
    const fs::path pfad = ordner("bin") / "claude";
    {
        std::ofstream datei(pfad, std::ios::binary | std::ios::trunc);
        // The program hands its own search path on, and that holds nothing but this file.
        datei << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << skript << '\n';
    }
    fs::permissions(pfad, fs::perms(0755));
}

std::vector<std::string> Testheim::umgebung(const fs::path& tempOrdner) const {
    return {
        "HOME=" + heim().string(),
        "XDG_CONFIG_HOME=" + konfig().string(),
        "PATH=" + (wurzel_ / "bin").string(),
        "TMPDIR=" + (tempOrdner.empty() ? wurzel_ / "tmp" : tempOrdner).string(),
        "QUENDREL_TEST_CONFIG",
    };
}

}  // namespace quendrel::test
