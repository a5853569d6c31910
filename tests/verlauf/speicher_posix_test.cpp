// The store on a full disk and in a read-only folder. Where the tests may mount (as root),
// both are real: a small tmpfs filled up, a tmpfs mounted read-only. Elsewhere the full disk
// is a file-size limit of zero (every write fails with EFBIG, as SQLite sees ENOSPC: it cannot
// write a byte) and the read-only folder a folder without write permission.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "tests/hilfen/umgebung.hpp"
#include "tests/verlauf/geschichte.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono;

bool mounte(const fs::path& wo, unsigned long schalter, const char* optionen) {
    return ::mount("tmpfs", wo.c_str(), "tmpfs", schalter, optionen) == 0;
}

// A small file system of the test's own, or none where mounting is not allowed.
struct KleinesDateisystem {
    fs::path wo;
    bool da = false;
    KleinesDateisystem(const fs::path& p, const char* groesse) : wo(p) {
        fs::create_directories(wo);
        da = geteuid() == 0 && mounte(wo, 0, groesse);
    }
    ~KleinesDateisystem() {
        if (da) ::umount2(wo.c_str(), MNT_DETACH);
    }
};

struct Platte : ::testing::Test {
    Zeitzone zone{"Europe/Berlin"};
    TempOrdner ordner;
    fs::path transkripte = ordner / "projects";

    static VerlaufEinstellungen einstellungen(const fs::path& datei) {
        return {.Datei = datei, .Arbeiter = false, .Abgleichtakt = {}, .Wiederholung = {}};
    }
};

// Fills a disk, or where there is none of our own, forbids every write.
class Fuelle {
public:
    explicit Fuelle(const KleinesDateisystem& fs) : fs_(fs) {}
    void an() {
        if (!fs_.da) {
            ::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &alt_);
            rlimit null = alt_;
            null.rlim_cur = 0;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &null), 0);
            return;
        }
        const int fd = ::open((fs_.wo / "fueller").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }
    void aus() {
        if (!fs_.da)
            ::setrlimit(RLIMIT_FSIZE, &alt_);
        else
            fs::remove(fs_.wo / "fueller");
    }

private:
    const KleinesDateisystem& fs_;
    rlimit alt_{};
};

void neueAntworten(const fs::path& transkripte, int anzahl, const std::string& marke) {
    std::string text;
    antwort a;
    for (int i = 0; i < anzahl; ++i) {
        a.id = "msg_" + marke + std::to_string(i);
        a.cwd = "/home/anna/projekt-" + marke + std::to_string(i);
        a.zeit = stempel(jetzt());
        text += a.json();
        // Each project is a file of its own: its first line names it.
        haengeAn(transkripte / "neu" / (marke + std::to_string(i) + ".jsonl"), a.json());
    }
}

TEST_F(Platte, AFullDiskCostsOnlyTheWritesAndTheyAreMadeLater) {
    KleinesDateisystem klein(ordner / "klein", "size=512k");
    if (!klein.da) RecordProperty("platte", "RLIMIT_FSIZE");
    const fs::path datei = klein.wo / "quendrel" / "verlauf.sqlite";
    auto dateien = schreibeGeschichte(transkripte, jetzt(), 12);
    Fuelle voll(klein);
    Verbrauch v({transkripte});

    // Full before the store is made: nothing can be created, nothing fails.
    voll.an();
    Verlauf s(einstellungen(datei));
    const Zeitpunkt t = jetzt();
    v.Aktualisieren(t, s.Rueckblick(t));
    s.Abgleichen(v);
    s.SpeichereAblesungen({{t, "session", "", "", 10, {}, {}, {}}});
    EXPECT_TRUE(s.Tage("0000-00-00", "9999-99-99").empty());
    voll.aus();
    s.Abgleichen(v);
    // Without a store at the first scan, the ledger's eight days; the next start the rest.
    EXPECT_EQ(s.Tage("0000-00-00", "9999-99-99"), erwarteteTage(dateien, t, ersterVollerTag(t)));
    EXPECT_EQ(s.Rueckblick(t), nullZeit);

    // Full while the store grows by far more than its journal holds.
    const auto vorher = s.Tage("0000-00-00", "9999-99-99");
    voll.an();
    neueAntworten(transkripte, 300, "a");
    v.Aktualisieren();
    s.Abgleichen(v);
    s.SpeichereAblesungen({{t, "session", "", "", 11, {}, {}, {}}});
    EXPECT_EQ(s.Tage("0000-00-00", "9999-99-99"), vorher);
    voll.aus();
    s.Abgleichen(v);
    for (const auto& e : fs::recursive_directory_iterator(transkripte / "neu"))
        if (e.is_regular_file()) dateien.push_back({e.path(), jetzt()});
    EXPECT_EQ(s.Tage("0000-00-00", "9999-99-99"), erwarteteTage(dateien, t, ersterVollerTag(t)));
    ASSERT_EQ(s.Ablesungen(nullZeit, Zeitpunkt::max()).size(), 2u);
    EXPECT_EQ(s.Hinweis(), "");
}

TEST_F(Platte, AReadOnlyFolderKeepsTheProgramGoingUntilItCanWrite) {
    KleinesDateisystem klein(ordner / "nurlesen", "size=512k");
    const fs::path datei = klein.wo / "verlauf.sqlite";
    auto lesbar = [&](bool nurLesen) {
        if (klein.da)
            ASSERT_TRUE(mounte(klein.wo, MS_REMOUNT | (nurLesen ? MS_RDONLY : 0), "size=512k"));
        else
            fs::permissions(klein.wo, nurLesen ? fs::perms::owner_read | fs::perms::owner_exec
                                               : fs::perms::owner_all);
    };
    const auto dateien = schreibeGeschichte(transkripte, jetzt(), 12);
    lesbar(true);
    Verbrauch v({transkripte});
    Verlauf s(einstellungen(datei));
    const Zeitpunkt t = jetzt();
    // Without a store the ledger scans its own eight days only.
    EXPECT_EQ(s.Rueckblick(t), t - hours{24 * 8});
    v.Aktualisieren(t, s.Rueckblick(t));
    s.Abgleichen(v);
    EXPECT_TRUE(s.Tage("0000-00-00", "9999-99-99").empty());
    EXPECT_FALSE(fs::exists(datei));
    lesbar(false);
    s.Abgleichen(v);
    // Then the days the ledger holds whole; the next start takes in the rest.
    EXPECT_EQ(s.Tage("0000-00-00", "9999-99-99"), erwarteteTage(dateien, t, ersterVollerTag(t)));
    EXPECT_EQ(s.Rueckblick(t), nullZeit);
    EXPECT_EQ(s.Hinweis(), "");
}

TEST(VerlaufDatei, TheXdgDataFolderWhenAbsoluteElseTheHomesShare) {
    Variable heim("HOME", "/home/anna");
    {
        Variable daten("XDG_DATA_HOME", "/daten");
        EXPECT_EQ(verlaufDatei(), fs::path("/daten/quendrel/verlauf.sqlite"));
    }
    for (const std::optional<std::string>& wert :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{"rel"}}) {
        Variable daten("XDG_DATA_HOME", wert);
        EXPECT_EQ(verlaufDatei(), fs::path("/home/anna/.local/share/quendrel/verlauf.sqlite"));
    }
}

}  // namespace
}  // namespace quendrel::test
