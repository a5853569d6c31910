// The dashboard page in headless Chromium, driven by a fake program bridge and a fake clock.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  LEER, SEITE, ZUSTAND, ablesen, bildpunkt, browserStarten, fake, nahe, naechsteSekunde, oeffnen,
} from './hilfen.mjs';

let browser;
before(async () => { browser = await browserStarten(); });
after(() => browser?.close());

const GRUEN = 'rgb(34,197,94)';
const ROT = 'rgb(239,68,68)';
const SPUR = [0x31, 0x31, 0x37];
const zustand = (aenderung) => ({ ...ZUSTAND, ...aenderung });

const ANFANG = {
  punkt: ['punkt', ''],
  status: 'startet …',
  karte: 'karte verbindung suche',
  vTitel: 'Display wird gesucht …',
  vText: 'Display mit dem USB-C-Kabel an diesen Computer anschließen.',
  ringZahl: ['–', ''],
  ringReset: '\u00a0',
  h5Wert: ['–', ''],
  h5Balken: ['', ''],
  h5Zeit: '',
  h5Reset: '\u00a0',
  heute: '–',
  woche: '–',
  saeulen: [],
  claude: ['–'],
  anmeldeBox: 'none',
  knopf: [false, 'Mit Claude anmelden'],
  schalter: 'schalter',
  version: '',
};

// A point in the middle of the ring's band, at a share of the turn clockwise from the top.
async function ringPunkt(seite, anteil) {
  const r = await seite.evaluate(() => document.querySelector('.ring').getBoundingClientRect().toJSON());
  const winkel = anteil * 2 * Math.PI;
  const mitte = r.width / 2 - 4.5;
  return bildpunkt(seite, r.x + r.width / 2 + mitte * Math.sin(winkel),
    r.y + r.height / 2 - mitte * Math.cos(winkel));
}

test('outside the window shell the page keeps its initial look and never asks for a size', async (t) => {
  const seite = await oeffnen(browser, t, { bruecke: false, fenster: true });
  assert.deepEqual(await ablesen(seite), ANFANG);
  // Before any refresh the value layer is masked to the ring alone: the whole gradient shows.
  assert.ok(nahe(await ringPunkt(seite, 0.75), [249, 140, 22]), 'orange at three quarters');
  await seite.clock.runFor(3000);
  assert.deepEqual(await ablesen(seite), ANFANG);
  assert.deepEqual((await fake(seite)).groessen, []);
  assert.deepEqual(seite.fehler, []);
});

test('a full state renders under the strict content policy without outside requests', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: zustand({ angemeldet: 0 }), fenster: true });
  await seite.click('#anmelden');
  await seite.click('#autostart');
  await naechsteSekunde(seite);
  const f = await fake(seite);
  assert.deepEqual(f.verstoesse, []);
  assert.deepEqual(seite.fremdeAnfragen, []);
  assert.deepEqual(seite.fehler, []);
  const s = await ablesen(seite);
  assert.equal(s.saeulen.length, 7);
  assert.equal(s.version, 'Version 1.1.0 · unabhängiges Produkt, nicht von Anthropic');
});

test('refreshes at load and then every 1000 ms, even while a call is still open', async (t) => {
  for (const zustandHaengt of [false, true]) {
    const seite = await oeffnen(browser, t, { vorgaben: { zustandHaengt } });
    const anzahl = async () => (await fake(seite)).aufrufe.filter(([n]) => n === 'Zustand').length;
    assert.equal(await anzahl(), 1);
    await seite.clock.runFor(999);
    assert.equal(await anzahl(), 1);
    await seite.clock.runFor(1);
    assert.equal(await anzahl(), 2);
    await seite.clock.runFor(3000);
    assert.equal(await anzahl(), 5, `zustandHaengt ${zustandHaengt}`);
  }
});

test('the header shows the display and whether Claude is working', async (t) => {
  const seite = await oeffnen(browser, t);
  const faelle = [
    [true, true, ['punkt live', 'var(--gruen)'], 'Claude arbeitet'],
    [true, false, ['punkt', 'var(--gruen)'], 'bereit'],
    [false, true, ['punkt', 'rgb(239,68,68)'], 'nicht verbunden'],
    [false, false, ['punkt', 'rgb(239,68,68)'], 'nicht verbunden'],
    [true, true, ['punkt live', 'var(--gruen)'], 'Claude arbeitet'],
  ];
  for (const [displayVerbunden, aktiv, punkt, status] of faelle) {
    await naechsteSekunde(seite, { zustand: zustand({ displayVerbunden, aktiv }) });
    const s = await ablesen(seite);
    assert.deepEqual([s.punkt, s.status], [punkt, status], `${displayVerbunden} ${aktiv}`);
  }
  // The halo exists only on the live dot, and it pulses.
  assert.equal(await seite.evaluate(() => getComputedStyle(document.getElementById('punkt'), '::after').animationName), 'puls');
});

test('the display card follows the connection and names the firmware', async (t) => {
  const seite = await oeffnen(browser, t);
  const aussehen = () => seite.evaluate(() => {
    const karte = document.getElementById('verbindung');
    const geraet = karte.querySelector('.geraet');
    return [
      getComputedStyle(geraet, '::before').opacity,
      getComputedStyle(geraet, '::after').backgroundColor,
      [...karte.querySelectorAll('.mini i')].map((i) => getComputedStyle(i).backgroundColor),
      getComputedStyle(document.getElementById('vTitel')).color,
    ];
  });
  const faelle = [
    [true, '1.2.0', 'karte verbindung verbunden', 'Display verbunden',
      'Firmware 1.2.0 · Daten werden jede Sekunde übertragen',
      ['0', 'rgb(34, 197, 94)', ['rgb(34, 197, 94)', 'rgb(250, 204, 21)', 'rgb(239, 68, 68)'], 'rgb(34, 197, 94)']],
    [true, '', 'karte verbindung verbunden', 'Display verbunden',
      'Firmware ? · Daten werden jede Sekunde übertragen', null],
    [false, '1.2.0', 'karte verbindung suche', 'Display wird gesucht …',
      'Display mit dem USB-C-Kabel an diesen Computer anschließen.',
      // Dim until the next turn brightens it.
      ['0', 'rgb(74, 74, 82)', Array(3).fill('rgb(74, 74, 82)'), 'rgb(244, 244, 245)']],
  ];
  for (const [displayVerbunden, firmware, karte, vTitel, vText, farben] of faelle) {
    await naechsteSekunde(seite, { zustand: zustand({ displayVerbunden, firmware }) });
    const s = await ablesen(seite);
    assert.deepEqual([s.karte, s.vTitel, s.vText], [karte, vTitel, vText]);
    if (farben) assert.deepEqual(await aussehen(), farben);
  }
});

test('both limits, each present or absent, over 100 percent and at the ends of the window', async (t) => {
  const seite = await oeffnen(browser, t);
  const KEIN_RING = ['–', ''];
  const KEIN_H5 = { h5Wert: ['–', ''], h5Balken: ['0%', ''], h5Zeit: '0%' };
  const faelle = [
    ['both', { h5: { p: 23, rest_min: 150 }, d7: { p: 41.5, rest_min: 5432 } }, 1, {
      ringZahl: ['42 %', 'rgb(124,203,28)'], ringReset: 'Reset in 3 T 18 Std',
      h5Wert: ['23 %', 'rgb(84,201,57)'], h5Balken: ['23%', 'rgb(84,201,57)'], h5Zeit: '50%',
      h5Reset: 'Reset in 2 Std 30 Min' }],
    ['none, logged out', null, 0, {
      ringZahl: KEIN_RING, ringReset: 'Anmeldung nötig (unten)', ...KEIN_H5, h5Reset: ' ' }],
    ['none, undetermined', undefined, -1, {
      ringZahl: KEIN_RING, ringReset: 'wird abgefragt …', ...KEIN_H5, h5Reset: ' ' }],
    ['weekly only', { d7: { p: 0, rest_min: 59 } }, 1, {
      ringZahl: ['0 %', GRUEN], ringReset: 'Reset in 59 Min', ...KEIN_H5,
      h5Reset: 'Gerade kein 5-Std-Fenster aktiv' }],
    ['session only, logged in', { h5: { p: 130, rest_min: 0 } }, 1, {
      ringZahl: KEIN_RING, ringReset: 'wird abgefragt …',
      h5Wert: ['130 %', ROT], h5Balken: ['130%', ROT], h5Zeit: '100%', h5Reset: 'Reset in 1 Min' }],
    ['reset time beyond the window', { h5: { p: 12.5, rest_min: 450 } }, 0, {
      ringZahl: KEIN_RING, ringReset: 'Anmeldung nötig (unten)',
      h5Wert: ['13 %', 'rgb(61,199,74)'], h5Balken: ['12.5%', 'rgb(61,199,74)'], h5Zeit: '0%',
      h5Reset: 'Reset in 7 Std 30 Min' }],
    ['window just begun', { h5: { p: 0.4, rest_min: 300 }, d7: { p: 100, rest_min: 1440 } }, 1, {
      ringZahl: ['100 %', ROT], ringReset: 'Reset in 1 T 0 Std',
      h5Wert: ['0 %', 'rgb(35,197,93)'], h5Balken: ['0.4%', 'rgb(35,197,93)'], h5Zeit: '0%', h5Reset: 'Reset in 5 Std 0 Min' }],
  ];
  for (const [name, limits, angemeldet, soll] of faelle) {
    const z = zustand({ limits, angemeldet });
    if (limits === undefined) delete z.limits;
    await naechsteSekunde(seite, { zustand: z });
    const s = await ablesen(seite);
    const ist = Object.fromEntries(Object.keys(soll).map((k) => [k, s[k]]));
    assert.deepEqual(ist, soll, name);
  }
});

test('the ring shows the weekly share clockwise from the top, the bars fill to their end', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: zustand({ limits: { d7: { p: 50, rest_min: 9 } } }) });
  assert.ok(nahe(await ringPunkt(seite, 0.25), [88, 201, 54]), 'gradient at a quarter');
  assert.ok(nahe(await ringPunkt(seite, 0.75), SPUR), 'track at three quarters');

  await naechsteSekunde(seite, { zustand: zustand({ limits: { d7: { p: 0, rest_min: 9 } } }) });
  for (const anteil of [0.02, 0.25, 0.75]) assert.ok(nahe(await ringPunkt(seite, anteil), SPUR), `${anteil}`);

  await naechsteSekunde(seite, {
    zustand: zustand({ limits: { d7: { p: 100, rest_min: 9 }, h5: { p: 130, rest_min: 0 } } }),
  });
  assert.ok(nahe(await ringPunkt(seite, 0.97), [240, 75, 61]), 'red just before the top');
  for (const id of ['h5Balken', 'h5Zeit']) {
    const r = await seite.evaluate((i) => document.getElementById(i).parentElement.getBoundingClientRect().toJSON(), id);
    const farbe = id === 'h5Balken' ? [239, 68, 68] : [0x60, 0xa5, 0xfa];
    assert.ok(nahe(await bildpunkt(seite, r.right - 6, r.y + r.height / 2), farbe, 2), id);
  }
});

test('day columns scale to the largest day, with today last and ringed', async (t) => {
  const seite = await oeffnen(browser, t);
  const saeule = (titel, hoehe, oben, name, heute = false) => ({
    klasse: heute ? 'saeule heute' : 'saeule', titel, hoehe: `${hoehe}px`,
    verlauf: `linear-gradient(${oben},rgba(34,197,94,0.75))`, deckkraft: heute ? '1' : '0.8', name,
  });
  const NAMEN = ['Sa', 'So', 'Mo', 'Di', 'Mi', 'Do', 'Fr'];
  const faelle = [
    ['all zero', [0, 0, 0, 0, 0, 0, 0], NAMEN,
      NAMEN.map((n, i) => saeule('0', 5, GRUEN, n, i === 6))],
    ['one largest', [0, 1000, 27000, 0, 54000, 0, 13500], NAMEN, [
      saeule('0', 5, GRUEN, 'Sa'), saeule('1,00 Tsd', 5, 'rgb(38,197,91)', 'So'),
      saeule('27,0 Tsd', 27, 'rgb(167,204,22)', 'Mo'), saeule('0', 5, GRUEN, 'Di'),
      saeule('54,0 Tsd', 54, ROT, 'Mi'), saeule('0', 5, GRUEN, 'Do'),
      saeule('13,5 Tsd', 14, 'rgb(88,201,54)', 'Fr', true)]],
    ['fewer names than days', [3, 1], ['Mo'], [
      saeule('3', 54, ROT, 'Mo'), saeule('1', 18, 'rgb(107,202,41)', '', true)]],
    ['no days yet', null, null, []],
  ];
  for (const [name, tage, tagnamen, soll] of faelle) {
    await naechsteSekunde(seite, { zustand: zustand({ tage, tagnamen }) });
    assert.deepEqual((await ablesen(seite)).saeulen, soll, name);
  }
  await naechsteSekunde(seite, { zustand: ZUSTAND });
  const ring = await seite.evaluate(() => getComputedStyle(document.querySelector('.saeule.heute i')).boxShadow);
  assert.equal(ring, 'rgb(17, 17, 19) 0px 0px 0px 2px, rgb(34, 197, 94) 0px 0px 0px 3.5px');
});

test('the state before the program\'s first loop turn shows zeros and waiting texts', async (t) => {
  const seite = await oeffnen(browser, t);
  await naechsteSekunde(seite, { zustand: LEER });
  assert.deepEqual(await ablesen(seite), {
    ...ANFANG,
    punkt: ['punkt', 'rgb(239,68,68)'],
    status: 'nicht verbunden',
    ringReset: 'wird abgefragt …',
    h5Balken: ['0%', ''],
    h5Zeit: '0%',
    h5Reset: ' ',
    heute: '0',
    woche: '0',
    claude: [['klein', 'wird geprüft …', 0]],
    version: 'Version 1.1.0 · unabhängiges Produkt, nicht von Anthropic',
  });
});

test('the settings card for each login state', async (t) => {
  const seite = await oeffnen(browser, t);
  const faelle = [
    [false, 0, 'max', false, ['nein', 'nicht gefunden'], 'none'],
    [false, 1, 'max', false, ['nein', 'nicht gefunden'], 'none'],
    [true, 1, 'max', false, ['ok', '✓ angemeldet (Max)'], 'none'],
    [true, 1, '', false, ['ok', '✓ angemeldet'], 'none'],
    [true, 0, 'max', false, ['nein', 'nicht angemeldet'], 'block'],
    [true, 0, '', true, ['nein', 'nicht angemeldet'], 'block'],
    [true, -1, '', false, ['klein', 'wird geprüft …'], 'none'],
    [true, 2, 'pro', false, ['klein', 'wird geprüft …'], 'none'],
  ];
  for (const [claudeGefunden, angemeldet, abo, anmeldungLaeuft, claude, anmeldeBox] of faelle) {
    await naechsteSekunde(seite, { zustand: zustand({ claudeGefunden, angemeldet, abo, anmeldungLaeuft }) });
    const s = await ablesen(seite);
    const knopf = anmeldungLaeuft ? [true, 'Anmeldung im Browser abschließen …'] : [false, 'Mit Claude anmelden'];
    assert.deepEqual([s.claude, s.anmeldeBox, s.knopf], [[[...claude, 0]], anmeldeBox, knopf],
      `${claudeGefunden} ${angemeldet} ${abo} ${anmeldungLaeuft}`);
  }
});

test('the login button calls Anmelden, ignores its failure and rests while a login runs', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: zustand({ angemeldet: 0 }) });
  const anmeldungen = async () => (await fake(seite)).aufrufe.filter(([n]) => n === 'Anmelden').length;
  await seite.click('#anmelden');
  assert.equal(await anmeldungen(), 1);

  await naechsteSekunde(seite, { zustand: zustand({ angemeldet: 0, anmeldungLaeuft: true }) });
  await seite.evaluate(() => document.getElementById('anmelden').click());
  assert.equal(await anmeldungen(), 1);
  const knopf = await seite.evaluate(() => {
    const s = getComputedStyle(document.getElementById('anmelden'));
    return [s.backgroundColor, s.color, s.cursor];
  });
  assert.deepEqual(knopf, ['rgb(52, 52, 58)', 'rgb(138, 138, 148)', 'default']);

  await naechsteSekunde(seite, { zustand: zustand({ angemeldet: 0, anmeldungLaeuft: false }) });
  await seite.click('#anmelden');
  assert.equal(await anmeldungen(), 2);
  assert.deepEqual(seite.fehler, []);
});

test('the plan name goes in as text, with its first character in upper case', async (t) => {
  const seite = await oeffnen(browser, t);
  const faelle = [
    ['<img src=x onerror="window.__test.eingeschleust=1">pro', '✓ angemeldet (<img src=x onerror="window.__test.eingeschleust=1">pro)'],
    ['<b>max</b>', '✓ angemeldet (<b>max</b>)'],
    ['über', '✓ angemeldet (Über)'],
    ['\u{10428}x', '✓ angemeldet (\u{10400}x)'],
  ];
  for (const [abo, text] of faelle) {
    await naechsteSekunde(seite, { zustand: zustand({ abo }) });
    assert.deepEqual((await ablesen(seite)).claude, [['ok', text, 0]], abo);
  }
  const f = await fake(seite);
  assert.equal(f.eingeschleust, undefined);
  assert.equal(await seite.locator('#claude img, #claude b').count(), 0);
});

// Texts from outside the program (the device's firmware, the plan name) reach the page only as
// text: markup stays letters, and control characters, which a terminal would obey, change
// nothing around them.
test('the firmware and the plan name go in as text, markup and control characters too', async (t) => {
  const seite = await oeffnen(browser, t);
  const fremd = '<img src=x onerror="window.__test.eingeschleust=1">\u001b]0;x\u0007\u001b[2J\r\n\u009b1';
  await naechsteSekunde(seite, { zustand: zustand({ firmware: fremd, abo: fremd }) });
  const s = await ablesen(seite);
  assert.equal(s.vText, 'Firmware ' + fremd + ' · Daten werden jede Sekunde übertragen');
  assert.deepEqual(s.claude, [['ok', '✓ angemeldet (' + fremd + ')', 0]]);
  assert.equal((await fake(seite)).eingeschleust, undefined);
  assert.equal(await seite.locator('#verbindung img, #claude img').count(), 0);
});

test('a failed Zustand call leaves the page as it was, and the next one applies', async (t) => {
  const seite = await oeffnen(browser, t, { fenster: true });
  const vorher = await ablesen(seite);
  const groessen = (await fake(seite)).groessen.length;
  assert.equal(groessen, 1);
  const anders = zustand({ displayVerbunden: false, heute: 5, tage: [1], limits: null, autostart: true });
  for (const fehler of [{ zustandFehler: 'Aufruf abgelehnt' }, { zustandWirft: true }]) {
    await naechsteSekunde(seite, { zustand: anders, zustandFehler: null, zustandWirft: false, ...fehler });
    assert.deepEqual(await ablesen(seite), vorher, JSON.stringify(fehler));
  }
  const f = await fake(seite);
  assert.equal(f.aufrufe.filter(([n]) => n === 'Zustand').length, 3);
  assert.equal(f.groessen.length, groessen);
  assert.deepEqual(seite.fehler, []);

  await naechsteSekunde(seite, { zustandWirft: false });
  const s = await ablesen(seite);
  assert.deepEqual([s.status, s.heute, s.saeulen.length, s.schalter], ['nicht verbunden', '5', 1, 'schalter an']);
});

test('the window height follows the content, left alone within 2 pixels', async (t) => {
  const mainHoehe = (seite) => seite.evaluate(() => Math.ceil(document.querySelector('main').getBoundingClientRect().height));
  const seite = await oeffnen(browser, t, { fenster: true });
  const h = await mainHoehe(seite);
  assert.ok(h > 400 && h < 640, `content height ${h}`);
  for (const [innen, soll] of [[h - 3, [[440, h]]], [h - 2, []], [h, []], [h + 2, []], [h + 3, [[440, h]]]]) {
    await seite.setViewportSize({ width: 440, height: innen });
    await seite.reload();
    await seite.evaluate(() => document.fonts.ready);
    assert.deepEqual((await fake(seite)).groessen, soll, `inner height ${innen}`);
  }

  // Once the shell has applied the height, refreshes stop asking until the content grows.
  await seite.setViewportSize({ width: 440, height: 640 });
  await seite.reload();
  await seite.evaluate(() => document.fonts.ready);
  await seite.setViewportSize({ width: 440, height: h });
  await naechsteSekunde(seite);
  assert.deepEqual((await fake(seite)).groessen, [[440, h]]);
  await naechsteSekunde(seite, { zustand: zustand({ angemeldet: 0 }) });
  const hoeher = await mainHoehe(seite);
  assert.ok(hoeher > h + 2, 'the login box adds height');
  assert.deepEqual((await fake(seite)).groessen, [[440, h], [440, hoeher]]);
});

test('the switch asks for the opposite of the last known autostart state', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: zustand({ autostart: true }) });
  const letzterWunsch = async () => (await fake(seite)).aufrufe.filter(([n]) => n === 'SetzeAutostart').at(-1)?.[1];
  const klick = async (aenderung = {}) => {
    await seite.evaluate((a) => Object.assign(window.__test, a), aenderung);
    await seite.click('#autostart');
    return [await letzterWunsch(), (await ablesen(seite)).schalter];
  };
  assert.equal((await ablesen(seite)).schalter, 'schalter an');
  // The program reads the state back: a failed write answers with the old state.
  assert.deepEqual(await klick({ autostartAntwort: true }), [false, 'schalter an']);
  assert.deepEqual(await klick({ autostartAntwort: null }), [false, 'schalter']);
  assert.deepEqual(await klick(), [true, 'schalter an']);
  // A rejected call changes nothing, so the next click asks the same.
  assert.deepEqual(await klick({ autostartFehler: 'kaputt' }), [false, 'schalter an']);
  assert.deepEqual(await klick(), [false, 'schalter an']);
  // A refresh replaces what the last click learnt.
  await naechsteSekunde(seite, { autostartFehler: null, zustand: zustand({ autostart: false }) });
  assert.deepEqual(await klick(), [true, 'schalter an']);
  assert.deepEqual(seite.fehler, []);
});

test('a click before the first refresh asks to switch autostart on', async (t) => {
  const seite = await oeffnen(browser, t, { vorgaben: { zustandHaengt: true } });
  await seite.click('#autostart');
  await seite.click('#autostart');
  const wuensche = (await fake(seite)).aufrufe.filter(([n]) => n === 'SetzeAutostart').map(([, an]) => an);
  assert.deepEqual(wuensche, [true, false]);
  assert.equal((await ablesen(seite)).schalter, 'schalter');
});

test('on a Mac the content moves down below the title bar', async (t) => {
  for (const [plattform, mac, oben] of [[null, false, 14], ['MacIntel', true, 34]]) {
    const seite = await oeffnen(browser, t, { plattform });
    const ist = await seite.evaluate(() => [
      document.body.classList.contains('mac'), document.querySelector('header').getBoundingClientRect().top]);
    assert.deepEqual(ist, [mac, oben], String(plattform));
  }
});

test('without the claude tool the weekly ring says so instead of waiting for a reading', async (t) => {
  const seite = await oeffnen(browser, t);
  const faelle = [
    [false, -1, null, 'Claude Code nicht gefunden'],
    [false, 0, null, 'Claude Code nicht gefunden'],
    [false, -1, { d7: { p: 10, rest_min: 90 } }, 'Reset in 1 Std 30 Min'],
    [true, -1, null, 'wird abgefragt …'],
  ];
  for (const [claudeGefunden, angemeldet, limits, ringReset] of faelle) {
    await naechsteSekunde(seite, { zustand: zustand({ claudeGefunden, angemeldet, limits }) });
    const s = await ablesen(seite);
    assert.deepEqual([s.ringReset, s.claude[0][1]], [ringReset, claudeGefunden ? 'wird geprüft …' : 'nicht gefunden'],
      `${claudeGefunden} ${angemeldet} ${JSON.stringify(limits)}`);
  }
});

test('the autostart switch is reached with Tab, toggled by Space and Enter and announces its state', async (t) => {
  const seite = await oeffnen(browser, t);
  const schalter = seite.getByRole('switch', { name: 'Beim Anmelden automatisch starten' });
  const wuensche = async () => (await fake(seite)).aufrufe.filter(([n]) => n === 'SetzeAutostart').map(([, an]) => an);
  assert.equal(await schalter.isChecked(), false);
  // The way to the Verlauf view comes first, then the switch.
  await seite.keyboard.press('Tab');
  assert.equal(await seite.evaluate(() => document.activeElement.id), 'zumVerlauf');
  await seite.keyboard.press('Tab');
  assert.equal(await seite.evaluate(() => document.activeElement.id), 'autostart');
  await seite.keyboard.press('Space');
  assert.deepEqual([await wuensche(), await schalter.isChecked()], [[true], true]);
  await seite.keyboard.press('Enter');
  assert.deepEqual([await wuensche(), await schalter.isChecked()], [[true, false], false]);
  // Other keys and a held key leave it alone.
  await seite.keyboard.press('a');
  await seite.keyboard.down('Enter');
  await seite.keyboard.down('Enter');
  await seite.keyboard.up('Enter');
  assert.deepEqual([await wuensche(), await schalter.isChecked()], [[true, false, true], true]);
  // A refresh reports the program's state, and the announced state follows it.
  await naechsteSekunde(seite, { zustand: zustand({ autostart: false }) });
  assert.deepEqual([await schalter.isChecked(), (await ablesen(seite)).schalter], [false, 'schalter']);
  assert.deepEqual(seite.fehler, []);
});

test('a refresh that brings the same state changes nothing in the page', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: zustand({ angemeldet: 0, anmeldungLaeuft: true }) });
  await naechsteSekunde(seite);
  await seite.evaluate(() => {
    window.__test.aenderungen = [];
    new MutationObserver((liste) => {
      for (const m of liste) {
        const ziel = m.target.nodeType === Node.TEXT_NODE ? m.target.parentElement : m.target;
        window.__test.aenderungen.push(`${ziel.id || ziel.className || ziel.tagName} ${m.type} ${m.attributeName ?? ''}`.trim());
      }
    }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  });
  const aenderungen = async () => {
    const f = await fake(seite);
    await seite.evaluate(() => { window.__test.aenderungen = []; });
    return f.aenderungen;
  };
  await naechsteSekunde(seite);
  await naechsteSekunde(seite);
  assert.deepEqual(await aenderungen(), []);

  // One new figure touches its own text and today's column, nothing else.
  const tage = [...ZUSTAND.tage.slice(0, 6), 130000];
  await naechsteSekunde(seite, { zustand: zustand({ angemeldet: 0, anmeldungLaeuft: true, heute: 130000, tage }) });
  const s = await ablesen(seite);
  assert.deepEqual([s.heute, s.saeulen[6].titel, s.saeulen[6].hoehe], ['130 Tsd', '130 Tsd', '28px']);
  assert.deepEqual(new Set(await aenderungen()),
    new Set(['heute childList', 'saeule heute attributes title', 'I attributes style']));
});

// An animation keeps the web view drawing at full rate for as long as it runs. The searching
// look, which lasts as long as no display is plugged in, is no animation: the page's own turn
// brightens the icon's border on one second and dims it on the next. The live halo, which runs
// only while Claude works, changes only what the compositor carries, ten frames a second at most.
test('searching pulses with the turns, and only the live halo is an endless animation', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: zustand({ displayVerbunden: false }) });
  const endlos = () => seite.evaluate(() => document.getAnimations()
    .filter((a) => a.effect.getTiming().iterations === Infinity)
    .map((a) => {
      const bilder = a.effect.getKeyframes();
      const eigenschaften = [...new Set(bilder.flatMap((k) => Object.keys(k)))]
        .filter((n) => !['offset', 'computedOffset', 'easing', 'composite'].includes(n)).sort();
      const gehalten = bilder.every((k) => /^(step-end|steps\(1(, *(end|jump-end))?\))$/.test(k.easing));
      const proSekunde = (bilder.length - 1) / (a.effect.getTiming().duration / 1000);
      return [a.animationName, eigenschaften, gehalten, proSekunde <= 10];
    }));
  assert.deepEqual(await endlos(), []);

  const rand = await seite.evaluate(() => document.querySelector('.geraet').getBoundingClientRect().toJSON());
  const randfarbe = () => bildpunkt(seite, rand.x + 1, rand.y + rand.height / 2, 'allow');
  const hell = [0x7a, 0x7a, 0x84], dunkel = [0x4a, 0x4a, 0x52];
  // The turn at load brightens it; each later one flips it, also while a call hangs.
  for (const [schritt, farbe] of [[0, hell], [1, dunkel], [2, hell], [3, dunkel]]) {
    if (schritt) await naechsteSekunde(seite, { zustandHaengt: schritt === 2 });
    const punkt = await randfarbe();
    assert.ok(nahe(punkt, farbe, 3), `turn ${schritt}: ${punkt}`);
  }
  // Nothing between two turns changes what is drawn.
  await seite.clock.runFor(500);
  assert.ok(nahe(await randfarbe(), dunkel, 3));

  await naechsteSekunde(seite, { zustandHaengt: false, zustand: zustand({ displayVerbunden: true, aktiv: true }) });
  await seite.evaluate(() => document.getAnimations().filter((a) => a.animationName !== 'puls').forEach((a) => a.finish()));
  assert.deepEqual(await endlos(), [['puls', ['opacity', 'transform'], true, true]]);
  assert.ok(nahe(await randfarbe(), [0x22, 0xc5, 0x5e], 3), 'a connected icon does not pulse');

  // Lost again: the border is dim until the next turn brightens it.
  await naechsteSekunde(seite, { zustand: zustand({ displayVerbunden: false }) });
  await seite.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
  assert.ok(nahe(await randfarbe(), dunkel, 3));
  await seite.clock.runFor(1000);
  assert.ok(nahe(await randfarbe(), hell, 3));
});

// A window just shown (its web view made anew) has its figures at once; later changes move.
// The first answer comes after the page has been drawn in its initial look, as the program's
// does.
test('the first state is drawn as it stands, later changes move', async (t) => {
  const seite = await oeffnen(browser, t, { vorgaben: { zustandWartet: true } });
  const uebergaenge = () => seite.evaluate(() => document.getAnimations()
    .filter((a) => a instanceof CSSTransition && a.playState === 'running').length);
  // Frames are drawn in real time, whatever the page's clock says.
  await new Promise((weiter) => setTimeout(weiter, 300));
  await seite.evaluate(() => window.__test.antworte());
  await seite.evaluate(() => document.fonts.ready);
  assert.equal((await ablesen(seite)).heute, '123 Tsd');
  assert.equal(await uebergaenge(), 0);
  const [breite, spur] = await seite.evaluate(() => {
    const balken = document.getElementById('h5Balken');
    return [parseFloat(getComputedStyle(balken).width), balken.parentElement.clientWidth];
  });
  assert.ok(Math.abs(breite - spur * 0.23) < 0.5, `the bar stands at its share at once: ${breite} of ${spur}`);

  await seite.evaluate(() => Object.assign(window.__test, { zustandWartet: false }));
  await naechsteSekunde(seite, { zustand: zustand({ limits: { h5: { p: 80, rest_min: 20 }, d7: { p: 60, rest_min: 100 } } }) });
  assert.ok(await uebergaenge() > 0, 'a change after the first state moves');
});

// Shows the page as the window shell does when its window is hidden or shown again.
const sichtbarkeit = (seite, versteckt) => seite.evaluate((v) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => v });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (v ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, versteckt);

test('a hidden page asks for nothing and catches up at once when shown', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: zustand({ displayVerbunden: false }) });
  const anzahl = async () => (await fake(seite)).aufrufe.filter(([n]) => n === 'Zustand').length;
  await seite.clock.runFor(1000);
  assert.equal(await anzahl(), 2);
  await sichtbarkeit(seite, true);
  await seite.clock.runFor(10000);
  assert.equal(await anzahl(), 2, 'no call while hidden');

  // The program's state moved on meanwhile: the first turn after showing brings it.
  await seite.evaluate(() => Object.assign(window.__test.zustand, { heute: 130000, displayVerbunden: true }));
  await sichtbarkeit(seite, false);
  assert.equal(await anzahl(), 3, 'called at once on showing');
  await seite.evaluate(() => document.fonts.ready);
  const s = await ablesen(seite);
  assert.deepEqual([s.heute, s.vTitel], ['130 Tsd', 'Display verbunden']);
  // And from there once a second again, counted from the showing, not twice a turn.
  await seite.clock.runFor(999);
  assert.equal(await anzahl(), 3);
  await seite.clock.runFor(1);
  assert.equal(await anzahl(), 4);
  await sichtbarkeit(seite, false);
  await seite.clock.runFor(1000);
  assert.equal(await anzahl(), 5, 'a second "shown" starts no second clock');
});

// A page loaded while its window is hidden waits for the first showing.
test('a page that loads hidden makes its first call when it is first shown', async (t) => {
  const seite = await oeffnen(browser, t, { vorgaben: { versteckt: true } });
  const anzahl = async () => (await fake(seite)).aufrufe.filter(([n]) => n === 'Zustand').length;
  await seite.clock.runFor(5000);
  assert.equal(await anzahl(), 0);
  await sichtbarkeit(seite, false);
  assert.equal(await anzahl(), 1);
  await seite.evaluate(() => document.fonts.ready);
  assert.equal((await ablesen(seite)).heute, '123 Tsd');
});

// The shell allows inline script and style for any page it serves; the embedded page narrows
// that to its own blocks with a policy of its own, written when it is embedded.
test('the embedded page runs only its own script and style under its policy', async (t) => {
  const eigene = SEITE.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)?.[1] ?? '';
  assert.match(eigene, /script-src 'sha256-[A-Za-z0-9+/]{43}='; style-src( 'sha256-[A-Za-z0-9+/]{43}='){2};/);
  assert.doesNotMatch(eigene, /unsafe/);
  const seite = await oeffnen(browser, t);
  const f = await fake(seite);
  assert.deepEqual(f.verstoesse, []);
  assert.equal((await ablesen(seite)).heute, '123 Tsd');
  assert.equal(await seite.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(17, 17, 19)');

  // Markup slipped into the page: an inline script, a style block and a style attribute.
  const fremd = SEITE.replace('</main>', '</main><script>window.__test.eingeschleust = 1;</script>'
    + '<style>body { background: red; }</style><p id="fremd" style="color: red">x</p>');
  const befallen = await oeffnen(browser, t, { seite: fremd });
  await befallen.evaluate(() => {
    const s = document.createElement('script');
    s.textContent = 'window.__test.eingeschleust = 2;';
    document.body.append(s);
  });
  const b = await fake(befallen);
  assert.equal(b.eingeschleust, undefined);
  assert.deepEqual(await befallen.evaluate(() => [
    getComputedStyle(document.body).backgroundColor, getComputedStyle(document.getElementById('fremd')).color,
  ]), ['rgb(17, 17, 19)', 'rgb(244, 244, 245)']);
  assert.deepEqual(new Set(b.verstoesse), new Set(['script-src-elem inline', 'style-src-elem inline', 'style-src-attr inline']));
  assert.equal((await ablesen(befallen)).heute, '123 Tsd', 'the page\'s own script still runs');
});

test('the page draws its text in the embedded IBM Plex Sans', async (t) => {
  const seite = await oeffnen(browser, t);
  await seite.evaluate(() => document.fonts.ready);
  const flaechen = await seite.evaluate(() => [...document.fonts]
    .map((s) => [s.family.replace(/"/g, ''), s.weight, s.status]).sort());
  assert.deepEqual(flaechen, [['IBM Plex Sans', '400', 'loaded'], ['IBM Plex Sans', '500', 'loaded'],
    ['IBM Plex Sans', '700', 'loaded']]);
  // What the engine really drew each text with.
  const cdp = await seite.context().newCDPSession(seite);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  const { root } = await cdp.send('DOM.getDocument');
  // The font names its weights 500 "Medium" and 400 and 700 by the family alone.
  const faelle = [['h1', 'IBM Plex Sans'], ['#ringZahl', 'IBM Plex Sans Medium'],
    ['#vText', 'IBM Plex Sans'], ['#heute', 'IBM Plex Sans'], ['footer', 'IBM Plex Sans']];
  for (const [auswahl, name] of faelle) {
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: auswahl });
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    assert.deepEqual(fonts.map((s) => [s.familyName, s.isCustomFont]), [[name, true]], auswahl);
  }
});

// What the empty states show, read from the page.
const hinweise = (seite) => seite.evaluate(() => {
  const $ = (id) => document.getElementById(id);
  const sichtbar = (id) => getComputedStyle($(id)).display !== 'none';
  const orte = (id) => [...$(id).children].map((li) => [li.tagName, li.textContent, li.childElementCount]);
  return {
    saeulen: sichtbar('saeulen'), tageLeer: sichtbar('tageLeer'), transkriptOrdner: orte('transkriptOrdner'),
    claudeHilfe: sichtbar('claudeHilfe'), claudeOrte: orte('claudeOrte'), text: $('claudeHilfe').textContent,
    tageText: $('tageLeer').textContent,
  };
});

test('with no transcripts found the day card names the folders it read, as text', async (t) => {
  const seite = await oeffnen(browser, t);
  const ordner = ['~/.claude/projects', '/home/<b>x</b>/.config/claude/projects'];
  const faelle = [
    [-1, { saeulen: true, tageLeer: false }],  // before the first scan: nothing said yet
    [0, { saeulen: false, tageLeer: true }],
    [2, { saeulen: true, tageLeer: false }],
  ];
  for (const [transkriptDateien, soll] of faelle) {
    await naechsteSekunde(seite, { zustand: zustand({ transkriptDateien, transkriptOrdner: ordner }) });
    const h = await hinweise(seite);
    assert.deepEqual({ saeulen: h.saeulen, tageLeer: h.tageLeer }, soll, `${transkriptDateien} Dateien`);
  }
  await naechsteSekunde(seite, { zustand: zustand({ transkriptDateien: 0, transkriptOrdner: ordner }) });
  const h = await hinweise(seite);
  assert.deepEqual(h.transkriptOrdner, ordner.map((o) => ['SPAN', o, 0]));
  assert.match(h.tageText, /Keine aktuellen Transkripte gefunden in:/);
  assert.deepEqual((await ablesen(seite)).heute, '123 Tsd');  // the figures above stay as they are
});

test('without the claude tool the card says where it looked and how to install it', async (t) => {
  const seite = await oeffnen(browser, t);
  const orte = ['PATH', '~/.local/bin/claude', '~/.claude/local/claude'];
  await naechsteSekunde(seite, { zustand: zustand({ claudeGefunden: false, angemeldet: -1, claudeSuchorte: orte }) });
  let h = await hinweise(seite);
  assert.equal(h.claudeHilfe, true);
  assert.deepEqual(h.claudeOrte, [['SPAN', 'im Suchpfad (PATH)', 0], ['SPAN', orte[1], 0], ['SPAN', orte[2], 0]]);
  assert.match(h.text, new RegExp(`Gesucht: im Suchpfad \\(PATH\\)${orte[1]}${orte[2]}`));
  assert.match(h.text, /npm install -g @anthropic-ai\/claude-code/);
  assert.equal((await ablesen(seite)).anmeldeBox, 'none');

  // Found after all, once it is installed: the help goes, the login state shows.
  await naechsteSekunde(seite, { zustand: zustand({ angemeldet: 0 }) });
  h = await hinweise(seite);
  assert.equal(h.claudeHilfe, false);
  assert.equal((await ablesen(seite)).anmeldeBox, 'block');
});

test('both empty states stay within the 440-pixel layout, however long the places', async (t) => {
  const seite = await oeffnen(browser, t, { fenster: true });
  const messen = async (claudeSuchorte, transkriptOrdner) => {
    await naechsteSekunde(seite, {
      zustand: zustand({ claudeGefunden: false, angemeldet: -1, claudeSuchorte, transkriptDateien: 0, transkriptOrdner }),
    });
    return seite.evaluate(() => {
      const kante = (el) => el.getBoundingClientRect().right;
      const karten = [...document.querySelectorAll('.karte')];
      return {
        breite: document.documentElement.scrollWidth,
        ueberstand: [...document.querySelectorAll('.leer, .orte > *, .leer code')].filter((e) =>
          kante(e) > kante(karten.find((k) => k.contains(e))) - 15).length,
        hoehe: Math.ceil(document.querySelector('main').getBoundingClientRect().height),
      };
    });
  };

  // A name without a place to break.
  const lang = 'C:\\Users\\' + 'Ä'.repeat(60);
  let mass = await messen(['PATH', lang + '\\AppData\\Roaming\\npm\\claude.cmd'], [lang + '\\.claude\\projects']);
  assert.equal(mass.breite, 440);
  assert.equal(mass.ueberstand, 0, 'nothing reaches into the card\'s padding');

  // All six places Windows searches, as the program names them: the window follows the taller content, as it does for the
  // login box, and stays within a screen of 768 pixels with its task bar.
  mass = await messen(['PATH', '%USERPROFILE%\\.local\\bin\\claude.exe',
    '%USERPROFILE%\\.claude\\local\\claude.exe', '%APPDATA%\\npm\\claude.cmd',
    '%APPDATA%\\Claude\\claude-code\\…\\claude.exe', '%LOCALAPPDATA%\\AnthropicClaude\\…\\claude.exe'],
  ['%USERPROFILE%\\.claude\\projects', '%USERPROFILE%\\.config\\claude\\projects']);
  assert.equal(mass.ueberstand, 0);
  assert.deepEqual((await fake(seite)).groessen.at(-1), [440, mass.hoehe]);
  assert.ok(mass.hoehe <= 720, `content height ${mass.hoehe}`);
});

// What the program reports for the caps: the session and the week, then further caps.
const grenze = (aenderung) => ({
  name: '', rest_min: 150, soll: 50, prognose: 46, reicht: true, tempo: 'reicht bis zum Reset',
  tokens_rest: 1234567, bindend: false, ...aenderung,
});
const H5 = grenze({ schluessel: 'h5', art: 'sitzung', titel: '5 Std', p: 23 });
const D7 = grenze({ schluessel: 'd7', art: 'woche', titel: 'Woche', p: 41.5, rest_min: 5432,
  soll: 46.1, tokens_rest: 2570000, bindend: true });
const KNAPP = { reicht: false, tempo: 'Limit erreicht gegen Do 16:20 (Reset Fr 09:30)' };
const WEITERE = [
  grenze({ schluessel: 'woche:Sonnet', art: 'woche_teil', name: 'Sonnet', titel: 'Woche · Sonnet',
    p: 38, rest_min: 5432, soll: 46.1, tokens_rest: null }),
  grenze({ schluessel: 'woche:Opus', art: 'woche_teil', name: 'Opus', titel: 'Woche · Opus', p: 97,
    rest_min: 5432, soll: 46.1, tokens_rest: null, bindend: true, ...KNAPP }),
  grenze({ schluessel: 'extra', art: 'extra', titel: 'Extra-Nutzung', p: 30.5, rest_min: null,
    soll: null, prognose: null, tempo: '', tokens_rest: null }),
];
const mitGrenzen = (grenzen, aenderung = {}) => zustand({
  grenzen, bindend: grenzen.find((g) => g.bindend)?.titel ?? null, ...aenderung,
});

// Where each cap shows: the marks as a share of their bar (or of the ring's turn), the
// forecast lines, the rows of further caps and which one says it binds.
function grenzenAblesen(seite) {
  return seite.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const sichtbar = (e) => getComputedStyle(e).display !== 'none';
    const marke = (soll, bahn) => {
      if (!sichtbar(soll)) return null;
      const m = soll.getBoundingClientRect();
      const b = bahn.getBoundingClientRect();
      return Math.round(((m.left + m.width / 2 - b.left) / b.width) * 1000) / 10;
    };
    const prognose = (id) => [[...$(id).children].map((s) => s.textContent),
      $(id).classList.contains('knapp')];
    const drehung = $('ringSoll').style.transform;
    return {
      h5: { marke: marke($('h5Soll'), $('h5Balken').parentElement), prognose: prognose('h5Prognose'),
        bindet: sichtbar($('h5Bindet')) },
      d7: { marke: sichtbar($('ringSoll')) ? drehung : null, prognose: prognose('ringPrognose'),
        bindet: sichtbar($('ringBindet')) },
      karte: sichtbar($('grenzenKarte')),
      zeilen: [...document.querySelectorAll('#grenzenKarte .grenze')].map((z) => ({
        titel: z.querySelector('.name span').textContent,
        bindet: sichtbar(z.querySelector('.bindet')),
        wert: z.querySelector('b').textContent,
        balken: z.querySelector('.balken i').style.width,
        marke: marke(z.querySelector('.soll'), z.querySelector('.balken')),
        vorschau: z.querySelector('.vorschau').textContent,
        knapp: z.querySelector('.vorschau').classList.contains('knapp'),
      })),
    };
  });
}

test('every cap shows its pace mark and forecast where it is shown, further caps in rows', async (t) => {
  const seite = await oeffnen(browser, t, { zustand: mitGrenzen([H5, D7]) });
  const reicht = 'reicht bis zum Reset';
  // With the two caps only, the higher figure says which binds.
  assert.deepEqual(await grenzenAblesen(seite), {
    h5: { marke: 50, prognose: [[reicht, 'ca. 1,23 Mio Tokens übrig'], false], bindet: false },
    d7: { marke: 'rotate(165.96deg)', prognose: [[reicht, 'ca. 2,57 Mio Tokens übrig'], false], bindet: false },
    karte: false,
    zeilen: [],
  });

  await naechsteSekunde(seite, {
    zustand: mitGrenzen([{ ...H5, soll: 130, tokens_rest: null, bindend: false },
      { ...D7, ...KNAPP, bindend: false }, ...WEITERE]),
  });
  assert.deepEqual(await grenzenAblesen(seite), {
    h5: { marke: 100, prognose: [[reicht, ''], false], bindet: false },
    d7: { marke: 'rotate(165.96deg)', prognose: [[KNAPP.tempo, 'ca. 2,57 Mio Tokens übrig'], true], bindet: false },
    karte: true,
    zeilen: [
      { titel: 'Woche · Sonnet', bindet: false, wert: '38 %', balken: '38%', marke: 46.1, vorschau: reicht, knapp: false },
      { titel: 'Woche · Opus', bindet: true, wert: '97 %', balken: '97%', marke: 46.1, vorschau: KNAPP.tempo, knapp: true },
      { titel: 'Extra-Nutzung', bindet: false, wert: '31 %', balken: '30.5%', marke: null, vorschau: '', knapp: false },
    ],
  });

  // The week binds among further caps; then the further caps go again, and with them the rows.
  await naechsteSekunde(seite, { zustand: mitGrenzen([H5, D7, WEITERE[2]]) });
  let g = await grenzenAblesen(seite);
  assert.deepEqual([g.h5.bindet, g.d7.bindet, g.zeilen.map((z) => z.titel)], [false, true, ['Extra-Nutzung']]);
  await naechsteSekunde(seite, { zustand: mitGrenzen([H5, D7]) });
  g = await grenzenAblesen(seite);
  assert.deepEqual([g.karte, g.zeilen.length, g.d7.bindet], [false, 0, false]);
  assert.deepEqual(seite.fehler, []);
});

test('a cap\'s name from the tool goes in as text', async (t) => {
  const titel = '<img src=x onerror="window.__boese=1">Woche';
  const seite = await oeffnen(browser, t, { zustand: mitGrenzen([H5, D7, { ...WEITERE[0], titel }]) });
  const g = await grenzenAblesen(seite);
  assert.equal(g.zeilen[0].titel, titel);
  assert.equal(await seite.evaluate(() => document.querySelectorAll('#grenzenKarte img').length), 0);
  assert.deepEqual(seite.fehler, []);
});

test('a state from before the caps were read shows neither marks, forecasts nor rows', async (t) => {
  const seite = await oeffnen(browser, t);
  assert.deepEqual(await grenzenAblesen(seite), {
    h5: { marke: null, prognose: [['', ''], false], bindet: false },
    d7: { marke: null, prognose: [['', ''], false], bindet: false },
    karte: false,
    zeilen: [],
  });
  assert.deepEqual(seite.fehler, []);
});

test('the caps keep the dashboard\'s height and width, further caps as a few short rows', async (t) => {
  const seite = await oeffnen(browser, t, { fenster: true });
  const messen = async (z) => {
    await naechsteSekunde(seite, { zustand: z });
    return seite.evaluate(() => {
      const karte = document.getElementById('grenzenKarte').getBoundingClientRect();
      return {
        breite: document.documentElement.scrollWidth,
        ueberstand: [...document.querySelectorAll('#grenzenKarte .grenze > *, .prognose > span')]
          .filter((e) => e.getBoundingClientRect().width && (e.getBoundingClientRect().right >
            (e.closest('.karte').getBoundingClientRect().right - 10))).length,
        zeilenHoehe: karte.height,
        hoehe: Math.ceil(document.querySelector('main').getBoundingClientRect().height),
      };
    });
  };
  const ohne = await messen(ZUSTAND);
  // The two caps' marks and forecasts go into the blocks the page already has.
  const zwei = await messen(mitGrenzen([H5, D7]));
  assert.ok(zwei.hoehe <= ohne.hoehe + 30 && zwei.hoehe <= 660, `${ohne.hoehe} → ${zwei.hoehe}`);
  assert.equal(zwei.zeilenHoehe, 0);

  // Both limits running out, three further caps, and no transcripts found: a screen of 768
  // pixels with its task bar still holds the window.
  const knapp = [{ ...H5, reicht: false, tempo: 'Limit erreicht gegen 16:20 (Reset 17:00)' },
    { ...D7, ...KNAPP, tokens_rest: 12345678, bindend: false }, ...WEITERE];
  for (const aenderung of [{}, { transkriptDateien: 0,
    transkriptOrdner: ['%USERPROFILE%\\.claude\\projects', '%USERPROFILE%\\.config\\claude\\projects'] }]) {
    const mass = await messen(mitGrenzen(knapp, aenderung));
    assert.deepEqual([mass.breite, mass.ueberstand], [440, 0], JSON.stringify(aenderung));
    assert.ok(mass.zeilenHoehe <= 60, `rows ${mass.zeilenHoehe}`);
    assert.ok(mass.hoehe <= 720, `content height ${mass.hoehe}`);
    assert.deepEqual((await fake(seite)).groessen.at(-1), [440, mass.hoehe]);
  }
  assert.deepEqual(seite.fehler, []);
});
