// Black-box test of the browser build in headless Chromium (web/test.sh starts the server and
// compares the pictures). It reads only what a player or a page can see: the frame trace on the
// console (?trace), the canvas, the game's own screenshot files and the stored profile.
//
//   node web/test.mjs ADDRESS OUT_DIR
//
// Cases, each in a fresh browser profile (its own IndexedDB):
//   menu-WxH     the main menu appears; frame 90 is written as OUT/web-menu-WxH.png; the time
//                from the start of the page's load to the first main-menu frame is reported
//   run-WxH      Play pressed by the input script at frame 30; frame 240 as OUT/web-run-WxH.png
//   click        a real mouse click on the Play button (placed from the trace) starts a run
//   page         the canvas follows a resize; quitting shows the page's closing card
//   death        a scripted run dies and the game-over screen appears; the stored profile holds
//                the run (games played, coins, distance) after a reload
// Prints one "WEB-TEST" line per check and exits non-zero when any failed.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(process.env.WEB_TEST_TOOLS, 'package.json'));
const puppeteer = require('puppeteer-core');

const [address, outDir] = process.argv.slice(2);
// The frames and the input script are web/test.sh's, which gives the desktop the same.
const MENU_FRAME = Number(process.env.MENU_FRAME);
const RUN_FRAME = Number(process.env.RUN_FRAME);
const PLAY_SCRIPT = fs.readFileSync(process.env.PLAY_SCRIPT, 'utf8');
const TIMEOUT_MS = 60000;
let failures = 0;

function check(name, ok, got, expected) {
  console.log(`WEB-TEST ${ok ? 'ok  ' : 'FAIL'} ${name}: got ${got}${ok ? '' : `, expected ${expected}`}`);
  if (!ok) failures++;
}

// A page in a browser context of its own, with every trace line collected.
async function openGame(browser, query, width, height) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height });
  const game = { context, page, frames: [], log: [], firstMenuMs: null };
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('{"frame"')) {
      const frame = JSON.parse(text);
      game.frames.push(frame);
      if (game.firstMenuMs === null && frame.scene === 'mainMenu') game.firstMenuMs = Date.now() - game.started;
    } else {
      game.log.push(text);
    }
  });
  page.on('pageerror', (error) => game.log.push('PAGE ERROR ' + error.message));
  game.started = Date.now();
  await page.goto(address + query, { waitUntil: 'load' });
  return game;
}

// Waits until some trace line satisfies `test` (a line seen earlier counts); the line or null,
// after printing the page's last console lines (what the game said instead).
async function waitForFrame(game, test, timeoutMs = TIMEOUT_MS) {
  const end = Date.now() + timeoutMs;
  for (let seen = 0; Date.now() < end; ) {
    for (; seen < game.frames.length; seen++) if (test(game.frames[seen])) return game.frames[seen];
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  for (const line of game.log.slice(-8)) console.log(`WEB-TEST page said: ${line}`);
  return null;
}

// The game's own screenshot of a frame (?screenshot=N), copied out of the page's file system.
async function copyScreenshot(game, frame, file) {
  await game.page.waitForFunction((f) => Module.FS.analyzePath(f).exists, { timeout: TIMEOUT_MS },
                                  `/screenshot-${frame}.png`);
  const bytes = await game.page.evaluate((f) => Array.from(Module.FS.readFile(f)), `/screenshot-${frame}.png`);
  fs.writeFileSync(file, Buffer.from(bytes));
}

const readProfile = (page) => page.evaluate(() => {
  const file = '/profile/settings.plist';
  return Module.FS.analyzePath(file).exists ? new TextDecoder().decode(Module.FS.readFile(file)) : '';
});
function profileInteger(plist, key) {
  const m = new RegExp(`<key>${key}</key>\\s*<integer>(-?\\d+)</integer>`).exec(plist);
  return m ? Number(m[1]) : null;
}
const lastTouchables = (frames) => [...frames].reverse().find((f) => f.touchables)?.touchables ?? [];

async function menuCase(browser, width, height) {
  const name = `menu-${width}x${height}`;
  const game = await openGame(browser, `?trace&seed=1&screenshot=${MENU_FRAME}`, width, height);
  const menu = await waitForFrame(game, (f) => f.scene === 'mainMenu' && f.frame >= MENU_FRAME);
  check(`${name} main menu by frame ${MENU_FRAME}`, menu !== null, menu ? menu.scene : 'no such frame', 'mainMenu');
  const play = lastTouchables(game.frames).some((t) => t.name === 'btnPlay.png');
  check(`${name} Play button among the touchables`, play, play ? 'btnPlay.png' : 'none', 'btnPlay.png');
  console.log(`WEB-TEST time ${name}: page load to first main-menu frame ${game.firstMenuMs} ms`);
  if (menu) await copyScreenshot(game, MENU_FRAME, path.join(outDir, `web-${name}.png`));
  await game.page.screenshot({ path: path.join(outDir, `page-${name}.png`) });
  await game.context.close();
}

async function runCase(browser, width, height) {
  const name = `run-${width}x${height}`;
  const query = `?trace&seed=1&screenshot=${RUN_FRAME}&input=${encodeURIComponent(PLAY_SCRIPT)}`;
  const game = await openGame(browser, query, width, height);
  const run = await waitForFrame(game, (f) => f.frame >= RUN_FRAME);
  check(`${name} in a run at frame ${RUN_FRAME}`, run?.scene === 'game', run ? run.scene : 'no such frame', 'game');
  if (run) await copyScreenshot(game, RUN_FRAME, path.join(outDir, `web-${name}.png`));
  await game.page.screenshot({ path: path.join(outDir, `page-${name}.png`) });
  await game.context.close();
}

async function clickCase(browser) {
  const width = 800, height = 600;
  const game = await openGame(browser, '?trace', width, height);
  await waitForFrame(game, (f) => f.scene === 'mainMenu' && f.touchables);
  const play = lastTouchables(game.frames).find((t) => t.name === 'btnPlay.png');
  check('click Play button listed', play !== undefined, play ? JSON.stringify(play.rect) : 'none', 'btnPlay.png');
  if (play) {
    // Trace rectangles are window fractions from the lower left; the page's y runs down.
    const [x, y, w, h] = play.rect;
    await game.page.mouse.click((x + w / 2) * width, (1 - (y + h / 2)) * height);
    const run = await waitForFrame(game, (f) => f.scene === 'game', 10000);
    check('click on Play starts a run', run !== null, run ? run.scene : game.frames.at(-1)?.scene, 'game');
  }
  await game.context.close();
}

// The page's own parts: the canvas follows the window, and quitting (Escape on the main menu,
// then Return on the game's question) ends in the closing card instead of a dead canvas.
async function pageCase(browser) {
  const game = await openGame(browser, '?trace', 800, 600);
  await waitForFrame(game, (f) => f.scene === 'mainMenu' && f.touchables);
  await game.page.setViewport({ width: 1000, height: 500 });
  await game.page.waitForFunction(() => Module.canvas.width === 1000, { timeout: 5000 }).catch(() => {});
  const canvas = await game.page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  check('the canvas follows the window', canvas === '1000x500', canvas, '1000x500');
  await game.page.keyboard.press('Escape');
  const asked = await waitForFrame(game, (f) => f.overlays.includes('dialog'), 10000);
  check('Escape on the main menu asks before quitting', asked !== null,
        JSON.stringify(game.frames.at(-1)?.overlays), '["dialog"]');
  await game.page.keyboard.press('Enter');
  const ended = await game.page.waitForFunction(
    () => !document.getElementById('ended').classList.contains('hidden'), { timeout: 10000 }).then(() => true, () => false);
  check('quitting shows the closing card', ended, ended ? 'shown' : 'hidden', 'shown');
  await game.context.close();
}

async function deathCase(browser) {
  const query = `?trace&seed=1&input=${encodeURIComponent(PLAY_SCRIPT)}`;
  const game = await openGame(browser, query, 480, 320);
  const over = await waitForFrame(game, (f) => f.overlays.includes('gameOver'), 90000);
  check('scripted run dies into the game-over screen', over !== null,
        over ? `gameOver at frame ${over.frame}` : JSON.stringify(game.frames.at(-1)?.overlays), 'gameOver');
  if (!over) return game.context.close();
  const run = [...game.frames].reverse().find((f) => f.scene === 'game' && f.distance !== undefined);
  // Game over saves the profile; the page stores it in IndexedDB after every save.
  await game.page.waitForFunction(() => Module.twStoresDone > 0, { timeout: TIMEOUT_MS });
  await new Promise((resolve) => setTimeout(resolve, 500));
  const before = await readProfile(game.page);
  await game.page.reload({ waitUntil: 'load' });
  game.frames.length = 0;
  await waitForFrame(game, (f) => f.frame >= 2);
  const after = await readProfile(game.page);
  fs.writeFileSync(path.join(outDir, 'profile-saved.plist'), before);
  fs.writeFileSync(path.join(outDir, 'profile-reloaded.plist'), after);
  // Every count and text saved comes back; flags such as "music" (does the scene on screen
  // want the theme) are the new main menu's.
  const kept = (plist) => JSON.stringify([...plist.matchAll(/<key>([^<]*)<\/key>\s*<(integer|string)>([^<]*)</g)]
    .map((m) => [m[1], m[3]]));
  check('profile after the reload holds every saved count and text', after.length > 0 && kept(after) === kept(before),
        `${after.length} bytes${kept(after) === kept(before) ? ', same values' : ', other values'}`,
        `${before.length} bytes, same values`);
  const played = profileInteger(after, 'totalGamesPlayed');
  check('profile after the reload: games played', played === 1, played, 1);
  const coins = profileInteger(after, 'totalCoins');
  check('profile after the reload: coins of the run', coins === run.coins, coins, run.coins);
  const distance = profileInteger(after, 'longestDistance');
  check('profile after the reload: the run\'s distance', distance === run.distance, distance, run.distance);
  await game.context.close();
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'],
});
try {
  for (const [w, h] of [[480, 320], [1024, 768]]) {
    await menuCase(browser, w, h);
    await runCase(browser, w, h);
  }
  await clickCase(browser);
  await pageCase(browser);
  await deathCase(browser);
} catch (error) {
  check('test driver', false, error.message, 'no error');
} finally {
  await browser.close();
}
process.exit(failures === 0 ? 0 : 1);
