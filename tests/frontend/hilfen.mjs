// Opens the dashboard page, as the build embeds it (with its font and its own content policy),
// in Debian's headless Chromium with a fake program bridge, a fake clock and the content policy
// the window shell serves every page with.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

const quelle = (pfad) => fileURLToPath(new URL(`../../${pfad}`, import.meta.url));

// The build's own embedding step, run into a temporary folder: the page, read back from the C++
// source it writes.
function einbetten() {
  const ordner = mkdtempSync(join(tmpdir(), 'quendrel-seite-'));
  try {
    const ziel = join(ordner, 'seite.cpp');
    execFileSync(process.env.QUENDREL_CMAKE || 'cmake', [
      `-DQUELLE=${quelle('frontend/dist/index.html')}`, `-DSCHRIFTEN=${quelle('frontend/schrift')}`,
      `-DZIEL=${ziel}`, '-P', quelle('app/fenster/seite_einbetten.cmake'),
    ], { stdio: ['ignore', 'ignore', 'inherit'] });
    const cpp = readFileSync(ziel, 'utf8');
    const feld = cpp.slice(cpp.indexOf('bytes[] = {'), cpp.indexOf('};'));
    const bytes = Buffer.from([...feld.matchAll(/0x([0-9a-f]{2}),/g)].map((m) => parseInt(m[1], 16)));
    return bytes.toString('utf8');
  } finally {
    rmSync(ordner, { recursive: true, force: true });
  }
}

export const SEITE = einbetten();

// The shell's policy for every page, from the string literals of sicherheitsRichtlinie().
const richtlinieQuelle = readFileSync(quelle('app/fenster/seite.cpp'), 'utf8');
const richtlinieKoerper = richtlinieQuelle.match(/sicherheitsRichtlinie\(\) \{([\s\S]*?)\n\}/)[1];
export const RICHTLINIE = [...richtlinieKoerper.matchAll(/"([^"]*)"/g)].map((m) => m[1]).join('');

// Nothing here ever goes to the network: the route below answers every request itself.
const ADRESSE = 'http://quendrel.invalid/';

export async function browserStarten() {
  // Playwright starts Chromium with a fresh temporary --user-data-dir of its own and removes
  // it on close; it refuses one passed in the arguments.
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// The full state record as the program sends it: a Friday with two limits, a connected
// display and a logged-in user.
export const ZUSTAND = Object.freeze({
  typ: 'daten', uhr: '14:05', datum: '07.03.', heute: 123456, teile: [1200, 3400, 20000, 98856],
  woche: 987654, tage: [100000, 0, 200000, 150000, 250000, 164198, 123456],
  tagnamen: ['Sa', 'So', 'Mo', 'Di', 'Mi', 'Do', 'Fr'],
  modelle: [['Opus 4.1', 600000]], projekte: [['webshop', 500000]], projekte_rest: 0,
  anzahl_projekte: 1, anfragen_heute: 42, pro_minute: 0, minute_max: 15000, aktiv: false,
  limits: { h5: { p: 23, rest_min: 150 }, d7: { p: 41.5, rest_min: 5432 } },
  displayVerbunden: true, anschluss: '/dev/ttyACM0', firmware: '1.2.0', claudeGefunden: true,
  angemeldet: 1, abo: 'max', anmeldungLaeuft: false, autostart: false, version: '1.1.0',
  system: 'linux',
});

// What the program holds before its first loop turn has finished.
export const LEER = Object.freeze({
  ...ZUSTAND, typ: '', uhr: '', datum: '', heute: 0, teile: [0, 0, 0, 0], woche: 0, tage: null,
  tagnamen: null, modelle: null, projekte: null, anzahl_projekte: 0, anfragen_heute: 0,
  minute_max: 0, limits: null, displayVerbunden: false, anschluss: '', firmware: '',
  angemeldet: -1, abo: '',
});

// Runs in the page before its own script. window.__test is the test's handle on the fake.
function falscheBruecke({ zustand, bruecke, fenster, plattform, vorgaben }) {
  const f = (window.__test = {
    zustand, zustandFehler: null, zustandWirft: false, zustandHaengt: false,
    autostartAntwort: null, autostartFehler: null, aufrufe: [], groessen: [], verstoesse: [],
    ...vorgaben,
  });
  // A page loaded in a hidden window, as the shell's window may be.
  if (f.versteckt) {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  }
  document.addEventListener('securitypolicyviolation',
    (e) => f.verstoesse.push(`${e.violatedDirective} ${e.blockedURI}`), true);
  if (plattform) Object.defineProperty(Navigator.prototype, 'platform', { get: () => plattform });
  if (fenster) window.Fenster = { setzeGroesse: (breite, hoehe) => f.groessen.push([breite, hoehe]) };
  if (!bruecke) return;
  window.App = {
    Zustand() {
      f.aufrufe.push(['Zustand']);
      if (f.zustandWirft) throw new Error('Brücke weg');
      if (f.zustandHaengt) return new Promise(() => {});
      // Answered when the test calls window.__test.antworte(), as a real bridge answers later.
      if (f.zustandWartet) {
        return new Promise((fertig) => {
          f.antworte = () => fertig(JSON.parse(JSON.stringify(f.zustand)));
        });
      }
      if (f.zustandFehler) return Promise.reject(f.zustandFehler);
      return Promise.resolve(JSON.parse(JSON.stringify(f.zustand)));
    },
    SetzeAutostart(an) {
      f.aufrufe.push(['SetzeAutostart', an]);
      if (f.autostartFehler) return Promise.reject(f.autostartFehler);
      return Promise.resolve(f.autostartAntwort ?? an);
    },
    Anmelden() {
      f.aufrufe.push(['Anmelden']);
      return Promise.reject('Anmeldung läuft schon');
    },
    FensterAusblenden() {
      f.aufrufe.push(['FensterAusblenden']);
      return Promise.resolve(null);
    },
    Verlauf(tage) {
      f.aufrufe.push(['Verlauf', tage]);
      if (f.verlaufFehler) return Promise.reject(f.verlaufFehler);
      return Promise.resolve(JSON.parse(JSON.stringify(f.verlauf?.(tage) ?? { tage: [] })));
    },
  };
}

// Loads the page with the clock paused: the first refresh runs at load, every further one
// only when the test moves the clock. `vorgaben` sets the fake's behaviour before the page
// script runs (for instance a Zustand call that never answers).
export async function oeffnen(browser, t, {
  zustand = ZUSTAND, bruecke = true, fenster = false, hoehe = 640, plattform = null, vorgaben = {},
  seite: html = SEITE,
} = {}) {
  const kontext = await browser.newContext({ viewport: { width: 440, height: hoehe } });
  t.after(() => kontext.close());
  await kontext.clock.install({ time: 0 });
  await kontext.clock.pauseAt(1000);
  const seite = await kontext.newPage();
  seite.fremdeAnfragen = [];
  seite.fehler = [];
  seite.on('pageerror', (e) => seite.fehler.push(String(e)));
  await seite.route('**/*', (anfrage) => {
    if (anfrage.request().url() !== ADRESSE) {
      seite.fremdeAnfragen.push(anfrage.request().url());
      return anfrage.abort();
    }
    return anfrage.fulfill({
      status: 200,
      contentType: 'text/html; charset=utf-8',
      headers: { 'Content-Security-Policy': RICHTLINIE },
      body: html,
    });
  });
  await seite.addInitScript(falscheBruecke, { zustand, bruecke, fenster, plattform, vorgaben });
  await seite.goto(ADRESSE);
  // The first refresh ends once the embedded font is in place.
  await seite.evaluate(() => document.fonts.ready);
  return seite;
}

export const fake = (seite) => seite.evaluate(() => window.__test);

// Changes what the fake program answers, then lets the next refresh run.
export async function naechsteSekunde(seite, aenderung = {}) {
  await seite.evaluate((a) => Object.assign(window.__test, a), aenderung);
  await seite.clock.runFor(1000);
}

// Everything the script writes, in one plain object; colours without spaces.
export function ablesen(seite) {
  return seite.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const farbe = (s) => s.replace(/\s/g, '');
    const text = (id) => $(id).textContent;
    return {
      punkt: [$('punkt').className, farbe($('punkt').style.backgroundColor)],
      status: text('statusText'),
      karte: $('verbindung').className,
      vTitel: text('vTitel'),
      vText: text('vText'),
      ringZahl: [text('ringZahl'), farbe($('ringZahl').style.color)],
      ringReset: text('ringReset'),
      h5Wert: [text('h5Wert'), farbe($('h5Wert').style.color)],
      h5Balken: [$('h5Balken').style.width, farbe($('h5Balken').style.backgroundColor)],
      h5Zeit: $('h5Zeit').style.width,
      h5Reset: text('h5Reset'),
      heute: text('heute'),
      woche: text('woche'),
      saeulen: [...$('saeulen').children].map((s) => {
        const balken = s.querySelector('i');
        return {
          klasse: s.className,
          titel: s.title,
          hoehe: balken.style.height,
          verlauf: farbe(balken.style.backgroundImage),
          deckkraft: balken.style.opacity,
          name: s.querySelector('span').textContent,
        };
      }),
      claude: [...$('claude').childNodes].map((k) =>
        k.nodeType === Node.TEXT_NODE ? k.textContent : [k.className, k.textContent, k.childElementCount]),
      anmeldeBox: getComputedStyle($('anmeldeBox')).display,
      knopf: [$('anmelden').disabled, text('anmelden')],
      schalter: $('autostart').className,
      version: text('version'),
    };
  });
}

// The colour of one screen pixel. A 1x1 PNG has no neighbours for any filter to predict
// from, so its one scanline holds the raw bytes after the filter byte.
// Animations are stopped at their start unless `animations` is 'allow'.
export async function bildpunkt(seite, x, y, animations = 'disabled') {
  const png = await seite.screenshot({
    clip: { x: Math.floor(x), y: Math.floor(y), width: 1, height: 1 },
    animations,
  });
  const daten = [];
  let tiefe, farbtyp;
  for (let pos = 8; pos < png.length;) {
    const laenge = png.readUInt32BE(pos);
    const typ = png.toString('ascii', pos + 4, pos + 8);
    const inhalt = png.subarray(pos + 8, pos + 8 + laenge);
    if (typ === 'IHDR') [tiefe, farbtyp] = [inhalt[8], inhalt[9]];
    if (typ === 'IDAT') daten.push(inhalt);
    pos += 12 + laenge;
  }
  if (tiefe !== 8 || (farbtyp !== 2 && farbtyp !== 6)) throw new Error(`PNG ${tiefe}/${farbtyp}`);
  const roh = inflateSync(Buffer.concat(daten));
  return [roh[1], roh[2], roh[3]];
}

export const nahe = (ist, soll, spiel = 8) => ist.every((w, i) => Math.abs(w - soll[i]) <= spiel);
