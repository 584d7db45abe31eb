// The web page in a real browser (headless Chromium), served from 127.0.0.1: every replay script gives the
// Linux build's frame log and the expected state log line for line, the demo battle's pictures match pixel
// for pixel, a key press, a mouse click and a touch reach the game, and the save folder survives a reload.
// Exit status 77 (skipped) when the page is not built or the browser cannot start.
// Usage: node browser_test.mjs PAGE_DIR NATIVE_KORVANE REPLAYS_DIR
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { Browser } from './cdp.mjs';

const [pageDir, nativeKorvane, replaysDir] = process.argv.slice(2);
const SKIP = 77;
const device = 'pocketpc';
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

// The page and the replay scripts, with the types a browser needs to compile wasm as it streams in.
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.script': 'text/plain' };
  const roots = { '/script/': replaysDir, '/': pageDir };
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const prefix = Object.keys(roots).find((p) => path.startsWith(p));
    const file = normalize(join(roots[prefix], path.slice(prefix.length) || 'index.html'));
    if (!file.startsWith(normalize(roots[prefix])) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                              'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A replay script with the device and run length of its header, and what Linux makes of it.
function replay(name) {
  const script = join(replaysDir, name + '.script');
  const text = readFileSync(script, 'utf8');
  const header = (key) => new RegExp(`^# ${key}: *(\\S+)`, 'm').exec(text)?.[1];
  const run = { name, device: header('device'), runMs: Number(header('run-ms')), expectedState: readFileSync(join(replaysDir, name + '.log'), 'utf8') };
  const shots = name === pictured
    ? ['--shot', `${battleShotMs}:${join(work, 'battle.png')}`, '--shot', `${run.runMs}:${join(work, 'end.png')}`] : [];
  execFileSync(nativeKorvane, ['--headless', '--device', run.device, '--script', script, '--run-ms', String(run.runMs),
    '--frame-log', join(work, name + '.frames'), '--save-dir', work, ...shots], { stdio: 'inherit' });
  run.nativeFrames = readFileSync(join(work, name + '.frames'), 'utf8');
  return run;
}

function firstDifference(expected, actual) {
  const a = expected.trimEnd().split('\n');
  const b = actual.trimEnd().split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) return `line ${i + 1}: Linux "${a[i] ?? '(end)'}", browser "${b[i] ?? '(end)'}"`;
  }
  return null;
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

async function scriptedRun(page, origin, run) {
  const shot = run.name === pictured ? `&shot=${battleShotMs}` : '';
  const started = Date.now();
  await page.goto(`${origin}/?device=${run.device}&script=/script/${run.name}.script&run-ms=${run.runMs}${shot}`);
  await page.waitFor('window.korvane && window.korvane.ended', `the ${run.name} run to end`, 240000);
  const status = await page.evaluate('window.korvane.status');
  check(`${run.name}: the scripted run ends normally`, status === 0, `exit status ${status}, ${Date.now() - started} ms`);
  const frames = await page.evaluate('window.korvane.frameLog()') ?? '';
  const frameDifference = firstDifference(run.nativeFrames, frames);
  check(`${run.name}: the frame-hash log equals the Linux one line for line`, frameDifference === null,
        frameDifference ? `${frameDifference} (is the page up to date? make web)` : `${run.nativeFrames.trimEnd().split('\n').length} frames`);
  const state = await page.evaluate('window.korvane.stateLog()') ?? '';
  const stateDifference = firstDifference(run.expectedState, state);
  check(`${run.name}: the state log equals the expected ${run.name}.log`, stateDifference === null, stateDifference ?? '');
}

async function pictures(page) {
  const shot = await page.evaluate(`window.korvane.readBase64('/run/shot-${battleShotMs}.png') ?? ''`);
  await comparePictures(page, `the battle at ${battleShotMs} ms pictured in the browser equals the Linux PNG`,
                        join(work, 'battle.png'), shot);
  const rect = await page.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
                                            return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
  const capture = await page.send('Page.captureScreenshot', { format: 'png', clip: { ...rect, scale: 1 } });
  await comparePictures(page, 'the canvas as shown (whole-number scale, crisp) equals the Linux PNG of the last frame',
                        join(work, 'end.png'), capture.data);
}

async function liveGame(page, origin) {
  await page.goto(`${origin}/?device=${device}&log=1`);
  const firstFrameMs = await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the first frame', 60000);
  console.log(`     first frame ${firstFrameMs} ms after the page started`);
  const stateHas = (pattern) => `(window.korvane.stateLog() || '').split('\\n').some((l) => ${pattern}.test(l))`;
  await page.waitFor(stateHas('/^ms=/'), 'the battle to start', 60000);

  // Device pixel (x, y) of the Pocket PC's screen as a point of the page.
  const pagePoint = (x, y) => page.evaluate(`(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();
    return { x: r.left + (${x} + 0.5) * r.width / c.width, y: r.top + (${y} + 0.5) * r.height / c.height }; })()`);

  // A mouse click on the ground ahead of the tank drives it there.
  const ground = await pagePoint(200, 160);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', { type, x: ground.x, y: ground.y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }
  const driven = await page.waitFor(stateHas('/drive=[1-9]/'), 'the click to drive the tank', 15000).catch(() => false);
  check('a mouse click on the canvas reaches the game as the stylus (the tank drives)', driven);

  // A finger on the aim button, as on a phone.
  const aim = await pagePoint(30, 300);
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: aim.x, y: aim.y, id: 1 }] });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const aiming = await page.waitFor(stateHas('/aiming=1/'), 'the touch to press the aim button', 15000).catch(() => false);
  check('a touch on the canvas reaches the game as the stylus (the aim button)', aiming);

  // The digit 3 shows the map.
  for (const type of ['keyDown', 'keyUp']) {
    await page.send('Input.dispatchKeyEvent', { type, key: '3', code: 'Digit3', windowsVirtualKeyCode: 51,
                                                 text: type === 'keyDown' ? '3' : undefined });
  }
  const map = await page.waitFor(stateHas('/map=1/'), 'the key to show the map', 15000).catch(() => false);
  check('a key press reaches the game (3 shows the map)', map);
  return firstFrameMs;
}

// The record written into the save folder, as the game writes it, reaches IndexedDB by itself.
async function recordSurvivesReload(page) {
  const record = Array.from({ length: 24 }, (_, i) => (i * 37 + 5) & 0xFF);
  const before = await page.evaluate('window.korvane.stored');
  await page.evaluate(`window.korvane.writeSave('korvane', ${JSON.stringify(record)})`);
  const stored = await page.waitFor(`window.korvane.stored > ${before}`, 'the save folder to reach IndexedDB', 15000).catch(() => false);
  await page.reload();
  await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the reloaded page', 60000);
  const after = await page.evaluate(`window.korvane.readBytes('/save/korvane')`);
  check('the saved record "korvane" is stored by itself and survives a reload (IndexedDB)',
        stored && JSON.stringify(after) === JSON.stringify(record),
        `stored ${stored}, read back ${after ? after.length + ' bytes' : 'nothing'}`);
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
  const runs = readdirSync(replaysDir).filter((f) => f.endsWith('.script') && existsSync(join(replaysDir, f.replace(/script$/, 'log'))))
    .map((f) => replay(f.replace(/\.script$/, '')));
  let browser;
  try {
    browser = await Browser.launch(chromium);
  } catch (e) {
    console.log(`SKIP: the browser cannot start here: ${e.message.split('\n')[0]}`);
    return SKIP;
  }
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    const page = await browser.newPage();
    for (const run of runs) {
      await scriptedRun(page, origin, run);
      if (run.name === pictured) await pictures(page);
    }
    const firstFrameMs = await liveGame(page, origin);
    await recordSurvivesReload(page);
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
