// The Verlauf view: reached from the day card and back in one click, drawn from the program's
// Verlauf call, the window fitted to it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { browserStarten, fake, oeffnen } from './hilfen.mjs';

let browser;
before(async () => { browser = await browserStarten(); });
after(() => browser?.close());

// The page's clock starts at 0 (1 January 1970): the days end there, the readings before it.
function beispiel(tage) {
  const liste = [];
  for (let i = tage - 1; i >= 0; --i) {
    const d = new Date(Date.UTC(1970, 0, 1) - i * 86400000);
    const datum = d.toISOString().slice(0, 10);
    const tokens = i === 3 ? 0 : 100000 + ((i * 7919) % 50) * 20000;
    liste.push({ datum, tokens, ein: tokens / 10, aus: tokens / 10, cs: tokens / 5, cl: tokens / 2,
      antworten: 3, modelle: [], projekte: [] });
  }
  const woche = [];
  for (let h = 14 * 24; h >= 0; h -= 6) woche.push([-h * 3600000, Math.min(100, (14 * 24 - h) / 4)]);
  return {
    tage: liste,
    modelle: [['Opus 4.1', 6000000], ['Sonnet 4.5', 2500000], ['Haiku 4.5', 40000]],
    projekte: [['webshop', 5000000], ['<b>R&D</b>', 3000000], ['api', 540000]],
    teile: [1000000, 500000, 2000000, 5040000],
    woche,
    hinweis: '',
  };
}

const ablesen = (seite) => seite.evaluate(() => {
  const $ = (id) => document.getElementById(id);
  const sichtbar = (id) => getComputedStyle($(id)).display !== 'none';
  return {
    dashboard: sichtbar('dashboard'),
    verlauf: sichtbar('verlaufAnsicht'),
    balken: [...$('verlaufTage').children].map((b) => b.style.height),
    von: $('verlaufVon').textContent,
    bis: $('verlaufBis').textContent,
    summe: $('verlaufSumme').textContent,
    modelle: [...$('verlaufModelle').children].map((z) => z.textContent),
    projekte: [...$('verlaufProjekte').children].map((z) => [z.firstChild.textContent, z.children.length]),
    anteile: [...$('verlaufAnteile').children].map((b) => b.style.width),
    legende: [...$('verlaufLegende').children].map((b) => b.textContent),
    woche: $('wochenLinie').getAttribute('points').split(' ').filter(Boolean).length,
    wocheLeer: sichtbar('wochenLeer'),
    wochenLetzte: $('wochenLetzte').textContent,
    hinweis: [$('verlaufHinweis').hidden, $('verlaufHinweis').textContent],
  };
});

test('the Verlauf view shows 30 and 90 days, the models, projects, split and the weekly course', async (t) => {
  const seite = await oeffnen(browser, t, { fenster: true, hoehe: 900, vorgaben: {} });
  await seite.evaluate((quelle) => { window.__test.verlauf = new Function('tage', quelle); },
    `return (${beispiel.toString()})(tage);`);
  const hoeheVorher = (await fake(seite)).groessen.at(-1);
  await seite.click('#zumVerlauf');
  await seite.evaluate(() => document.fonts.ready);
  let a = await ablesen(seite);
  assert.equal(a.dashboard, false);
  assert.equal(a.verlauf, true);
  assert.equal(a.balken.length, 30);
  assert.equal(a.balken[26], '1px', 'a day without tokens is a hairline');
  assert.equal(a.von, '03.12.');
  assert.equal(a.bis, '01.01.');
  assert.deepEqual(a.modelle, ['Opus 4.16,00 Mio', 'Sonnet 4.52,50 Mio', 'Haiku 4.540,0 Tsd']);
  // A name is text, never markup.
  assert.deepEqual(a.projekte[1], ['<b>R&D</b>', 2]);
  assert.deepEqual(a.anteile, ['11.7096%', '5.8548%', '23.4192%', '59.0164%']);
  assert.equal(a.legende[3], 'Cache lesen 5,04 Mio');
  assert.equal(a.woche, 56);  // the first lies just over 14 days back
  assert.equal(a.wocheLeer, false);
  assert.equal(a.wochenLetzte, 'zuletzt 84 %');
  assert.deepEqual(a.hinweis, [true, '']);
  // The window fits its height to the view.
  const groessen = (await fake(seite)).groessen;
  assert.notDeepEqual(groessen.at(-1), hoeheVorher);
  assert.equal(groessen.at(-1)[0], 440);

  if (process.env.QUENDREL_VERLAUF_FOTO) {
    const hoehe = await seite.evaluate(() => Math.ceil(document.querySelector('main').getBoundingClientRect().height));
    await seite.setViewportSize({ width: 440, height: hoehe });
    writeFileSync(process.env.QUENDREL_VERLAUF_FOTO, await seite.screenshot());
  }

  await seite.click('#verlaufWahl button[data-tage="90"]');
  a = await ablesen(seite);
  assert.equal(a.balken.length, 90);
  assert.deepEqual((await fake(seite)).aufrufe.filter(([n]) => n === 'Verlauf'),
    [['Verlauf', 30], ['Verlauf', 90]]);

  // Every ten seconds while open, asked again; not at all once back on the dashboard.
  await seite.clock.runFor(10000);
  assert.equal((await fake(seite)).aufrufe.filter(([n]) => n === 'Verlauf').length, 3);
  await seite.click('#zumDashboard');
  a = await ablesen(seite);
  assert.equal(a.dashboard, true);
  assert.equal(a.verlauf, false);
  await seite.clock.runFor(30000);
  assert.equal((await fake(seite)).aufrufe.filter(([n]) => n === 'Verlauf').length, 3);
  assert.deepEqual(seite.fehler, []);
});

test('a store set aside is told in the view; an empty store draws flat days and no course', async (t) => {
  const seite = await oeffnen(browser, t, { vorgaben: {} });
  await seite.evaluate(() => {
    window.__test.verlauf = (tage) => ({
      tage: Array.from({ length: tage }, (_, i) => ({ datum: '2027-01-' + String(i % 28 + 1).padStart(2, '0'), tokens: 0 })),
      modelle: [], projekte: [], teile: [0, 0, 0, 0], woche: [],
      hinweis: 'Der Verlauf war beschädigt und wurde als verlauf-kaputt-2027-01-02.sqlite beiseitegelegt; ein neuer Verlauf wurde begonnen.',
    });
  });
  await seite.click('#zumVerlauf');
  await seite.evaluate(() => document.fonts.ready);
  const a = await ablesen(seite);
  assert.equal(a.hinweis[0], false);
  assert.match(a.hinweis[1], /verlauf-kaputt-2027-01-02\.sqlite/);
  assert.ok(a.balken.every((h) => h === '1px'));
  assert.equal(a.summe, '0');
  assert.deepEqual(a.modelle, ['keine']);
  assert.deepEqual(a.anteile, ['0%', '0%', '0%', '0%']);
  assert.equal(a.wocheLeer, true);
  assert.deepEqual(seite.fehler, []);
});
