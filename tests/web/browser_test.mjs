// The web page in a real browser (headless Chromium), served from 127.0.0.1. Every replay script runs in
// the page on the virtual clock and must leave the expected state log, frame-hash log and sound hash
// beside it, line for line (a "# restart" is a reload, so the saved game and the settings file cross it
// through IndexedDB); the demo's battle picture and the canvas as shown match the Linux PNGs pixel for
// pixel; a key press, a mouse click and a touch reach the live game, and the record it saves survives a
// reload; the page as an app (app_test.mjs).
// Exit status 77 (skipped) when the page is not built or the browser cannot start.
// Usage: node browser_test.mjs PAGE_DIR NATIVE_KORVANE REPLAYS_DIR
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { battleKeptWhenClosed, focusInsideThePage, gamepad, loadFailuresNamed, offlineApp, phoneLayout, savesNeverBlock } from './app_test.mjs';
import { Browser } from './cdp.mjs';
import { desktopBrowser, phoneFullscreen, settingsRefused } from './desktop_test.mjs';

const [pageDir, nativeKorvane, replaysDir] = process.argv.slice(2);
const SKIP = 77;
const pictured = 'demo';
const battleShotMs = 6000;
const work = mkdtempSync(join(tmpdir(), 'korvane-web-'));
let passed = 0;
let failed = 0;

function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

function findChromium() {
  for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser', 'google-chrome']) {
    if (!name) continue;
    try {
      return execFileSync('sh', ['-c', `command -v "${name}"`]).toString().trim();
    } catch (e) { /* not there */ }
  }
  return null;
}

// A replay script split into its runs, with the options of its header as the page's query.
function replay(name) {
  const text = readFileSync(join(replaysDir, name + '.script'), 'utf8');
  const header = (key) => new RegExp(`^# ${key}: *(.*)$`, 'm').exec(text)?.[1].trim() ?? '';
  const query = new URLSearchParams({ device: header('device') });
  const options = header('options').split(/\s+/).filter(Boolean);
  for (let i = 0; i < options.length; i++) {
    const option = options[i].replace(/^--/, '');
    query.set(option, option === 'no-raw-fb' ? '1' : options[++i]);
  }
  const expected = (suffix) => readFileSync(join(replaysDir, name + suffix), 'utf8');
  return {
    name, query, runMs: header('run-ms').split(/\s+/), parts: text.split(/^# restart.*$/m),
    record: existsSync(join(replaysDir, name + '.record')),
    expected: { state: expected('.log'), frames: expected('.frames'), audio: expected('.audio') },
  };
}

// The page, the replays' files and each run's part of its script, with the types a browser needs to
// compile wasm as it streams in. `faults` makes a file missing (404) or garbage; `offline` drops every
// connection, as a network that is gone.
function serve(runs) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const faults = new Map();
  const server = createServer((request, response) => {
    if (server.offline) {
      request.socket.destroy();
      return;
    }
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const fault = faults.get(path);
    if (fault === 'missing') {
      response.writeHead(404).end();
      return;
    }
    if (fault === 'garbage') {
      response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream' }).end('not what it should be');
      return;
    }
    const part = /^\/parts\/(\w+)\/(\d+)\.script$/.exec(path);
    if (part && runs[part[1]]?.parts[part[2]] !== undefined) {
      response.writeHead(200, { 'Content-Type': 'text/plain' }).end(runs[part[1]].parts[part[2]]);
      return;
    }
    const [root, rest] = path.startsWith('/replays/') ? [replaysDir, path.slice(9)] : [pageDir, path.slice(1)];
    const file = normalize(join(root, rest || 'index.html'));
    if (!file.startsWith(normalize(root)) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                              'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    response.end(body);
  });
  server.faults = faults;
  server.offline = false;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function firstDifference(expected, actual) {
  const a = expected.trimEnd().split('\n');
  const b = actual.trimEnd().split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) return `line ${i + 1}: expected "${a[i] ?? '(end)'}", browser "${b[i] ?? '(end)'}"`;
  }
  return null;
}

async function playReplay(browser, origin, run) {
  const { page, dispose } = await browser.newIsolatedPage();
  const logs = { state: [], frames: [], audio: [] };
  try {
    for (let i = 0; i < run.parts.length; i++) {
      const query = new URLSearchParams(run.query);
      query.set('script', `/parts/${run.name}/${i}.script`);
      query.set('run-ms', run.runMs[i]);
      if (i === 0 && run.record) query.set('save', `/replays/${run.name}.record`);
      if (run.name === pictured) query.append('shot', String(battleShotMs));
      await page.goto(`${origin}/?${query}`);
      await page.waitFor('window.korvane && window.korvane.ended', `run ${i + 1} of ${run.name} to end`, 240000);
      const status = await page.evaluate('window.korvane.status');
      if (status !== 0) throw new Error(`run ${i + 1} of ${run.name} exited ${status}`);
      if (i > 0) {
        logs.state.push('restart\n');
        logs.frames.push('restart\n');
      }
      logs.state.push(await page.evaluate('window.korvane.stateLog()') ?? '');
      logs.frames.push(await page.evaluate('window.korvane.frameLog()') ?? '');
      const wav = Buffer.from(await page.evaluate(`window.korvane.readBase64('/run/audio.wav') ?? ''`), 'base64');
      logs.audio.push(createHash('sha256').update(wav).digest('hex') + '\n');
    }
    for (const [what, file] of [['state', 'log'], ['frames', 'frames'], ['audio', 'audio']]) {
      const difference = firstDifference(run.expected[what], logs[what].join(''));
      check(`${run.name}: the ${what === 'state' ? 'state log' : what === 'frames' ? 'frame-hash log' : 'sound hash'} equals ${run.name}.${file}`,
            difference === null, difference ? `${difference} (is the page up to date? make web)` : '');
    }
    if (run.name === pictured) await pictures(page);
  } finally {
    await dispose();
  }
}

// Decodes two PNGs in the page and counts the device pixels that differ; the second may be the first
// magnified by a whole number (a screenshot of the scaled canvas): then each block's centre is compared.
const comparePngs = `async (nativeBase64, otherBase64) => {
  const decode = async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
  };
  const a = await decode(nativeBase64);
  const b = await decode(otherBase64);
  const scale = Math.round(b.width / a.width);
  if (scale < 1 || b.width !== a.width * scale || b.height !== a.height * scale) {
    return { error: 'sizes ' + a.width + 'x' + a.height + ' and ' + b.width + 'x' + b.height };
  }
  let differing = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      const j = ((y * scale + (scale >> 1)) * b.width + x * scale + (scale >> 1)) * 4;
      if (a.data[i] !== b.data[j] || a.data[i + 1] !== b.data[j + 1] || a.data[i + 2] !== b.data[j + 2]) differing++;
    }
  }
  return { differing, scale, pixels: a.width * a.height };
}`;

async function comparePictures(page, name, nativePng, otherBase64) {
  const result = await page.evaluate(`(${comparePngs})(${JSON.stringify(readFileSync(nativePng).toString('base64'))}, ${JSON.stringify(otherBase64)})`);
  check(name, !result.error && result.differing === 0,
        result.error ?? `${result.differing} of ${result.pixels} pixels differ (scale ${result.scale})`);
}

// The demo's battle as Linux pictures it, against the page's own shot and against the canvas as shown.
async function pictures(page) {
  const run = replay(pictured);
  const runMs = run.runMs[0];
  execFileSync(nativeKorvane, ['--headless', '--device', run.query.get('device'), '--script', join(replaysDir, pictured + '.script'),
    '--run-ms', runMs, '--shot', `${battleShotMs}:${join(work, 'battle.png')}`, '--shot', `${runMs}:${join(work, 'end.png')}`,
    '--save-dir', work], { stdio: 'inherit' });
  const shot = await page.evaluate(`window.korvane.readBase64('/run/shot-${battleShotMs}.png') ?? ''`);
  await comparePictures(page, `${pictured}: the battle at ${battleShotMs} ms pictured in the browser equals the Linux PNG`,
                        join(work, 'battle.png'), shot);
  const rect = await page.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
                                            return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
  const capture = await page.send('Page.captureScreenshot', { format: 'png', clip: { ...rect, scale: 1 } });
  await comparePictures(page, `${pictured}: the canvas as shown (whole-number scale, crisp) equals the Linux PNG of the last frame`,
                        join(work, 'end.png'), capture.data);
}

// The live game on the Pocket PC: its title music once the player's first gesture allows sound, then in
// its first menu the Sound item toggled by keys, by a mouse click and by a touch, each time saved; after a
// reload the game comes back with the saved switch; a second tab waits for the first.
async function liveGame(browser, origin) {
  const { page, newTab, dispose } = await browser.newIsolatedPage();
  try {
    await page.goto(`${origin}/?device=pocketpc&log=1`);
    const firstFrameMs = await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the first frame', 60000);
    // A click beside the screen is the player's first gesture: sound may start, and the game sees nothing.
    const keysLine = await page.evaluate(`(() => { const r = document.getElementById('keys').getBoundingClientRect();
                                                  return { x: r.left + 2, y: r.top + 2 }; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await page.send('Input.dispatchMouseEvent', { type, ...keysLine, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    }
    const heard = await page.waitFor('window.korvane.sound.loudest > 0', 'the music', 15000).catch(() => false);
    const sound = await page.evaluate('(({ played, loudest, rate, mostQueuedMs, starved }) => ({ played, loudest, rate, mostQueuedMs, starved }))(window.korvane.sound)');
    check('after the first gesture the game\'s music plays through an AudioWorklet at the output\'s rate', heard && sound.rate > 8000,
          `${sound.played} samples at ${sound.rate} Hz, loudest sample ${sound.loudest}, ${sound.starved} render quanta starved`);
    check('the page keeps at most 40 ms of sound queued ahead of the output', sound.mostQueuedMs > 0 && sound.mostQueuedMs <= 40,
          `at most ${sound.mostQueuedMs.toFixed(1)} ms`);
    // The first two seconds the page played: one continuous stream, so no buzz at the rate of chained
    // 32 ms buffers (31.25 Hz) against everything else it played.
    const kept = await page.waitFor('window.korvane.sound.kept !== null', 'two seconds of output', 15000).catch(() => false);
    const buzz = kept && await page.evaluate(`(() => {
      const { kept, rate } = window.korvane.sound;
      const level = (hz) => {
        const w = 2 * Math.PI * hz / rate;
        let s1 = 0, s2 = 0;
        for (let i = 0; i < kept.length; i++) {
          const hann = 0.5 - 0.5 * Math.cos(2 * Math.PI * i / kept.length);
          const s = kept[i] * hann + 2 * Math.cos(w) * s1 - s2;
          s2 = s1; s1 = s;
        }
        return 4 * Math.sqrt(Math.max(s1 * s1 + s2 * s2 - 2 * Math.cos(w) * s1 * s2, 0)) / kept.length;
      };
      let sum = 0;
      for (const v of kept) sum += v * v;
      return 20 * Math.log10(Math.max(level(31.25), 1e-9) / Math.sqrt(sum / kept.length));
    })()`);
    check('the page\'s output has no 31 Hz buzz (more than 50 dB under what it played)', kept && buzz < -50,
          kept ? `31.25 Hz at ${buzz.toFixed(1)} dB` : 'no output kept');
    const lastState = `(window.korvane.stateLog() || '').trimEnd().split('\\n').pop()`;
    const waitForState = (pattern, what) => page.waitFor(`${pattern}.test(${lastState})`, what, 15000).catch(() => false);
    await waitForState('/screen=menu .*sound=1/', 'the menu');

    const press = async (key, code, keyCode) => {
      for (const type of ['keyDown', 'keyUp']) {
        await page.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode });
      }
    };
    await press('ArrowDown', 'ArrowDown', 40);
    await press('Enter', 'Enter', 13);
    check('key presses reach the game (Down, Enter: the sound is switched off)', await waitForState('/sound=0/', 'the keys'));


    const soundItem = await page.evaluate(`(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();
      return { x: r.left + 120.5 * r.width / c.width, y: r.top + 132.5 * r.height / c.height }; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await page.send('Input.dispatchMouseEvent', { type, x: soundItem.x, y: soundItem.y, button: 'left',
                                                     buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    }
    check('a mouse click reaches the game as the stylus (Sound: On again)', await waitForState('/sound=1/', 'the click'));

    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: soundItem.x, y: soundItem.y, id: 1 }] });
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    check('a touch reaches the game as the stylus (Sound: Off)', await waitForState('/sound=0/', 'the touch'));

    const saved = await page.evaluate(`window.korvane.readBase64('/save/korvane')`);
    await page.waitFor('window.korvane.persist()', 'the save folder to reach IndexedDB', 15000);
    await page.reload();
    await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the reloaded page', 60000);
    const restored = await waitForState('/screen=menu .*sound=0/', 'the menu after the reload');
    const reloaded = await page.evaluate(`window.korvane.readBase64('/save/korvane')`);
    check('the saved record "korvane" survives a reload (IndexedDB): the game starts with the sound off',
          restored && saved && saved === reloaded && Buffer.from(saved, 'base64').length === 24,
          `${saved ? Buffer.from(saved, 'base64').length : 0} bytes saved, ${reloaded === saved ? 'the same' : 'not the same'} after the reload`);

    // A second tab of the same browser waits for the first, so two games never share one saved game.
    const second = await newTab();
    await second.goto(`${origin}/?device=pocketpc`);
    const waits = await second.waitFor(`/another tab/.test(document.getElementById('status').textContent)`,
                                       'the second tab to say it waits', 15000).catch(() => false);
    const started = await second.evaluate('window.korvane.firstFrameMs');
    const said = await second.evaluate(`document.getElementById('status').textContent`);
    check('a second tab waits while the game runs in the first', waits && started === null,
          `first frame ${started}, status "${said}"`);
    return firstFrameMs;
  } finally {
    await dispose();
  }
}

async function main() {
  if (!existsSync(join(pageDir, 'korvane.wasm'))) {
    console.log(`SKIP: no web build in ${pageDir} (make web)`);
    return SKIP;
  }
  const chromium = findChromium();
  if (!chromium) {
    console.log('SKIP: no Chromium to run the page in (Debian package chromium; scripts/install-deps.sh installs it)');
    return SKIP;
  }
  let browser;
  try {
    browser = await Browser.launch(chromium);
  } catch (e) {
    console.log(`SKIP: the browser cannot start here: ${e.message.split('\n')[0]}`);
    return SKIP;
  }
  const runs = Object.fromEntries(readdirSync(replaysDir).filter((f) => f.endsWith('.script'))
    .map((f) => f.slice(0, -7)).filter((n) => ['.log', '.frames', '.audio'].every((s) => existsSync(join(replaysDir, n + s))))
    .map((n) => [n, replay(n)]));
  const server = await serve(runs);
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    // KORVANE_WEB_TESTS=name,name runs only those parts (replays, live, closed, saves, loading, offline,
    // focus, gamepad, phone, desktop, fullscreen, settings), for work on one of them.
    const only = process.env.KORVANE_WEB_TESTS?.split(',');
    const selected = (name) => !only || only.includes(name);
    if (selected('replays')) for (const run of Object.values(runs)) await playReplay(browser, origin, run);
    const firstFrameMs = selected('live') ? await liveGame(browser, origin) : null;
    if (selected('closed')) await battleKeptWhenClosed(browser, origin, check);
    if (selected('saves')) await savesNeverBlock(browser, origin, check);
    if (selected('loading')) await loadFailuresNamed(browser, origin, server, check);
    if (selected('offline')) await offlineApp(browser, origin, server, check);
    if (selected('focus')) await focusInsideThePage(browser, origin, check);
    if (selected('gamepad')) await gamepad(browser, origin, check);
    if (selected('phone')) await phoneLayout(browser, origin, check);
    if (selected('desktop')) await desktopBrowser(browser, origin, check);
    if (selected('fullscreen')) await phoneFullscreen(browser, origin, check);
    if (selected('settings')) await settingsRefused(browser, origin, check);
    const sizes = ['korvane.wasm', 'korvane.data', 'korvane.js'].map((f) => readFileSync(join(pageDir, f)).length);
    console.log(`     page: wasm ${sizes[0]} + data ${sizes[1]} + js ${sizes[2]} bytes; first frame after ${firstFrameMs} ms`);
  } catch (e) {
    check('the browser test ran to its end', false, e.message);
  } finally {
    server.close();
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 && passed > 0 ? 0 : 1;
}

main().then((status) => {
  rmSync(work, { recursive: true, force: true });
  process.exit(status);
});
