// The real serial access on POSIX systems: libserialport lists the ports with their USB
// details, again only when /dev changed; anschluss_posix.cpp opens them.
#include <libserialport.h>
#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "display/anschluss.hpp"
#include "display/seriell.hpp"
#include "display/zwischenliste.hpp"

namespace quendrel {
namespace {

AnschlussAngaben angabenVon(sp_port* port) {
    AnschlussAngaben a;
    if (const char* name = sp_get_port_name(port)) a.name = name;
    a.usb = sp_get_port_transport(port) == SP_TRANSPORT_USB;
    int hersteller = 0, produkt = 0;
    if (a.usb && sp_get_port_usb_vid_pid(port, &hersteller, &produkt) == SP_OK) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(hersteller));
        a.herstellerId = text;
    }
    return a;
}

std::optional<std::vector<AnschlussAngaben>> listeAnschluesse() {
    sp_port** liste = nullptr;
    if (sp_list_ports(&liste) != SP_OK || liste == nullptr) return std::nullopt;
    std::vector<AnschlussAngaben> angaben;
    for (sp_port** p = liste; *p != nullptr; ++p) angaben.push_back(angabenVon(*p));
    sp_free_port_list(liste);
    return angaben;
}

std::optional<Zeitpunkt> geraeteStempel() {
    struct stat st;
    if (stat("/dev", &st) != 0) return std::nullopt;
    return Zeitpunkt{std::chrono::seconds{st.st_mtim.tv_sec} +
                     std::chrono::nanoseconds{st.st_mtim.tv_nsec}};
}

class libserialportZugang final : public SeriellZugang {
public:
    std::optional<std::vector<AnschlussAngaben>> Aufzaehlen() override {
        std::lock_guard sperre(mu_);
        return zwischen_.hole(geraeteStempel(), jetzt(), listeAnschluesse);
    }

    std::shared_ptr<SeriellerAnschluss> Oeffnen(const std::string& name, int baud) override {
        return oeffneAnschluss(name, baud);
    }

private:
    std::mutex mu_;
    Zwischenliste zwischen_;
};

}  // namespace

SeriellZugang& echterSeriellZugang() {
    static libserialportZugang zugang;
    return zugang;
}

}  // namespace quendrel
