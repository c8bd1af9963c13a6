// Plays the browser build in headless Chromium (Debian's) at a phone's size with touch, as a
// player would: the lobby appears, a tap on START starts a match, a drag on the floating joystick
// moves the player's fighter, the picture after five seconds of play is not blank, the page logs
// no error, and the gold of a finished match is still stored after the tab is lost and the game
// opened again.
//   node web/test-web.mjs --page build-web --out build-web/test-output [--quick]
// --quick (a quick look) stops once a tap has started a match. Prints the page's figures as JSON
// (also written to figures.json in the output folder).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const pageDir = path.resolve(option('--page', 'build-web'));
const outDir = path.resolve(option('--out', path.join(pageDir, 'test-output')));
const quick = args.includes('--quick');
const matchLimit = Number(option('--match-seconds', '240'));
// --map NAME plays that map (the page's ?map=; Space, whose edges are open, by default); --scale
// the device pixel ratio (2: a phone's).
const map = option('--map', 'Space');
const scale = Number(option('--scale', '2'));
const phone = { width: 390, height: 844 };
fs.mkdirSync(outDir, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
// The page's files, served on the loopback interface only, nothing outside the folder.
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(pageDir, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                            'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/knockabout.html` + (map ? `?map=${encodeURIComponent(map)}` : '');

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};
const figures = {};
const consoleErrors = [];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The browser's profile (the page's IndexedDB storage) outlives a browser that is lost.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'knockabout-web-'));
const launch = () => chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // WebGL 2 on the CPU (the machines this runs on have no GPU), and sound only after a gesture, as
  // phones' browsers have it.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=user-gesture-required'],
  ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
  viewport: phone, deviceScaleFactor: scale, isMobile: true, hasTouch: true,
});
let context = await launch();
// Kills every process of the browser that runs on this test's profile, at once (SIGKILL).
const killBrowser = () => {
  let pids = [];
  try {
    pids = execFileSync('pgrep', ['-f', '--', `--user-data-dir=${profile}`]).toString().split('\n').filter(Boolean);
  } catch {
    return;
  }
  for (const pid of pids) {
    try {
      process.kill(Number(pid), 'SIGKILL');
    } catch {
      // Gone already.
    }
  }
};

try {
  let page = null;
  let cdp = null;
  const openTab = async () => {
    page = await context.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') consoleErrors.push(message.text());
    });
    page.on('pageerror', (error) => consoleErrors.push(String(error)));
    cdp = await context.newCDPSession(page);
  };
  await openTab();

  const state = () => page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module._knockabout_page_state) return null;
    return JSON.parse(Module.UTF8ToString(Module._knockabout_page_state()));
  });
  // Waits for the game's state to satisfy `test`; null when `seconds` pass first.
  const waitFor = async (test, seconds) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const now = await state().catch(() => null);
      if (now && test(now)) return now;
      await sleep(100);
    }
    return null;
  };
  // The game's screen units (origin top-left) in the page's CSS pixels.
  const toPage = (now, [x, y]) => ({ x: (x * phone.width) / now.screen[0], y: (y * phone.height) / now.screen[1] });
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });

  // Whether a screenshot shows a picture: enough different colours, not one flat fill.
  const notBlank = async (file) => page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3);
    return colours.size;
  }, fs.readFileSync(file).toString('base64'));

  const opened = Date.now();
  await page.goto(url);
  const lobby = await waitFor((now) => now.start !== null, 120);
  figures.firstLobbyFrameSeconds = (Date.now() - opened) / 1000;
  if (check(lobby !== null, 'the lobby appears with its START button')) {
    await sleep(1500); // the home panel's parts fly in
    await page.screenshot({ path: path.join(outDir, 'lobby.png') });
    check((await notBlank(path.join(outDir, 'lobby.png'))) > 20, 'the lobby is drawn');
    const startButton = toPage(lobby, (await state()).start);
    const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    await page.touchscreen.tap(startButton.x, startButton.y);
    await sleep(300);
    // Headless Chromium counts the page as activated from the start, so the sound may already be
    // running before the tap; after it, it must be.
    check((await sound()) === 'running', 'the sound plays after the first tap');
    const battle = await waitFor((now) => now.inGame && now.player !== null, 60);
    check(battle !== null, 'a tap on START starts a match');
    figures.fighters = battle ? battle.fighters : 0;
    if (battle && !quick) {
      // A finger down on the left half, then pushed up and held: the floating joystick walks the
      // fighter forward.
      await sleep(2000);
      const before = (await state()).player;
      const from = { x: phone.width * 0.3, y: phone.height * 0.7 };
      await touch('touchStart', [{ x: from.x, y: from.y, id: 1 }]);
      for (let step = 1; step <= 10; ++step) {
        await touch('touchMove', [{ x: from.x, y: from.y - step * 8, id: 1 }]);
        await sleep(30);
      }
      await sleep(1500);
      const after = (await state()).player;
      await touch('touchEnd', []);
      const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
      figures.dragMetres = Number(moved.toFixed(2));
      check(moved > 0.5, `a touch drag moves the player's fighter (${moved.toFixed(2)} m)`);

      // Five seconds of play, then the picture, and the frame times of the match meanwhile.
      const samples = await page.evaluate(() => new Promise((resolve) => {
        const frames = [];
        const ticks = [];
        const renders = [];
        const perStep = [];
        let last = performance.now();
        const end = last + 5000;
        const step = (now) => {
          frames.push(now - last);
          last = now;
          const probe = JSON.parse(Module.UTF8ToString(Module._knockabout_page_state()));
          ticks.push(probe.tickMs);
          renders.push(probe.renderMs);
          if (probe.physicsSteps > 0) perStep.push(probe.tickMs / probe.physicsSteps);
          if (now < end) requestAnimationFrame(step); else resolve({ frames, ticks, renders, perStep });
        };
        requestAnimationFrame(step);
      }));
      const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
      figures.matchFrameIntervalMs = Number(median(samples.frames).toFixed(1));
      figures.matchUpdateMs = Number(median(samples.ticks).toFixed(2));
      figures.matchRenderSubmitMs = Number(median(samples.renders).toFixed(2));
      figures.matchUpdateMsPerFixedStep = Number(median(samples.perStep).toFixed(2));
      await page.screenshot({ path: path.join(outDir, 'battle.png') });
      check((await notBlank(path.join(outDir, 'battle.png'))) > 20, 'the picture after 5 s of play is not blank');

      // The quickest end of a match: the player walks its fighter off the near edge of the arena
      // (the joystick held towards the camera) and loses; the results store the match's gold.
      const goldBefore = battle.gold;
      await touch('touchStart', [{ x: from.x, y: from.y, id: 1 }]);
      for (let step = 1; step <= 10; ++step) {
        await touch('touchMove', [{ x: from.x, y: from.y + step * 8, id: 1 }]);
        await sleep(30);
      }
      const ended = await waitFor((now) => !now.inGame || now.gold !== goldBefore, matchLimit);
      await touch('touchEnd', []);
      const settled = ended ? await waitFor((now) => now.gold !== goldBefore, 30) : null;
      if (check(settled !== null, 'the match ends and its gold is stored')) {
        await sleep(1000);
        await page.screenshot({ path: path.join(outDir, 'results.png') });
        const gold = (await state()).gold;
        // The tab is lost and the browser with it, killed outright so the page-hide copy never
        // runs; a new one opens the game again. (Crashing the page over the DevTools protocol and
        // closing the context was seen to hang under load.)
        killBrowser();
        await Promise.race([context.close().catch(() => {}), sleep(5000)]);
        context = await launch();
        await openTab();
        await page.goto(url);
        const reloaded = await waitFor((now) => now.start !== null, 120);
        check(reloaded !== null && reloaded.gold === gold,
              `after losing the tab the store still holds the gold (${gold}, read ${reloaded ? reloaded.gold : 'nothing'})`);
        // Turned to landscape, the page and the game's screen follow, and so does the safe area:
        // the browser moves the insets it reports (here a notch on the left and a home bar at the
        // bottom, as a turned phone has them; headless Chromium has none of its own).
        const inset = { left: 44, right: 0, top: 0, bottom: 21 };
        await page.addStyleTag({ content: `#safe { left: ${inset.left}px !important; right: ${inset.right}px !important;` +
                                          ` top: ${inset.top}px !important; bottom: ${inset.bottom}px !important; }` });
        await page.setViewportSize({ width: phone.height, height: phone.width });
        const turned = await waitFor((now) => now.screen[0] > now.screen[1] && now.start !== null, 10);
        await sleep(1000);
        await page.screenshot({ path: path.join(outDir, 'lobby-landscape.png') });
        check(turned !== null, 'turned to landscape, the game lays out on the wider screen');
        // The game's screen is in the display's pixels, the insets in CSS pixels.
        const safe = await state();
        const k = safe ? safe.screen[0] / phone.height : 1;
        const expected = safe && [inset.left * k, inset.bottom * k, safe.screen[0] - inset.right * k, safe.screen[1] - inset.top * k];
        check(safe !== null && safe.safeArea.every((value, i) => Math.abs(value - expected[i]) < 1.5),
              `turned, the safe area follows the insets (${safe ? safe.safeArea.join(',') : 'no state'}, expected ${expected})`);

        // A second tab of the game runs too, but only the first keeps the saves: the second going
        // away must not copy its older data folder over what the first saved after it opened.
        const started = async (tab) => {
          const end = Date.now() + 120000;
          while (Date.now() < end) {
            if (await tab.evaluate(() => typeof Module !== 'undefined' && !!Module.calledRun).catch(() => false)) return true;
            await sleep(200);
          }
          return false;
        };
        const saysElsewhere = (tab) => tab.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
        const second = await context.newPage();
        await second.goto(url);
        if (check(await started(second), 'a second tab of the game starts')) {
          check(!(await saysElsewhere(page)) && (await saysElsewhere(second)),
                'the second tab, and only it, says that its progress is not saved');
          await page.evaluate(() => { FS.writeFile('/knockabout/tab-check', 'first'); persistFiles(); });
          await sleep(1500);
          await second.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
          await sleep(1500);
          await second.close();
          const third = await context.newPage();
          await third.goto(url);
          const kept = (await started(third))
            ? await third.evaluate(() => { try { return FS.readFile('/knockabout/tab-check', { encoding: 'utf8' }); } catch { return null; } })
            : null;
          check(kept === 'first', `the second tab going away leaves the first tab's saves (read ${kept})`);
          await third.close();
        }
      }
    }
  }
  check(consoleErrors.length === 0, 'the page logs no error' +
        (consoleErrors.length ? ':\n    ' + consoleErrors.slice(0, 10).join('\n    ') : ''));
} finally {
  await context.close().catch(() => {});
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
const sizes = {};
for (const file of ['knockabout.html', 'knockabout.js', 'knockabout.wasm', 'knockabout.data']) {
  sizes[file] = fs.statSync(path.join(pageDir, file)).size;
}
figures.bytes = sizes;
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(JSON.stringify(figures));
process.exit(failures.length === 0 ? 0 : 1);
