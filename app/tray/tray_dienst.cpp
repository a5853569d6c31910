#include "app/tray/tray_dienst.hpp"

#include <utility>
#include <vector>

namespace quendrel {

namespace {

std::string kennung(const Warnung& w) {
    if (w.art == WarnArt::Prognose) return "prognose-" + w.schluessel;
    if (w.art == WarnArt::Reset) return "reset-" + w.schluessel;
    return w.limit == Limit::Stunden5 ? "limit-5std" : "limit-woche";
}

}  // namespace

TrayDienst::TrayDienst(std::filesystem::path datei,
                       std::unique_ptr<Benachrichtiger> benachrichtiger)
    : datei_(std::move(datei)),
      benachrichtiger_(std::move(benachrichtiger)),
      einstellungen_(leseEinstellungen(datei_)) {}

bool TrayDienst::WarnungenAn() {
    std::lock_guard lock(mu_);
    return einstellungen_.Warnungen;
}

void TrayDienst::SetzeWarnungen(bool an) {
    // The choice is taken inside the write's turn, so the file ends with the last one made.
    // The loop never waits for the file: it takes only mu_.
    std::lock_guard schreiben(schreibMu_);
    Einstellungen kopie;
    {
        std::lock_guard lock(mu_);
        einstellungen_.Warnungen = an;
        kopie = einstellungen_;
    }
    schreibeEinstellungen(datei_, kopie);
}

void TrayDienst::SetzeTray(std::unique_ptr<Tray> tray) {
    // Pictures go out under the lock, so the tray never shows an older one after a newer;
    // showing only hands the picture to the UI thread.
    std::lock_guard lock(mu_);
    tray_ = std::move(tray);
    if (tray_) tray_->Zeigen(bild_);
}

void TrayDienst::Neu(const std::optional<LimitWerte>& werte, std::int64_t heute, Zeitpunkt jetzt) {
    Neu(werte, heute, Vorschau{}, jetzt);
}

void TrayDienst::Neu(const std::optional<LimitWerte>& werte, std::int64_t heute,
                     const Vorschau& vorschau, Zeitpunkt jetzt) {
    TrayBild bild = trayBild(werte, heute, vorschau);
    std::vector<Warnung> faellig;
    {
        std::lock_guard lock(mu_);
        if (bild != bild_) {
            bild_ = std::move(bild);
            if (tray_) tray_->Zeigen(bild_);
        }
        faellig = regeln_.Pruefen(werte, jetzt);
        for (Warnung& w : regeln_.PruefenVorschau(vorschau, jetzt)) faellig.push_back(std::move(w));
        if (!einstellungen_.Warnungen) faellig.clear();
    }
    if (!benachrichtiger_) return;
    for (const Warnung& w : faellig)
        benachrichtiger_->Zeigen(kennung(w), warnTitel(w), warnText(w));
}

void starteTray(TrayDienst& dienst, TrayAktionen aktionen, UiFaden aufUiFaden,
                std::string symbolOrdner) {
    aktionen.WarnungenSetzen = [&dienst](bool an) { dienst.SetzeWarnungen(an); };
    dienst.SetzeTray(neuesTray(std::move(aktionen), dienst.WarnungenAn(), std::move(aufUiFaden),
                               std::move(symbolOrdner)));
}

}  // namespace quendrel
