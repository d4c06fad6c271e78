// The page's check in headless Chromium: the game played in a phone-sized page, by touch, its
// state read from the game itself (wildhaulPage.read / ui / project: the game's inspector and
// frame view), never from what the page shows alone.
// Usage: node check.mjs URL OUT_FOLDER   (CHROMIUM: the browser, else chromium on PATH)
import { chromium } from 'playwright-core';
import { execSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng } from './png.mjs';

const [url, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const exe = process.env.CHROMIUM || execSync('command -v chromium || command -v chromium-browser').toString().trim();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wildhaul-web-profile-'));
// Software WebGL 2 (ANGLE on SwiftShader); the sandbox can't start as root, and only then is it off.
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
              '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const phone = { width: 844, height: 390 };
const failures = [];
let passed = 0;
const measured = {};
function expect(what, cond, got) {
  console.log(`${cond ? 'ok  ' : 'FAIL'} ${what}${got === undefined ? '' : ': ' + (typeof got === 'string' ? got : JSON.stringify(got))}`);
  if (cond) passed++; else failures.push(what);
  return cond;
}

async function open(profileDir) {
  const ctx = await chromium.launchPersistentContext(profileDir, {
    executablePath: exe, headless: true, args, viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  ctx.on('page', p => watch(p));
  for (const p of ctx.pages()) watch(p);
  return ctx;
}
function watch(page) {
  page.on('pageerror', e => console.log('     [pageerror]', e.message));
  page.on('console', m => { if (m.type() === 'error' && !/favicon/.test(m.text())) console.log('     [console.error]', m.text()); });
}
const until = (page, f, arg, seconds = 30) =>
  page.waitForFunction(f, arg, { timeout: seconds * 1000, polling: 50 }).then(() => true, () => false);
// Waits for `n` more passes of the game's loop: what a touch did is in the game by then.
async function passes(page, n) {
  const from = await page.evaluate(() => wildhaulPage.frames);
  await until(page, f => wildhaulPage.frames >= f, from + n, 10);
}
const read = (page, p) => page.evaluate(p => wildhaulPage.read(p), p);
const ui = page => page.evaluate(() => wildhaulPage.ui());
// Waits for the scene, closing the adverts the game puts up on the way, as a player would.
async function waitScene(page, scene, seconds = 30) {
  const t0 = Date.now();
  while (Date.now() - t0 < seconds * 1000) {
    if (await until(page, s => window.wildhaulPage && wildhaulPage.frames > 0 && wildhaulPage.read('scene') === s, scene, 0.5))
      return true;
    await closeAdverts(page);
  }
  return false;
}
// The element of a button a tap lands on, found by its handler (and argument), or its object:
// waits while something the game draws over it (a notice, an advert) would take the tap.
async function find(page, handler, argument = null, seconds = 10) {
  const t0 = Date.now();
  for (;;) {
    const view = await ui(page);
    // An advert the game puts up meanwhile (one follows its notice a moment later) is closed.
    if (view.advert) {
      if (view.close) await page.touchscreen.tap(view.close.x, view.close.y);
      await page.waitForTimeout(250);
      continue;
    }
    const e = view.elements.find(e => e.button && e.interactable && e.tap && e.tap.why === undefined && (e.object === handler || e.binds.some(([h, a]) => h === handler && (argument === null || a === argument))));
    if (e) return e;
    if (Date.now() - t0 > seconds * 1000) {
      const seen = view.elements.filter(e => e.object === handler || e.binds.some(([h]) => h === handler));
      console.log(`     no tap lands on ${handler}: ` + JSON.stringify(seen.map(e => [e.object, e.argument, e.interactable, e.tap])));
      return undefined;
    }
    await page.waitForTimeout(100);
  }
}
// A finger's tap on the middle of a button, as the game lays it out on the page.
async function tap(page, handler, argument = null) {
  await closeAdverts(page);
  const e = await find(page, handler, argument);
  if (!e) throw new Error(`no button ${handler}${argument === null ? '' : ' ' + argument} to tap`);
  // A press and its lift in separate frames, as a finger gives them.
  const cdp = await page.context().newCDPSession(page);
  const at = e.tap;
  await touches(cdp, 'touchStart', [at]);
  await passes(page, 2);
  await touches(cdp, 'touchEnd', []);
  await cdp.detach();
  await passes(page, 3);
  return e;
}
async function closeAdverts(page) {
  for (let i = 0; i < 40; i++) {
    const view = await ui(page);
    if (!view.advert) return;
    if (view.close) await page.touchscreen.tap(view.close.x, view.close.y);
    await page.waitForTimeout(250);
  }
}
// Every finger of one moment, through the browser's own touch events (CDP: several at once).
async function touches(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 })) });
}
function pixel(png, x, y) {
  const i = (Math.round(y) * png.width + Math.round(x)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
// The mean colour of a box, and how much it varies.
function box(png, x0, y0, x1, y1) {
  let n = 0; const sum = [0, 0, 0]; const sq = [0, 0, 0];
  for (let y = Math.max(0, Math.round(y0)); y < Math.min(png.height, Math.round(y1)); y++)
    for (let x = Math.max(0, Math.round(x0)); x < Math.min(png.width, Math.round(x1)); x++) {
      const p = pixel(png, x, y); n++;
      for (let c = 0; c < 3; c++) { sum[c] += p[c]; sq[c] += p[c] * p[c]; }
    }
  const mean = sum.map(s => s / n);
  return { mean, spread: Math.sqrt(sq.reduce((a, s, c) => a + s / n - mean[c] * mean[c], 0)) };
}

const t0 = Date.now();
let ctx = await open(profile);
let page = ctx.pages()[0] ?? await ctx.newPage();

// ---- Load, splash, profile -----------------------------------------------------------------
const navigated = Date.now();
await page.goto(url);
expect('the game draws its first frame', await until(page, () => window.wildhaulPage && wildhaulPage.firstFrameAt !== null));
measured.first_frame_ms = await page.evaluate(() => Math.round(wildhaulPage.firstFrameAt));
measured.first_frame_wall_ms = Date.now() - navigated;
expect('the first frame is the splash', (await read(page, 'scene')) === 'splash', await read(page, 'scene'));
expect('this tab holds the data folder', (await page.evaluate(() => wildhaulPage.lock)) === true);
// The splash's bar fills until the advertising manager's own load of the profile cuts it short:
// its fill read from the game at every display frame while the splash is up.
{
  const fills = await page.evaluate(() => new Promise(done => {
    const seen = [];
    const look = () => {
      if (wildhaulPage.read('scene') !== 'splash' || seen.length > 2000) return done(seen);
      const f = Number(wildhaulPage.read('Loading.loadingSlider.fill'));
      if (f > (seen[seen.length - 1] ?? 0)) seen.push(f);
      requestAnimationFrame(look);
    };
    look();
  }));
  expect("the splash's loading bar fills", fills.length >= 3, fills.map(f => f.toFixed(2)).join(' '));
}
expect('the profile screen comes', await waitScene(page, 'profile', 20));
// The app-open advert comes up over the profile screen: the player closes it.
await until(page, () => wildhaulPage.ui().advert, null, 3);
await closeAdverts(page);
expect('a tap closes the advert', !(await ui(page)).advert);

await tap(page, 'ProfilePicChange', 2);
expect('a tap picks the avatar', (await read(page, 'main.ProfilePic.picture')) === '"avatar_male_2"', await read(page, 'main.ProfilePic.picture'));
await tap(page, 'profilepic');
console.log('     the flags:', (await ui(page)).elements.filter(e => e.interactable || e.field).map(e => `${e.object}:${e.handler}${e.argument ?? ''}@${e.x},${e.y},${e.w},${e.h}`).join(' '));
await tap(page, 'flagPicChange', 3);
const field = (await ui(page)).elements.find(e => e.field);
if (field) {
  await page.touchscreen.tap(field.x + field.w / 2, field.y + field.h / 2);
  await passes(page, 2);  // the field takes the keys from the pass after the tap
  await page.keyboard.type('Web driver');
  await passes(page, 2);
}
await tap(page, 'Creats');
expect('taps create the profile', (await read(page, 'pref.username')) === 'Web driver' && (await read(page, 'pref.flagpic')) === '3',
       `${await read(page, 'pref.username')} ${await read(page, 'pref.flagpic')}`);
expect('the main menu comes', await waitScene(page, 'MainMenu', 30));
await closeAdverts(page);
await page.waitForTimeout(500);

// ---- The menu at 844 x 390: its buttons where the game lays them out -----------------------
const menuShot = path.join(out, 'menu.png');
await closeAdverts(page);
const menuView = await ui(page);
await page.screenshot({ path: menuShot });
{
  const png = decodePng(fs.readFileSync(menuShot));
  const buttons = menuView.elements.filter(e => e.button && e.interactable && e.w > 40 && e.h > 20);
  // A button is drawn where the game placed it: inside its rectangle the picture is not the
  // flat colour just around it.
  let drawn = 0;
  for (const b of buttons) {
    const inside = box(png, b.x + b.w * 0.1, b.y + b.h * 0.1, b.x + b.w * 0.9, b.y + b.h * 0.9);
    const around = box(png, b.x - 6, b.y - 6, b.x + b.w + 6, b.y - 2);
    if (distance(inside.mean, around.mean) > 20 || inside.spread > 20) drawn++;
  }
  expect(`the menu's buttons are drawn in their places (${png.width} x ${png.height})`,
         png.width === phone.width && buttons.length >= 3 && drawn === buttons.length, `${drawn} of ${buttons.length}`);
}

// ---- A drag moves no page ------------------------------------------------------------------
{
  const cdp = await page.context().newCDPSession(page);
  await touches(cdp, 'touchStart', [{ x: 420, y: 200 }]);
  for (let i = 1; i <= 10; i++) await touches(cdp, 'touchMove', [{ x: 420 - i * 25, y: 200 + i * 15 }]);
  await touches(cdp, 'touchEnd', []);
  const moved = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale,
                                             top: document.scrollingElement.scrollTop }));
  expect('a drag scrolls and zooms nothing', moved.x === 0 && moved.y === 0 && moved.scale === 1 && moved.top === 0, moved);
}

// ---- Portrait asks to be turned ------------------------------------------------------------
await page.setViewportSize({ width: phone.height, height: phone.width });
await page.waitForTimeout(200);
const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
await page.screenshot({ path: path.join(out, 'portrait.png') });
await page.setViewportSize(phone);
await page.waitForTimeout(200);
const turnAfter = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
expect('portrait shows the turn prompt, landscape the game', turn === 'flex' && turnAfter === 'none', `${turn} / ${turnAfter}`);

// ---- A transport level, driven with two fingers ------------------------------------------
await tap(page, 'PLAY');
// Coins earned in the garage: a rewarded advert watched to the end of its countdown, then closed.
{
  const before = Number(await read(page, 'pref.money'));
  await tap(page, 'watchadd');
  const shown = await until(page, () => wildhaulPage.ui().advert, null, 10);
  await page.waitForTimeout(5500);  // the advert's countdown
  const view = await ui(page);
  if (view.close) await page.touchscreen.tap(view.close.x, view.close.y);
  const earned = await until(page, b => Number(wildhaulPage.read('pref.money')) > b, before, 10);
  measured.coins_before = before;
  measured.coins_after_advert = Number(await read(page, 'pref.money'));
  expect('a rewarded advert watched to its end earns coins', shown && earned, `${before} -> ${measured.coins_after_advert}`);
  await tap(page, 'closeRewardGarentedPanel');  // "Reward granted": OK
}
await tap(page, 'next');
await tap(page, 'carrier');
await tap(page, 'SelectLevel', 0);
expect('a transport level starts', await waitScene(page, 'GAMEPLAY', 30));
await until(page, () => !wildhaulPage.ui().advert && wildhaulPage.ui().elements.some(e => e.handler === 'SKIP'), null, 15);
await tap(page, 'SKIP');
await tap(page, 'engine');
await page.waitForTimeout(300);
// ---- The level at 844 x 390: the truck and its road where the game's camera sees them -------
{
  const levelShot = path.join(out, 'level.png');
  // Points of the truck's own frame (right, up, ahead, in metres) as the game's camera projects
  // them onto the page: the truck's body, the road on both sides of it, the land beyond.
  const spots = { truck: [0, 1, 0], roadLeft: [-3.5, 0, 0], roadRight: [3.5, 0, 0], landLeft: [-12, 0, 0], landRight: [12, 0, 0] };
  const at = await page.evaluate(s => Object.fromEntries(Object.entries(s).map(([k, [r, u, a]]) =>
    [k, wildhaulPage.project('GAMEPLAY.PLAYER', r, u, a)])), spots);
  await page.screenshot({ path: levelShot });
  const png = decodePng(fs.readFileSync(levelShot));
  const colour = Object.fromEntries(Object.entries(at).map(([k, p]) => [k, box(png, p.x - 3, p.y - 2, p.x + 3, p.y + 2).mean]));
  const grey = c => Math.max(...c) - Math.min(...c) < 25;
  const green = c => c[1] > c[0] + 20 && c[1] > c[2] + 20;
  const seen = Object.values(at).every(p => p.depth > 0 && p.x >= 0 && p.x < png.width && p.y >= 0 && p.y < png.height);
  expect('the level shows the truck on its grey road across green land, where the camera sees them',
         png.width === phone.width && seen && grey(colour.roadLeft) && grey(colour.roadRight) &&
         distance(colour.roadLeft, colour.roadRight) < 20 && green(colour.landLeft) && green(colour.landRight) &&
         distance(colour.truck, colour.roadLeft) > 40 && distance(colour.truck, colour.landLeft) > 40,
         Object.fromEntries(Object.entries(colour).map(([k, c]) => [k, c.map(Math.round)])));
}
const controls = (await ui(page)).elements.filter(e => e.control !== 'none');
const pedal = controls.find(e => e.control === 'accelerator');
const left = controls.find(e => e.control === 'steer_left');
expect('the on-screen controls are up', !!pedal && !!left, controls.map(e => e.control));
if (pedal && left) {
  const start = await read(page, 'GAMEPLAY.PLAYER.position');
  const cdp = await page.context().newCDPSession(page);
  const fingers = [{ x: left.x + left.w / 2, y: left.y + left.h / 2 }, { x: pedal.x + pedal.w / 2, y: pedal.y + pedal.h / 2 }];
  await touches(cdp, 'touchStart', fingers);
  const [frames0, passMs0] = await page.evaluate(() => { wildhaulPage.passMaxMs = 0; return [wildhaulPage.frames, wildhaulPage.passMs]; });
  const t = Date.now();
  let steering = 0, throttle = 0;
  for (let i = 0; i < 20; i++) {
    await page.waitForTimeout(100);
    await touches(cdp, 'touchMove', fingers);
    steering = Math.min(steering, Number(await read(page, 'VehicleController.steering')));
    throttle = Math.max(throttle, Number(await read(page, 'VehicleController.throttle')));
  }
  const [frames1, passMs1, passMax] = await page.evaluate(() => [wildhaulPage.frames, wildhaulPage.passMs, wildhaulPage.passMaxMs]);
  // The display's frame interval while driving, and what a pass of the game cost within it.
  measured.level_frame_interval_ms = (Date.now() - t) / Math.max(1, frames1 - frames0);
  measured.level_pass_ms = (passMs1 - passMs0) / Math.max(1, frames1 - frames0);
  measured.level_pass_max_ms = passMax;
  await touches(cdp, 'touchEnd', []);
  const end = await read(page, 'GAMEPLAY.PLAYER.position');
  expect('two fingers at once steer left and accelerate', steering <= -0.99 && throttle >= 0.99, { steering, throttle });
  expect('the truck drove', start !== end, `${start} -> ${end}`);
}
// What is stored now, the coins earned with it, is what a reload must read back.
expect('the store writes are synced to IndexedDB', await until(page, () => wildhaulPage.sync.kept === wildhaulPage.sync.commits && wildhaulPage.sync.commits > 0, null, 10),
       await page.evaluate(() => wildhaulPage.sync));
measured.sync = await page.evaluate(() => wildhaulPage.sync);

// ---- A second tab is refused ---------------------------------------------------------------
{
  const second = await ctx.newPage();
  await second.goto(url);
  const refused = await until(second, () => window.wildhaulPage && wildhaulPage.refused !== null && wildhaulPage.frames > 2, null, 20);
  const message = await second.evaluate(() => wildhaulPage.refused);
  expect("a second tab is refused with the game's message", refused && /already using the data folder/.test(message), message);
  await second.screenshot({ path: path.join(out, 'second-tab.png') });
  const png = decodePng(fs.readFileSync(path.join(out, 'second-tab.png')));
  expect('the second tab draws the refusal', box(png, 0, 0, png.width, png.height).spread > 10);
  expect('the first tab plays on', await page.evaluate(() => wildhaulPage.read('scene')) === 'GAMEPLAY');
  await second.close();
}

// ---- Coins read back after a reload and a browser restart ----------------------------------
const money = await read(page, 'pref.money');
await page.reload();
await until(page, () => window.wildhaulPage && wildhaulPage.frames > 1);
expect('coins read back after a reload', (await read(page, 'pref.money')) === money && Number(money) === measured.coins_after_advert, `${money} -> ${await read(page, 'pref.money')}`);
await ctx.close();
ctx = await open(profile);
page = ctx.pages()[0] ?? await ctx.newPage();
await page.goto(url);
await until(page, () => window.wildhaulPage && wildhaulPage.frames > 1);
expect('coins read back after a browser restart', (await read(page, 'pref.money')) === money && money !== 'absent',
       `${money} -> ${await read(page, 'pref.money')}`);

// ---- Outside links open in a new tab; quitting ends the game with a way to start again -------
// Every launch opens on the profile screen: the player picks again and goes on.
await waitScene(page, 'profile', 30);
await tap(page, 'ProfilePicChange', 2);
await tap(page, 'profilepic');
await tap(page, 'flagPicChange', 3);
await tap(page, 'Creats');
expect('the restarted game reaches its menu', await waitScene(page, 'MainMenu', 30), await read(page, 'scene'));
{
  const opened = ctx.waitForEvent('page', { timeout: 10000 }).catch(() => null);
  await tap(page, 'privacy');
  const tab = await opened;
  expect('an outside link opens in a new tab, the game playing on in its own',
         tab !== null && tab !== page && (await read(page, 'scene')) === 'MainMenu', tab ? tab.url() : 'no new tab');
  if (tab) await tab.close();
}
const moneyAtQuit = await read(page, 'pref.money');
await tap(page, 'Exit');
await tap(page, 'YES');
const ended = await until(page, () => wildhaulPage.ended !== null && getComputedStyle(document.getElementById('ended')).display !== 'none', null, 10);
const endText = await page.evaluate(() => document.getElementById('ended').innerText);
expect('quitting shows that the game has ended, with a way to start again', ended && /has ended/.test(endText) && /Play again/.test(endText),
       endText.replace(/\s+/g, ' '));
await Promise.all([page.waitForNavigation(), page.click('#again')]);
expect('"Play again" starts the game again, the coins it had kept',
       await until(page, m => window.wildhaulPage && wildhaulPage.frames > 1 && wildhaulPage.read('pref.money') === m, moneyAtQuit, 20),
       await page.evaluate(() => window.wildhaulPage && { frames: wildhaulPage.frames, lock: wildhaulPage.lock, money: wildhaulPage.read('pref.money'), refused: wildhaulPage.refused }));
await ctx.close();
fs.rmSync(profile, { recursive: true, force: true });

// ---- A phone's pixel density: the game draws at the device's pixels, taps land in CSS pixels ---
{
  const dense = fs.mkdtempSync(path.join(os.tmpdir(), 'wildhaul-web-profile-'));
  const c = await chromium.launchPersistentContext(dense, {
    executablePath: exe, headless: true, args, viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
  const p = c.pages()[0] ?? await c.newPage();
  watch(p);
  await p.goto(url);
  await waitScene(p, 'profile', 30);
  await tap(p, 'ProfilePicChange', 3);
  const canvas = await p.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const picture = await read(p, 'main.ProfilePic.picture');
  expect('at 3 device pixels a CSS pixel, the game draws at the device pixels and a tap lands where it is laid out',
         canvas[0] === phone.width * 3 && canvas[1] === phone.height * 3 && picture === '"avatar_male_3"', { canvas, picture });
  await c.close();
  fs.rmSync(dense, { recursive: true, force: true });
}

fs.writeFileSync(path.join(out, 'measured.json'), JSON.stringify(measured, null, 2) + '\n');
console.log('measured:', JSON.stringify(measured));
console.log(`browser: ${passed} passed, ${failures.length} failed (${Date.now() - t0} ms)`);
process.exit(failures.length ? 1 : 0);
