// Ties the tray icon, the limit warnings and the stored choice about them together. The update
// loop hands it each turn's readings; the tray's check item switches the warnings, and that
// choice is written at once. `Neu` runs on the loop's thread, `SetzeWarnungen` on the UI
// thread; they may overlap. Nothing here reports failure: a choice that cannot be written
// holds for this run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/tray/benachrichtigung.hpp"
#include "app/tray/einstellungen.hpp"
#include "app/tray/tray.hpp"
#include "app/tray/warnungen.hpp"
#include "base/zeit.hpp"
#include "ledger/zusammenfassung.hpp"

namespace quendrel {

class TrayDienst {
public:
    // Reads the choice from `datei` (einstellungsDatei() in the program).
    TrayDienst(std::filesystem::path datei, std::unique_ptr<Benachrichtiger> benachrichtiger);

    bool WarnungenAn();
    void SetzeWarnungen(bool an);

    // The tray to keep up to date (none: no tray); it gets the latest picture at once.
    void SetzeTray(std::unique_ptr<Tray> tray);

    // One turn's readings and today's tokens, taken at `jetzt`: a new picture for the tray
    // when it changed, and the warnings now due, if they are on. Crossings are followed while
    // the warnings are off, so switching them on does not bring back old ones.
    void Neu(const std::optional<LimitWerte>& werte, std::int64_t heute, Zeitpunkt jetzt);
    // The same with the turn's forecasts: the picture names the cap that binds, and the
    // forecast and reset warnings join the marks'.
    void Neu(const std::optional<LimitWerte>& werte, std::int64_t heute, const Vorschau& vorschau,
             Zeitpunkt jetzt);

private:
    const std::filesystem::path datei_;
    const std::unique_ptr<Benachrichtiger> benachrichtiger_;

    std::mutex mu_;  // guards what follows
    Einstellungen einstellungen_;
    Warnungen regeln_;
    TrayBild bild_;
    std::unique_ptr<Tray> tray_;

    std::mutex schreibMu_;  // one write of the file at a time
};

// Makes the tray for `dienst` with the menu's actions; the warnings' check item goes to the
// dienst. Any thread once the window shell runs (its start-up callback or later).
void starteTray(TrayDienst& dienst, TrayAktionen aktionen, UiFaden aufUiFaden,
                std::string symbolOrdner = {});

}  // namespace quendrel
