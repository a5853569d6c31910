// The walk on POSIX systems: folders are opened relative to their parent without following
// links, and each candidate file costs one fstatat.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "ledger/ordner.hpp"

namespace quendrel {

namespace {

struct name {
    std::string text;
    unsigned char typ;  // d_type, DT_UNKNOWN when the file system does not say
};

bool endetMit(std::string_view s, std::string_view endung) {
    return s.size() >= endung.size() && s.substr(s.size() - endung.size()) == endung;
}

std::vector<name> liesNamen(DIR* ordner) {
    std::vector<name> namen;
    while (const dirent* e = readdir(ordner)) {
        const std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        namen.push_back({std::string(n), e->d_type});
    }
    std::sort(namen.begin(), namen.end(),
              [](const name& a, const name& b) { return a.text < b.text; });
    return namen;
}

bool istOrdner(int ordnerFd, const name& n) {
    if (n.typ != DT_UNKNOWN) return n.typ == DT_DIR;
    struct stat st;
    return fstatat(ordnerFd, n.text.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

void besucheDatei(int ordnerFd, const std::string& pfad, const char* n,
                  const dateiBesucher& besuche) {
    struct stat st;
    if (fstatat(ordnerFd, n, &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
    besuche(pfad, dateiStand{st.st_size, dateiZeit(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)});
}

// Walks the folder open as `fd` (taken over and closed) whose path is `pfad`.
void laufe(int fd, std::string& pfad, std::string_view endung, const dateiBesucher& besuche) {
    DIR* ordner = fdopendir(fd);
    if (!ordner) {
        close(fd);
        return;
    }
    const int ordnerFd = dirfd(ordner);
    const std::vector<name> namen = liesNamen(ordner);
    const std::size_t basis = pfad.size();
    for (const name& n : namen) {
        pfad.resize(basis);
        pfad += '/';
        pfad += n.text;
        if (istOrdner(ordnerFd, n)) {
            const int unter =
                openat(ordnerFd, n.text.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (unter >= 0) laufe(unter, pfad, endung, besuche);
        } else if (endetMit(n.text, endung)) {
            besucheDatei(ordnerFd, pfad, n.text.c_str(), besuche);
        }
    }
    pfad.resize(basis);
    closedir(ordner);
}

}  // namespace

void durchlaufe(const std::filesystem::path& wurzel, std::string_view endung,
                const dateiBesucher& besuche) {
    std::string pfad = wurzel.string();
    struct stat st;
    if (lstat(pfad.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        const int fd = open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) laufe(fd, pfad, endung, besuche);
    } else if (endetMit(pfad, endung)) {
        besucheDatei(AT_FDCWD, pfad, pfad.c_str(), besuche);
    }
}

}  // namespace quendrel
