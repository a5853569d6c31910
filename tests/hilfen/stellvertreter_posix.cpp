#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "tests/hilfen/stellvertreter_system.hpp"

extern char** environ;

namespace quendrel::test {

unsigned long eigeneNummer() {
    return static_cast<unsigned long>(::getpid());
}

std::optional<unsigned long> starteKopie(const std::filesystem::path& selbst,
                                         std::string_view argument) {
    std::string programm = selbst.string(), a(argument);
    char* argv[] = {programm.data(), a.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, programm.c_str(), nullptr, nullptr, argv, environ) != 0)
        return std::nullopt;
    return static_cast<unsigned long>(pid);
}

std::vector<std::string> werteVon(std::string_view name) {
    std::vector<std::string> werte;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view eintrag(*e);
        if (eintrag.size() > name.size() && eintrag.starts_with(name) &&
            eintrag[name.size()] == '=')
            werte.emplace_back(eintrag.substr(name.size() + 1));
    }
    return werte;
}

std::vector<int> offeneDeskriptoren() {
    std::vector<int> offen;
    DIR* ordner = ::opendir("/proc/self/fd");
    if (!ordner) return offen;
    // The listing's own descriptor is not one we hold otherwise.
    const int eigener = ::dirfd(ordner);
    while (const dirent* eintrag = ::readdir(ordner)) {
        if (eintrag->d_name[0] == '.') continue;
        const int d = std::atoi(eintrag->d_name);
        if (d != eigener) offen.push_back(d);
    }
    ::closedir(ordner);
    std::sort(offen.begin(), offen.end());
    return offen;
}

void haengeAn(const std::filesystem::path& datei, std::string_view text) {
    const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const auto n = ::write(fd, text.data(), text.size());
    ::close(fd);
}

}  // namespace quendrel::test

int main(int argc, char** argv) {
    return quendrel::test::stellvertreter(std::vector<std::string>(argv + 1, argv + argc),
                                          std::filesystem::absolute(argv[0]));
}
