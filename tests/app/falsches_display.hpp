// A display in memory: a serial access that lists one USB port whose device answers the
// first hello and records every data line it receives. Lets the App's tests see exactly
// what the update loop sends, without a pseudo-terminal.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "display/seriell.hpp"

namespace quendrel {

class FalschesGeraet final : public SeriellerAnschluss {
public:
    bool SetzeLeseFrist(Dauer frist) override {
        std::lock_guard lock(mu_);
        frist_ = frist;
        return true;
    }

    LeseErgebnis Lesen(std::span<char> puffer) override {
        std::unique_lock lock(mu_);
        bereit_.wait_for(lock, frist_, [&] { return !eingang_.empty() || zu_; });
        if (zu_) return {0, true};
        const std::size_t n = std::min(puffer.size(), eingang_.size());
        std::copy_n(eingang_.begin(), n, puffer.begin());
        eingang_.erase(0, n);
        return {n, false};
    }

    SchreibErgebnis Schreiben(std::string_view daten, Dauer) override {
        std::lock_guard lock(mu_);
        if (zu_) return {0, true};
        const std::string zeile(daten);
        if (zeile.starts_with("{\"typ\":\"hallo\""))
            eingang_ += "{\"geraet\":\"quendrel\",\"fw\":\"0.9\"}\r\n";
        else
            datenZeilen_.push_back(zeile);
        bereit_.notify_all();
        return {daten.size(), false};
    }

    void Schliessen() override {
        std::lock_guard lock(mu_);
        zu_ = true;
        bereit_.notify_all();
    }

    std::vector<std::string> datenZeilen() {
        std::lock_guard lock(mu_);
        return datenZeilen_;
    }

private:
    std::mutex mu_;
    std::condition_variable bereit_;
    Dauer frist_{std::chrono::milliseconds{200}};
    std::string eingang_;
    std::vector<std::string> datenZeilen_;
    bool zu_ = false;
};

class FalscherZugang final : public SeriellZugang {
public:
    explicit FalscherZugang(bool mitGeraet) : mitGeraet_(mitGeraet) {}

    std::optional<std::vector<AnschlussAngaben>> Aufzaehlen() override {
        if (!mitGeraet_) return std::vector<AnschlussAngaben>{};
        return std::vector<AnschlussAngaben>{{"/dev/ttyFALSCH0", true, "303a"}};
    }

    std::shared_ptr<SeriellerAnschluss> Oeffnen(const std::string&, int) override {
        std::lock_guard lock(mu_);
        geraet_ = std::make_shared<FalschesGeraet>();
        return geraet_;
    }

    std::shared_ptr<FalschesGeraet> geraet() {
        std::lock_guard lock(mu_);
        return geraet_;
    }

private:
    const bool mitGeraet_;
    std::mutex mu_;
    std::shared_ptr<FalschesGeraet> geraet_;
};

}  // namespace quendrel
