// The page's text and colour helpers, run in the page itself.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { browserStarten, oeffnen } from './hilfen.mjs';

let browser;
before(async () => { browser = await browserStarten(); });
after(() => browser?.close());

async function rechne(t, name, faelle) {
  const seite = await oeffnen(browser, t, { bruecke: false });
  const ist = await seite.evaluate(([n, f]) => f.map((e) => window[n](e)), [name, faelle.map(([e]) => e)]);
  assert.deepEqual(faelle.map((f, i) => [f[0], ist[i]]), faelle);
}

test('zahl picks the unit by the unrounded value and writes a decimal comma', async (t) => {
  await rechne(t, 'zahl', [
    [0, '0'],
    [999, '999'],
    [-999, '-999'],
    [1000, '1,00 Tsd'],
    [1234, '1,23 Tsd'],
    [-1234, '-1,23 Tsd'],
    [9999, '10,00 Tsd'],
    [12345, '12,3 Tsd'],
    [99999, '100,0 Tsd'],
    [124500, '125 Tsd'],
    [-124500, '-125 Tsd'],
    [999999, '1000 Tsd'],
    [1234567, '1,23 Mio'],
    [98765432, '98,8 Mio'],
    [999999999, '1000 Mio'],
    [1000000000, '1,00 Mrd'],
    [9999999999, '10,00 Mrd'],
    [15000000000, '15,0 Mrd'],
    [1234567890123, '1234,6 Mrd'],
  ]);
});

// An exact half of the last decimal place rounds away from zero, whatever the binary fraction
// of the quotient would say (1.005 and 12.35 are stored a little below their halves); one unit
// less stays below. Every range of the unit table; below 1 000 a count has no fraction.
test('zahl rounds an exact half away from zero in every range', async (t) => {
  await rechne(t, 'zahl', [
    [1005, '1,01 Tsd'],
    [1004, '1,00 Tsd'],
    [-1005, '-1,01 Tsd'],
    [8345, '8,35 Tsd'],
    [9995, '10,00 Tsd'],
    [12350, '12,4 Tsd'],
    [12349, '12,3 Tsd'],
    [-12350, '-12,4 Tsd'],
    [99950, '100,0 Tsd'],
    [100500, '101 Tsd'],
    [100499, '100 Tsd'],
    [999500, '1000 Tsd'],
    [1005000, '1,01 Mio'],
    [1004999, '1,00 Mio'],
    [1015000, '1,02 Mio'],
    [12350000, '12,4 Mio'],
    [12349999, '12,3 Mio'],
    [123500000, '124 Mio'],
    [-123500000, '-124 Mio'],
    [1005000000, '1,01 Mrd'],
    [4355000000, '4,36 Mrd'],
    [9995000000, '10,00 Mrd'],
    [12350000000, '12,4 Mrd'],
    [12349999999, '12,3 Mrd'],
    [1234550000000, '1234,6 Mrd'],
  ]);
});

test('rest writes days and hours, hours and minutes, or at least one minute', async (t) => {
  await rechne(t, 'rest', [
    [-5, 'Reset in 1 Min'],
    [0, 'Reset in 1 Min'],
    [1, 'Reset in 1 Min'],
    [59, 'Reset in 59 Min'],
    [60, 'Reset in 1 Std 0 Min'],
    [134, 'Reset in 2 Std 14 Min'],
    [1439, 'Reset in 23 Std 59 Min'],
    [1440, 'Reset in 1 T 0 Std'],
    [5432, 'Reset in 3 T 18 Std'],
  ]);
});

test('stufe interpolates between the stops, rounds halves up and clamps', async (t) => {
  await rechne(t, 'stufe', [
    [-20, 'rgb(34,197,94)'],
    [0, 'rgb(34,197,94)'],
    [22.5, 'rgb(83,201,58)'],
    [45, 'rgb(132,204,22)'],
    [50, 'rgb(167,204,22)'],
    [62, 'rgb(250,204,21)'],
    [90, 'rgb(244,92,45)'],
    [100, 'rgb(239,68,68)'],
    [250, 'rgb(239,68,68)'],
    [Infinity, 'rgb(239,68,68)'],
    [NaN, 'rgb(239,68,68)'],
    [undefined, 'rgb(239,68,68)'],
  ]);
});
