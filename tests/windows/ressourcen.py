"""Reads the resources of the built Windows programs straight from their PE files and checks
what Windows takes from them: the manifest (DPI awareness, long paths, no elevation, common
controls 6, supported systems), the icon group (six sizes at 32 bits) and the version record.
Usage: ressourcen.py PROGRAMM.exe...          every program's resources
       ressourcen.py --installer SETUP.exe    the installer runs without elevation
"""
import struct
import sys
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
KOMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
# Windows reads the DPI and long-path settings only in these namespaces.
DPI_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
DPI_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

SYSTEME = {
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
}
TEXTE = {
    "ProductName": "Quendrel",
    "FileDescription": "Quendrel",
    "Comments": "Verbrauchsanzeige für Claude Code",
    "ProductVersion": "1.0.0",
}


def ressourcen(pe):
    """{(type, name, language): bytes} of a PE32+ file's resource section."""
    kopf = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[kopf : kopf + 4] != b"PE\0\0":
        raise ValueError("keine PE-Datei")
    abschnitte, optional = struct.unpack_from("<H12xH", pe, kopf + 6)
    opt = kopf + 24
    if struct.unpack_from("<H", pe, opt)[0] != 0x20B:
        raise ValueError("kein 64-Bit-Programm")
    rsrc_rva, _ = struct.unpack_from("<II", pe, opt + 112 + 2 * 8)
    if rsrc_rva == 0:
        raise ValueError("keine Ressourcen")
    tabelle = []
    for i in range(abschnitte):
        virt_groesse, virt_adr, roh_groesse, roh_adr = struct.unpack_from(
            "<IIII", pe, opt + optional + 40 * i + 8)
        tabelle.append((virt_adr, max(virt_groesse, roh_groesse), roh_adr))

    def datei_stelle(rva):
        for virt_adr, groesse, roh_adr in tabelle:
            if virt_adr <= rva < virt_adr + groesse:
                return rva - virt_adr + roh_adr
        raise ValueError(f"RVA {rva:#x} in keinem Abschnitt")

    basis = datei_stelle(rsrc_rva)

    def name(eintrag):
        if eintrag & 0x80000000:
            stelle = basis + (eintrag & 0x7FFFFFFF)
            laenge = struct.unpack_from("<H", pe, stelle)[0]
            return pe[stelle + 2 : stelle + 2 + 2 * laenge].decode("utf-16-le")
        return eintrag

    def verzeichnis(stelle, pfad, ergebnis):
        benannt, nummeriert = struct.unpack_from("<HH", pe, basis + stelle + 12)
        for i in range(benannt + nummeriert):
            eintrag, ziel = struct.unpack_from("<II", pe, basis + stelle + 16 + 8 * i)
            schluessel = pfad + (name(eintrag),)
            if ziel & 0x80000000:
                verzeichnis(ziel & 0x7FFFFFFF, schluessel, ergebnis)
            else:
                daten_rva, groesse = struct.unpack_from("<II", pe, basis + ziel)
                anfang = datei_stelle(daten_rva)
                ergebnis[schluessel] = pe[anfang : anfang + groesse]
        return ergebnis

    return verzeichnis(0, (), {})


def eine(res, typ, name=None):
    """The data of the one resource of this type (and name), whatever its language."""
    treffer = [d for (t, n, _), d in res.items() if t == typ and (name is None or n == name)]
    if len(treffer) != 1:
        raise AssertionError(f"{len(treffer)} Ressourcen vom Typ {typ}, Name {name}")
    return treffer[0]


def manifest_fehler(xml, nur_rechte=False):
    fehler = []
    wurzel = ET.fromstring(xml)
    stufen = [e.get("level") for e in wurzel.iter(ASM3 + "requestedExecutionLevel")]
    if stufen != ["asInvoker"]:
        fehler.append(f"Ausführungsstufe {stufen}, erwartet asInvoker")
    if nur_rechte:
        return fehler
    steuer = [
        e.attrib for e in wurzel.iter(ASM1 + "assemblyIdentity")
        if e.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    if len(steuer) != 1 or steuer[0].get("version") != "6.0.0.0":
        fehler.append(f"Common Controls: {steuer}")
    systeme = {e.get("Id") for e in wurzel.iter(KOMPAT + "supportedOS")}
    if systeme != SYSTEME:
        fehler.append(f"supportedOS {sorted(systeme)}")
    for element, erwartet in ((DPI_2005 + "dpiAware", ["true/pm"]),
                              (DPI_2016 + "dpiAwareness", ["PerMonitorV2, PerMonitor"]),
                              (DPI_2016 + "longPathAware", ["true"])):
        werte = [(e.text or "").strip() for e in wurzel.iter(element)]
        if werte != erwartet:
            fehler.append(f"{element}: {werte}, erwartet {erwartet}")
    return fehler


def symbol_fehler(res):
    gruppe = eine(res, RT_GROUP_ICON, 1)
    _, art, anzahl = struct.unpack_from("<HHH", gruppe, 0)
    bilder = []
    for i in range(anzahl):
        breite, hoehe, _, _, _, bits, _, nummer = struct.unpack_from("<BBBBHHIH", gruppe,
                                                                     6 + 14 * i)
        bild = eine(res, RT_ICON, nummer)
        bilder.append((breite or 256, hoehe or 256, bits, bild_masse(bild)))
    erwartet = [(g, g, 32, (g, g, 32)) for g in (256, 128, 64, 48, 32, 16)]
    if art != 1 or bilder != erwartet:
        return [f"Symbolgruppe 1: {bilder}, erwartet {erwartet}"]
    return []


def bild_masse(bild):
    """(width, height, bits per pixel) of an icon image, stored as PNG or as DIB."""
    if bild.startswith(b"\x89PNG\r\n\x1a\n"):
        breite, hoehe, tiefe, farbart = struct.unpack_from(">IIBB", bild, 16)
        return breite, hoehe, tiefe * 4 if farbart == 6 else -1
    _, breite, hoehe, _, bits = struct.unpack_from("<IiiHH", bild, 0)
    return breite, hoehe // 2, bits  # a DIB's height counts the AND mask too


def knoten(daten, stelle):
    """One node of a version record: (key, type, value bytes, children), and its end."""
    laenge, wert_laenge, art = struct.unpack_from("<HHH", daten, stelle)
    ende = stelle + laenge
    k = stelle + 6
    while daten[k : k + 2] != b"\0\0":
        k += 2
    schluessel = daten[stelle + 6 : k].decode("utf-16-le")
    p = (k + 2 + 3) & ~3
    wert = daten[p : p + (2 * wert_laenge if art == 1 else wert_laenge)]
    p = (p + len(wert) + 3) & ~3
    kinder = []
    while p < ende:
        kind, p = knoten(daten, p)
        kinder.append(kind)
        p = (p + 3) & ~3
    return (schluessel, art, wert, kinder), ende


def versions_fehler(res):
    (schluessel, _, fest, kinder), _ = knoten(eine(res, RT_VERSION, 1), 0)
    fehler = []
    signatur, _, datei_ms, datei_ls, produkt_ms, produkt_ls = struct.unpack_from("<6I", fest)
    if schluessel != "VS_VERSION_INFO" or signatur != 0xFEEF04BD:
        return [f"kein Versionsdatensatz: {schluessel!r}, {signatur:#x}"]
    if (datei_ms, datei_ls, produkt_ms, produkt_ls) != (0x10000, 0, 0x10000, 0):
        fehler.append(f"Dateiversion {datei_ms:#x}.{datei_ls:#x}, "
                      f"Produktversion {produkt_ms:#x}.{produkt_ls:#x}, erwartet 1.0.0.0")
    teile = {k[0]: k for k in kinder}
    bloecke = {b[0]: b for b in teile.get("StringFileInfo", ("", 0, b"", []))[3]}
    if list(bloecke) != ["000004b0"]:
        fehler.append(f"Textblöcke {list(bloecke)}, erwartet 000004b0")
    else:
        texte = {k: w.decode("utf-16-le").rstrip("\0") for k, _, w, _ in bloecke["000004b0"][3]}
        for k, erwartet in TEXTE.items():
            if texte.get(k) != erwartet:
                fehler.append(f"{k}: {texte.get(k)!r}, erwartet {erwartet!r}")
    uebersetzung = [w for k, _, w, _ in teile.get("VarFileInfo", ("", 0, b"", []))[3]
                    if k == "Translation"]
    if uebersetzung != [struct.pack("<HH", 0x0000, 1200)]:
        fehler.append(f"Translation {uebersetzung}, erwartet 0x0000, 1200")
    return fehler


def pruefe(pfad, installer):
    with open(pfad, "rb") as f:
        res = ressourcen(f.read())
    manifest = eine(res, RT_MANIFEST, 1)
    if installer:
        return manifest_fehler(manifest, nur_rechte=True)
    return manifest_fehler(manifest) + symbol_fehler(res) + versions_fehler(res)


def main(argumente):
    installer = argumente[:1] == ["--installer"]
    dateien = argumente[1:] if installer else argumente
    if not dateien:
        print(__doc__)
        return 2
    alle = 0
    for pfad in dateien:
        try:
            fehler = pruefe(pfad, installer)
        except (AssertionError, ValueError, struct.error, ET.ParseError) as e:
            fehler = [f"nicht lesbar: {e}"]
        for f in fehler:
            print(f"{pfad}: {f}")
        alle += len(fehler)
        if not fehler:
            print(f"{pfad}: in Ordnung")
    return 1 if alle else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
