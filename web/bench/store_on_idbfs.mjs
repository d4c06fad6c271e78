// The store on IndexedDB, measured in headless Chromium: for each journal mode, 200 writes each
// synced to IndexedDB before the next (what the page does at the end of a frame that wrote), the
// sync times and what the folder holds; then a tab closed while a sync is in flight, and what the
// next tab finds. Usage: node store_on_idbfs.mjs URL (the folder holding store_on_idbfs.html).
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const url = process.argv[2] + 'store_on_idbfs.html';
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])];
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wildhaul-bench-'));
const open = () => chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', headless: true, args });
const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

let ctx = await open();
let page = ctx.pages()[0];
await page.goto(url);
await page.waitForFunction(() => window.benchReady);
for (const mode of ['WAL', 'DELETE']) {
  const r = await page.evaluate(async mode => {
    const file = '/idb/' + mode + '.db';
    Module.ccall('bench_open', 'number', ['string', 'string'], [file, mode]);
    const times = [];
    for (let i = 1; i <= 200; i++) {
      Module.ccall('bench_write', 'number', ['number'], [i]);
      const t0 = performance.now();
      await sync();
      times.push(performance.now() - t0);
    }
    const out = { mode, db: size(file), wal: size(file + '-wal'), shm: size(file + '-shm'), times };
    Module.ccall('bench_close', null, [], []);
    await sync();
    return out;
  }, mode);
  console.log(`${mode}: store ${r.db} B, wal ${r.wal} B, shm ${r.shm} B after 200 writes; sync per write median ` +
              `${median(r.times).toFixed(1)} ms, max ${Math.max(...r.times).toFixed(1)} ms, first ${r.times[0].toFixed(1)}, last ${r.times[199].toFixed(1)}`);
}

// A tab closed mid-sync: write 1 kept for sure, then write 2 and close the tab as its sync starts.
for (let trial = 0; trial < 5; trial++) {
  const file = `/idb/closed${trial}.db`;
  await page.evaluate(async file => {
    Module.ccall('bench_open', 'number', ['string', 'string'], [file, 'DELETE']);
    for (let i = 1; i <= 20; i++) Module.ccall('bench_write', 'number', ['number'], [i]);
    await sync();
    for (let i = 21; i <= 400; i++) Module.ccall('bench_write', 'number', ['number'], [i]);
    FS.syncfs(false, () => {});
  }, file);
  await page.close();
  page = await ctx.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.benchReady);
  const kept = await page.evaluate(file => {
    Module.ccall('bench_open', 'number', ['string', 'string'], [file, 'DELETE']);
    const v = Module.ccall('bench_read', 'number', [], []);
    Module.ccall('bench_close', null, [], []);
    return v;
  }, file);
  console.log(`tab closed as its sync began (trial ${trial}): the next tab reads ${kept === -2 ? 'a damaged store' : 'max value ' + kept} (20 synced before, 400 in the sync)`);
}
await ctx.close();
fs.rmSync(profile, { recursive: true, force: true });
