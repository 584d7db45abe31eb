// The page on a desktop browser and its settings, in headless Chromium: the desktop profile fills the
// window at its size; the footer names the keys of the bindings in play, and again after the player binds
// another; the settings file survives a reload; the desktop's own keys (Tab, Shift, a rebound Fire) reach
// the battle; Fullscreen in the game's menu switches the page to full screen, on the desktop and on the
// phone layout; and a settings file the browser refuses is named in the notice line.

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const lastState = `(window.korvane.stateLog() || '').trimEnd().split('\\n').pop()`;
const keys = {
  enter: ['Enter', 'Enter', 13], up: ['ArrowUp', 'ArrowUp', 38], down: ['ArrowDown', 'ArrowDown', 40],
  left: ['ArrowLeft', 'ArrowLeft', 37], tab: ['Tab', 'Tab', 9], shift: ['Shift', 'ShiftLeft', 16, 1],
  f: ['f', 'KeyF', 70], space: [' ', 'Space', 32],
};

async function key(page, name, type) {
  const [keyName, code, keyCode, location = 0] = keys[name];
  const text = type === 'keyDown' && keyName.length === 1 ? { text: keyName } : {};
  await page.send('Input.dispatchKeyEvent', { type, key: keyName, code, windowsVirtualKeyCode: keyCode, location, ...text });
}

async function press(page, name, times = 1) {
  for (let i = 0; i < times; i++) {
    await key(page, name, 'keyDown');
    await key(page, name, 'keyUp');
    await sleep(150);
  }
}

function waitForState(page, pattern, what, timeoutMs = 20000) {
  return page.waitFor(`${pattern}.test(${lastState})`, what, timeoutMs).catch(() => false);
}

async function state(page) {
  const line = await page.evaluate(lastState);
  return Object.fromEntries((line || '').split(' ').map((pair) => pair.split('=')).map(([k, v]) => [k, Number(v)]));
}

async function startLive(page, url) {
  await page.goto(url);
  await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the first frame', 60000);
  return waitForState(page, '/screen=menu/', 'the menu');
}

const footer = (page) => page.evaluate(`document.getElementById('keys').textContent`);
const fullscreen = (page) => page.waitFor('document.fullscreenElement !== null', 'full screen', 5000).catch(() => false);

// A desktop browser window of a size no whole-number scale of a handheld fits.
export async function desktopBrowser(browser, origin, check) {
  const { page, dispose } = await browser.newIsolatedPage();
  try {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1366, height: 657, deviceScaleFactor: 1, mobile: false });
    await startLive(page, `${origin}/?log=1`);
    const fill = await page.evaluate(`(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      const s = document.getElementById('stage').getBoundingClientRect();
      const canvas = document.getElementById('screen');
      return { device: window.korvane.device, canvas: [canvas.width, canvas.height], shown: [c.width, c.height],
               stage: [s.width, s.height] };
    })()`);
    // Within the fraction of a pixel a stage of fractional height leaves.
    const fills = (size) => Math.abs(size[0] - fill.stage[0]) < 1 && Math.abs(size[1] - fill.stage[1]) < 1;
    check('a desktop browser plays the desktop profile at the window\'s size: the game fills the window above the footer',
          fill.device === 'desktop' && fills(fill.canvas) && fills(fill.shown), JSON.stringify(fill));

    const help = await footer(page);
    check('the footer names the desktop\'s bindings, without the Ctrl the browser keeps for its shortcuts',
          /arrows or W A S D drive and turn/.test(help) && /Space fires/.test(help) && /Q or wheel up raises the gun/.test(help)
          && /Tab the map/.test(help) && /Shift or right Shift or right mouse button aims while held/.test(help)
          && /Esc pauses/.test(help) && !/Ctrl/.test(help), help);

    // Settings (below New Game, Sound and Fullscreen), Controls, Fire (the fifth): pressing F binds it.
    await press(page, 'down', 3);
    await press(page, 'enter', 2);
    await press(page, 'down', 4);
    await press(page, 'enter');
    await press(page, 'f');
    const rebound = await page.waitFor(`/\\bF fires/.test(document.getElementById('keys').textContent)`, 'the new key help', 10000)
      .catch(() => false);
    check('binding Fire to F in the Settings menu rewrites the footer', rebound, await footer(page));

    await page.waitFor('window.korvane.persist()', 'the settings to reach IndexedDB', 15000);
    await page.reload();
    await page.waitFor('window.korvane && window.korvane.firstFrameMs', 'the reloaded page', 60000);
    await waitForState(page, '/screen=menu/', 'the menu after the reload');
    const kept = await page.evaluate(`window.korvane.readText('/config/settings.ini') || ''`);
    check('the settings file survives a reload (IndexedDB): Fire is still F, and the footer says so',
          /^fire = f$/m.test(kept) && /\bF fires/.test(await footer(page)), (kept.match(/^fire = .*$/m) || ['no fire line'])[0]);

    await press(page, 'down', 2);
    await press(page, 'enter');
    check('Fullscreen in the game\'s menu switches the page to full screen', await fullscreen(page));
    await page.evaluate('document.exitFullscreen()');
    await sleep(500);

    // Into a battle from the top of the menu: New Game, the side, the campaign map.
    await press(page, 'up', 2);
    for (let i = 0; i < 3; i++) {
      await press(page, 'enter');
      await sleep(400);
    }
    const inBattle = await waitForState(page, '/^ms=\\d+ front=/', 'the battle');
    // The gun is loaded a moment after the battle starts.
    await sleep(1500);
    await press(page, 'tab');
    const map = inBattle && await waitForState(page, '/ map=1/', 'the map view');
    await press(page, 'tab');
    await waitForState(page, '/ map=0/', 'the battle view');
    await key(page, 'shift', 'keyDown');
    const aiming = map && await waitForState(page, '/ aiming=1/', 'aim held');
    const before = await state(page);
    await press(page, 'f');
    await sleep(800);
    const after = await state(page);
    await key(page, 'shift', 'keyUp');
    check('the desktop\'s keys reach the battle in the page: Tab the map, Shift held aims, the rebound F fires',
          inBattle && map && aiming && after.rounds < before.rounds,
          `battle ${Boolean(inBattle)}, map ${Boolean(map)}, aiming ${Boolean(aiming)}, rounds ${before.rounds} then ${after.rounds}`);
  } finally {
    await dispose();
  }
}

// Fullscreen in the game's menu of the phone layout, chosen with the touch buttons.
export async function phoneFullscreen(browser, origin, check) {
  const { page, dispose } = await browser.newIsolatedPage();
  try {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
                                                             screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await startLive(page, `${origin}/?log=1`);
    const tapButton = async (name, holdMs = 0) => {
      const at = await page.evaluate(`(() => { const r = document.querySelector('#touch [data-key=${name}]').getBoundingClientRect();
                                              return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
      await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at, id: 1 }] });
      await sleep(holdMs);
      await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(300);
    };
    // New Game, Sound, Fullscreen, taken by a finger that stays a moment: the game has chosen the item
    // before the finger lifts, when the browser first allows full screen.
    await tapButton('down');
    await tapButton('down');
    await tapButton('enter', 500);
    const shown = await fullscreen(page);
    const what = await page.evaluate(`document.fullscreenElement && document.fullscreenElement.tagName`);
    check('on the phone layout Fullscreen in the game\'s menu puts the whole page (touch buttons and all) in full screen',
          shown && what === 'HTML', String(what));
  } finally {
    await dispose();
  }
}

// The browser refuses the settings file alone: the game goes on, and the notice line says why.
export async function settingsRefused(browser, origin, check) {
  const { page, dispose } = await browser.newIsolatedPage();
  try {
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `{
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        if (String(key).endsWith('/settings.ini')) throw new DOMException('the disk failed', 'UnknownError');
        return put.call(this, value, key);
      }; }` });
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await startLive(page, `${origin}/?log=1`);
    // Settings, Sound, Master one step down.
    await press(page, 'down', 3);
    await press(page, 'enter');
    await press(page, 'down', 3);
    await press(page, 'enter');
    await press(page, 'left');
    const notice = await page.waitFor(`!document.getElementById('notice').hidden && document.getElementById('notice').textContent`,
                                      'the notice', 8000).catch(() => '');
    const written = await page.evaluate(`/^master = 90$/m.test(window.korvane.readText('/config/settings.ini') || '')`);
    check('a settings file the browser refuses is named in one line, and the game goes on with the new setting',
          notice === 'Settings cannot be saved in this browser: the disk failed' && written, `notice "${notice}"`);
  } finally {
    await dispose();
  }
}
