// The page as an app, in headless Chromium: a battle saved when the tab goes (closed mid-battle, then
// resumed), Exit back at the title, saves that never stop the game whatever the browser's storage does,
// every load failure named with a Retry, offline play through the service worker and the installability
// checks, focus moves inside the page that do not pause the game, and the phone layout driven by three
// fingers at once. Each test runs in a browser context of its own, so no storage crosses between them.

const kb = {
  enter: ['Enter', 'Enter', 13], escape: ['Escape', 'Escape', 27], up: ['ArrowUp', 'ArrowUp', 38],
  down: ['ArrowDown', 'ArrowDown', 40], f2: ['F2', 'F2', 113],
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const lastState = `(window.korvane.stateLog() || '').trimEnd().split('\\n').pop()`;

// The fields of a state-log line as numbers (screen lines keep their name as text).
function fields(line) {
  return Object.fromEntries((line || '').split(' ').map((pair) => pair.split('=')).map(([k, v]) => [k, Number.isNaN(Number(v)) ? v : Number(v)]));
}

async function key(page, name, type) {
  const [keyName, code, keyCode] = kb[name];
  await page.send('Input.dispatchKeyEvent', { type, key: keyName, code, windowsVirtualKeyCode: keyCode });
}

async function press(page, name) {
  await key(page, name, 'keyDown');
  await key(page, name, 'keyUp');
}

function waitForState(page, pattern, what, timeoutMs = 20000) {
  return page.waitFor(`${pattern}.test(${lastState})`, what, timeoutMs).catch(() => false);
}

async function state(page) {
  return fields(await page.evaluate(lastState));
}

// The saved record as the page holds it: twelve 16-bit fields.
async function record(page) {
  const base64 = await page.evaluate(`window.korvane.readBase64('/save/korvane')`);
  if (!base64) return null;
  const bytes = Buffer.from(base64, 'base64');
  return Array.from({ length: bytes.length >> 1 }, (_, i) => bytes.readUInt16LE(2 * i));
}

async function startLive(page, url) {
  await page.goto(url);
  await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the first frame', 60000);
  return waitForState(page, '/screen=menu/', 'the menu');
}

// From the first menu of a fresh game into its first battle: New Game, the side, the campaign map.
async function intoBattle(page) {
  for (let i = 0; i < 3; i++) {
    await press(page, 'enter');
    await sleep(500);
  }
  return waitForState(page, '/^ms=\\d+ front=/', 'the battle');
}

// Closing the tab mid-battle keeps the battle (position, fuel, rounds, enemies) for the next visit, which
// resumes it; Exit in the game menu brings back the title and the menu instead of a dead page.
export async function battleKeptWhenClosed(browser, origin, check) {
  const { page, newTab, dispose } = await browser.newIsolatedPage();
  try {
    const url = `${origin}/?device=keyboard-phone&log=1`;
    await startLive(page, url);
    const inBattle = await intoBattle(page);
    await key(page, 'up', 'keyDown');
    await sleep(1500);
    await key(page, 'up', 'keyUp');
    await sleep(800);
    const before = await state(page);
    await page.close();
    const again = await newTab();
    await startLive(again, url);
    const saved = await record(again);
    // The tank still rolls a little between the last line read and the close.
    const near = (a, b, slack) => Math.abs(a - b) <= slack;
    check('a tab closed mid-battle has saved the battle where the tank stood (x, z, fuel, rounds, enemies)',
          inBattle && saved && saved[10] !== 0 && near(saved[10], before.x >> 15, 16) && near(saved[11], before.z >> 15, 16)
          && saved[9] === before.rounds && saved[3] === before.enemies && near(saved[8], before.fuel >> 15, 1),
          `before closing ${JSON.stringify(before)}, saved ${JSON.stringify(saved)}`);
    await press(again, 'escape');
    const resumed = await waitForState(again, '/^ms=\\d+ front=/', 'the resumed battle');
    const after = fields((await again.evaluate('window.korvane.stateLog()')).split('\n').find((line) => /^ms=\d+ front=/.test(line)));
    check('the next visit resumes that battle at the saved place, with the saved rounds',
          resumed && near(after.x, saved[10] * 32768, 65536) && near(after.z, saved[11] * 32768, 65536) && after.rounds === saved[9],
          `saved at x=${saved[10] * 32768} z=${saved[11] * 32768}, resumed at x=${after.x} z=${after.z}`);

    // Exit: the menu key (the first press may show the key labels), then the last item of the game menu,
    // four below Resume, which the menu of a battle in progress selects.
    for (let i = 0; i < 3 && !await waitForState(again, '/screen=menu/', 'the game menu', 1500); i++) await press(again, 'f2');
    for (let i = 0; i < 4; i++) await press(again, 'down');
    await press(again, 'enter');
    const restarted = await again.waitFor('window.korvane.restarts > 0', 'the game to start again', 20000).catch(() => false);
    const menuAgain = restarted && await waitForState(again, '/screen=menu/', 'the menu after Exit');
    const shown = await again.evaluate(`getComputedStyle(document.getElementById('screen')).display !== 'none'
                                         && document.getElementById('retry').hidden`);
    check('Exit brings the title and the menu back in the page', menuAgain && shown);
  } finally {
    await dispose();
  }
}

// Storage that fails in each way the browser may fail it: the game starts and goes on (keys still change
// it), and the page says in one line that progress cannot be saved, and why.
export async function savesNeverBlock(browser, origin, check) {
  const faults = [
    { name: 'no IndexedDB at all', script: `Object.defineProperty(window, 'indexedDB', { value: undefined });`,
      reason: /keeps no IndexedDB/ },
    { name: 'an IndexedDB that throws on writing',
      script: `IDBObjectStore.prototype.put = function () { throw new DOMException('the disk failed', 'UnknownError'); };`,
      reason: /the disk failed/ },
    { name: 'an IndexedDB that never finishes writing',
      script: `{ const open = IDBDatabase.prototype.transaction;
                 IDBDatabase.prototype.transaction = function (names, mode) {
                   if (mode !== 'readwrite') return open.call(this, names, mode);
                   return { objectStore: () => ({ put: () => ({}) }), commit() {} };
                 }; }`,
      reason: /did not answer/ },
    { name: 'a storage quota of one byte', quota: 1, reason: /./ },
  ];
  for (const fault of faults) {
    const { page, dispose } = await browser.newIsolatedPage();
    try {
      if (fault.script) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: fault.script });
      if (fault.quota) await page.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: fault.quota });
      const started = await startLive(page, `${origin}/?device=keyboard-phone&log=1`);
      // Sound off: a save, answered by the game at once; once the page has said that it could not be kept,
      // the sound on again: the game still answers.
      await press(page, 'down');
      await press(page, 'enter');
      const off = await waitForState(page, '/sound=0/', 'the sound switched off');
      const notice = await page.waitFor(`!document.getElementById('notice').hidden && document.getElementById('notice').textContent`,
                                        'the notice', 8000).catch(() => '');
      await press(page, 'enter');
      const on = await waitForState(page, '/sound=1/', 'the sound switched on');
      check(`with ${fault.name} the game starts and goes on, and the page says why progress cannot be saved`,
            started && off && on && /^Progress cannot be saved in this browser: /.test(notice)
            && fault.reason.test(notice.replace(/^Progress cannot be saved in this browser: /, '')),
            `started ${Boolean(started)}, sound off ${Boolean(off)} and on again ${Boolean(on)}, notice "${notice}"`);
    } finally {
      await dispose();
    }
  }
}

// Each file the page cannot have, or cannot use, is named in place of the loading bar, with a Retry that
// starts the game once the file is there.
export async function loadFailuresNamed(browser, origin, server, check) {
  const cases = [
    { name: 'the game data missing', fault: ['/korvane.data', 'missing'], reason: /korvane\.data could not be loaded/ },
    { name: 'the wasm missing', fault: ['/korvane.wasm', 'missing'], reason: /korvane\.wasm could not be loaded/ },
    { name: 'the game script missing', fault: ['/korvane.js', 'missing'], reason: /korvane\.js could not be loaded/ },
    { name: 'a wasm that does not compile', fault: ['/korvane.wasm', 'garbage'], reason: /CompileError|compile/i },
    { name: 'a test script missing', query: '&script=/parts/none/0.script&run-ms=1000', reason: /script .* could not be loaded: 404/ },
  ];
  for (const test of cases) {
    const { page, dispose } = await browser.newIsolatedPage();
    try {
      server.faults.clear();
      if (test.fault) server.faults.set(...test.fault);
      await page.goto(`${origin}/?device=pocketpc${test.query ?? ''}`);
      const failure = await page.waitFor('window.korvane && window.korvane.failure', `the failure (${test.name})`, 20000).catch(() => null);
      const shown = await page.evaluate(`({ text: document.getElementById('status').textContent,
        retry: !document.getElementById('retry').hidden, bar: getComputedStyle(document.getElementById('bar')).display })`);
      check(`with ${test.name} the loading bar gives way to one line saying so, and a Retry`,
            failure && test.reason.test(shown.text) && !shown.text.includes('\n') && shown.retry && shown.bar === 'none',
            JSON.stringify(shown));
      if (test === cases[0]) {
        server.faults.clear();
        const retry = await page.evaluate(`(() => { const r = document.getElementById('retry').getBoundingClientRect();
                                                   return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
        await page.leaving(async () => {
          for (const type of ['mousePressed', 'mouseReleased']) {
            await page.send('Input.dispatchMouseEvent', { type, ...retry, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
          }
        });
        const started = await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the game after Retry', 60000).catch(() => false);
        check('Retry loads the page again and the game starts once the file is there', started);
      }
    } finally {
      server.faults.clear();
      await dispose();
    }
  }
}

// Installed and offline: the manifest and service worker pass the browser's installability check; after a
// first visit, the page reloads and plays with the server gone. In the browser's own profile, as the other
// contexts are off the record, where nothing can be installed.
export async function offlineApp(browser, origin, server, check) {
  const page = await browser.newTab();
  try {
    await startLive(page, `${origin}/?device=keyboard-phone&log=1`);
    const controlled = await page.waitFor(`navigator.serviceWorker.ready.then(() => true)`, 'the service worker', 30000).catch(() => false);
    const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
    check('the browser finds the page installable (manifest, icons, service worker)',
          controlled && installabilityErrors.length === 0, JSON.stringify(installabilityErrors));
    const manifest = await page.evaluate(`fetch('korvane.webmanifest').then((r) => r.json())`);
    const icons = manifest.icons.map((icon) => `${icon.sizes}:${icon.purpose}`).join(' ');
    check('the manifest asks for full screen in landscape, with 192 and 512 px icons and a maskable one',
          manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && /192x192:any/.test(icons)
          && /512x512:any/.test(icons) && /512x512:maskable/.test(icons), icons);
    const head = await page.evaluate(`['link[rel=icon]', 'link[rel=apple-touch-icon]', 'meta[name=theme-color]', 'meta[name=description]',
      'meta[name=viewport]'].every((selector) => document.querySelector(selector))`);
    check('the page names its favicon, touch icon, theme colour, description and viewport', head);

    server.offline = true;
    await page.reload();
    const started = await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the offline page', 60000).catch(() => false);
    const menu = started && await waitForState(page, '/screen=menu/', 'the menu offline');
    await press(page, 'down');
    await press(page, 'enter');
    const played = menu && await waitForState(page, '/sound=0/', 'a key offline');
    check('with the server gone the page reloads from the service worker and the game plays', played);
  } finally {
    server.offline = false;
    await page.close();
  }
}

// Focus moving inside the page (a button of the page, the canvas) leaves the battle running; the page
// being hidden saves the battle and opens the game menu, and so does the window losing the focus.
export async function focusInsideThePage(browser, origin, check) {
  const { page, dispose } = await browser.newIsolatedPage();
  try {
    await startLive(page, `${origin}/?device=pocketpc&log=1`);
    await page.evaluate(`document.getElementById('screen').focus()`);
    // The Pocket PC's menu: New Game, the side, the map tapped through as the demo does.
    const tap = async (x, y) => {
      const at = await page.evaluate(`(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();
        return { x: r.left + (${x} + 0.5) * r.width / c.width, y: r.top + (${y} + 0.5) * r.height / c.height }; })()`);
      for (const type of ['mousePressed', 'mouseReleased']) {
        await page.send('Input.dispatchMouseEvent', { type, ...at, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
      }
      await sleep(400);
    };
    await tap(120, 104);
    await tap(120, 104);
    await tap(120, 160);
    const inBattle = await waitForState(page, '/^ms=\\d+ front=/', 'the battle');
    await page.evaluate(`document.getElementById('fullscreen').focus(); document.getElementById('screen').focus();
                         document.getElementById('fullscreen').focus()`);
    await sleep(1000);
    const stillBattle = /^ms=\d+ front=/.test(await page.evaluate(lastState));
    check('focus moving between the page\'s own elements does not open the game menu', inBattle && stillBattle);
    // Hidden (another app, the phone locked): the battle is saved at once and the game menu opens.
    const unsaved = (await record(page))[10];
    await page.evaluate(`Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
                         document.dispatchEvent(new Event('visibilitychange'))`);
    const savedAt = (await record(page))[10];
    const menuWhenHidden = await waitForState(page, '/screen=menu/', 'the game menu');
    check('the page hidden saves the battle at once and opens the game menu', unsaved === 0 && savedAt !== 0 && menuWhenHidden,
          `resume position ${unsaved} before, ${savedAt} after`);
    await page.evaluate(`Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
                         document.dispatchEvent(new Event('visibilitychange')); window.dispatchEvent(new FocusEvent('focus'))`);
    await press(page, 'escape');
    const back = await waitForState(page, '/^ms=\\d+ front=/', 'the battle again');
    await page.evaluate(`window.dispatchEvent(new FocusEvent('blur'))`);
    const menu = back && await waitForState(page, '/screen=menu/', 'the game menu');
    check('the window losing the focus opens the game menu', menu);
  } finally {
    await dispose();
  }
}

// A gamepad drives as the window's controller does: its D-pad down and A switch the sound off in the menu,
// on the keyboard phone (as its keys) and on the desktop profile (as the game controller, through the
// desktop's gamepad bindings).
export async function gamepad(browser, origin, check) {
  for (const device of ['keyboard-phone', 'desktop']) {
    const { page, dispose } = await browser.newIsolatedPage();
    try {
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
        window.fakePad = { buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })), axes: [0, 0, 0, 0] };
        navigator.getGamepads = () => [window.fakePad];
        window.padPress = (index, pressed) => { window.fakePad.buttons[index] = { pressed, value: pressed ? 1 : 0 }; };` });
      await startLive(page, `${origin}/?device=${device}&log=1`);
      await page.evaluate(`window.dispatchEvent(new Event('gamepadconnected'))`);
      for (const button of [13, 0]) {
        await page.evaluate(`window.padPress(${button}, true)`);
        await sleep(300);
        await page.evaluate(`window.padPress(${button}, false)`);
        await sleep(300);
      }
      check(`a gamepad's D-pad and A button reach the game on the ${device} (Down, Enter: the sound is switched off)`,
            await waitForState(page, '/sound=0/', 'the gamepad'));
    } finally {
      await dispose();
    }
  }
}

// A landscape phone: the game fills the screen, the touch buttons are at least 48 CSS px, there is no
// footer, and three fingers at once drive, turn and fire.
export async function phoneLayout(browser, origin, check) {
  const { page, dispose } = await browser.newIsolatedPage();
  try {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
                                                             screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Emulation.setEmitTouchEventsForMouse', { enabled: true, configuration: 'mobile' });
    await startLive(page, `${origin}/?log=1`);
    const layout = await page.evaluate(`(() => {
      const rect = (e) => e.getBoundingClientRect();
      const buttons = [...document.querySelectorAll('#touch button')].map(rect);
      const c = rect(document.getElementById('screen'));
      return { phone: document.body.classList.contains('phone'), footer: getComputedStyle(document.querySelector('footer')).display,
               smallest: Math.min(...buttons.map((r) => Math.min(r.width, r.height))), count: buttons.length,
               area: (c.width * c.height) / (innerWidth * innerHeight) };
    })()`);
    check('a phone in landscape gets the phone layout: no footer, the game filling the screen, touch buttons of 48 CSS px or more',
          layout.phone && layout.footer === 'none' && layout.area > 0.9 && layout.count >= 8 && layout.smallest >= 48,
          JSON.stringify(layout));

    // Through the menu by the touch buttons (Fire is Enter), into the battle.
    const centre = async (keyName) => page.evaluate(`(() => { const r = document.querySelector('#touch [data-key=${keyName}]').getBoundingClientRect();
                                                             return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    const points = { up: await centre('up'), left: await centre('left'), fire: await centre('enter') };
    const touch = (type, touchPoints) => page.send('Input.dispatchTouchEvent', { type, touchPoints });
    for (let i = 0; i < 3; i++) {
      await touch('touchStart', [{ ...points.fire, id: 1 }]);
      await touch('touchEnd', []);
      await sleep(500);
    }
    const inBattle = await waitForState(page, '/^ms=\\d+ front=/', 'the battle');
    // The gun is loaded a moment after the battle starts.
    await sleep(1200);
    const before = await state(page);
    await touch('touchStart', [{ ...points.up, id: 1 }]);
    await touch('touchStart', [{ ...points.up, id: 1 }, { ...points.left, id: 2 }]);
    await touch('touchStart', [{ ...points.up, id: 1 }, { ...points.left, id: 2 }, { ...points.fire, id: 3 }]);
    await sleep(1500);
    const during = await state(page);
    await touch('touchEnd', []);
    const moved = Math.abs(during.x - before.x) + Math.abs(during.z - before.z);
    check('three fingers at once drive, turn and fire',
          inBattle && moved > 0 && during.yaw !== before.yaw && during.rounds < before.rounds,
          `before ${JSON.stringify(before)}, during ${JSON.stringify(during)}`);

    await page.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true,
                                                             screenOrientation: { type: 'portraitPrimary', angle: 0 } });
    await sleep(300);
    const hint = await page.evaluate(`(() => { const h = document.getElementById('portrait-hint');
      return getComputedStyle(h).display !== 'none' && h.textContent; })()`);
    check('a phone held upright is asked to turn sideways', /Turn your phone/.test(hint || ''), String(hint));
  } finally {
    await dispose();
  }
}
