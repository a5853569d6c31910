#include "markierte_prozesse.hpp"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace quendrel::test {

namespace {

// Zombies have no environment left and so never match.
bool traegt(const std::filesystem::path& prozess, const std::string& eintrag) {
    std::ifstream datei(prozess / "environ", std::ios::binary);
    const std::string umgebung{std::istreambuf_iterator<char>(datei), {}};
    for (std::size_t anfang = 0; anfang < umgebung.size();) {
        const std::size_t ende = umgebung.find('\0', anfang);
        if (umgebung.compare(anfang, ende - anfang, eintrag) == 0) return true;
        if (ende == std::string::npos) break;
        anfang = ende + 1;
    }
    return false;
}

}  // namespace

std::vector<pid_t> markierteProzesse(const std::string& eintrag) {
    std::vector<pid_t> gefunden;
    std::error_code fehler;
    for (const auto& prozess : std::filesystem::directory_iterator("/proc", fehler)) {
        const std::string name = prozess.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (traegt(prozess.path(), eintrag)) gefunden.push_back(std::stoi(name));
    }
    return gefunden;
}

void beendeMarkierte(const std::string& eintrag) {
    for (int runde = 0; runde < 50; ++runde) {
        const auto prozesse = markierteProzesse(eintrag);
        if (prozesse.empty()) return;
        for (pid_t pid : prozesse) kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace quendrel::test
