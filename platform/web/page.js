// The page around the game: the query as the command line, the loading indicator (and why loading failed,
// with a Retry), the canvas at a whole-number scale, the saved game and the settings kept in the browser
// (saves.js) and the game saved whenever the page is left, hidden or frozen, fullscreen, the key help
// (keyhelp.js), sound on the first gesture (sound.js), and a hook for tests (window.korvane).
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const statusText = document.getElementById('status');
  const bar = document.querySelector('#bar div');

  // A phone (a coarse pointer) gets the phone layout: the game filling the screen, the page's touch buttons
  // for two thumbs and no footer; its game is the keyboard phone's at the size of the screen (a whole number
  // of screen pixels to each of its pixels, so its menus and panels keep their room). A desktop browser
  // gets the desktop profile at the window's size, which scales its own interface. A device in the query is
  // that device at its own size, magnified; the desktop profile named there still takes the window's size.
  const touchDevice = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  const scripted = query.has('script');
  const phone = query.has('layout') ? query.get('layout') === 'phone' : touchDevice && !query.has('device');
  const device = query.get('device') || (phone ? 'keyboard-phone' : 'desktop');
  const desktopProfile = device === 'desktop';
  const fitsWindow = (!query.has('device') || desktopProfile) && !query.has('size') && !scripted;
  // The keyboard phone's smallest screen side.
  const shortestSide = 240;

  document.getElementById('portrait-hint').textContent = 'Turn your phone sideways: Korvane plays in landscape.';

  // A scripted run keeps its saved game apart from the player's (IndexedDB keeps one store per folder), and
  // its settings beside it, as a headless run on Linux does.
  const saveDir = scripted ? '/script-save' : '/save';
  const configDir = scripted ? saveDir : '/config';
  // The command line of the game, from the query.
  const args = ['--device', device, '--data-dir', '/data', '--save-dir', saveDir, '--config-dir', configDir];
  const stage = document.getElementById('stage');
  if (phone) document.body.classList.add('phone');
  // The game's size for the stage as it is now, and the screen pixels each of its pixels takes: on the
  // desktop the screen's own pixels, or two to one on a high-density screen (crisp, and a quarter of the
  // work); the keyboard phone as large as its smallest side allows.
  function gameSize() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(stage.clientWidth * ratio));
    const height = Math.max(1, Math.round(stage.clientHeight * ratio));
    const scale = desktopProfile ? Math.max(1, Math.round(ratio))
      : Math.max(1, Math.min(Math.floor(Math.max(width, height) / (shortestSide * 4 / 3)),
                             Math.floor(Math.min(width, height) / shortestSide)));
    return { width: Math.floor(width / scale), height: Math.floor(height / scale), scale };
  }
  if (fitsWindow) {
    const size = gameSize();
    args.push('--size', size.width + 'x' + size.height);
  }
  for (const name of ['seed', 'run-ms', 'size', 'rotate', 'view-model', 'engine-sound']) {
    if (name === 'size' && fitsWindow) continue;
    if (query.has(name)) args.push('--' + name, query.get(name));
  }
  if (query.has('no-raw-fb')) args.push('--no-raw-fb');
  if (scripted) args.push('--headless', '--script', '/run/input.script', '--audio-out', '/run/audio.wav');
  if (scripted || query.has('log')) args.push('--frame-log', '/run/frames.log', '--state-log', '/run/state.log');
  for (const shot of query.getAll('shot')) args.push('--shot', shot + ':/run/shot-' + shot + '.png');

  const hook = {
    device, args, ended: false, status: null, firstFrameMs: null, frames: 0, output: [], restarts: 0, failure: null,
    readText: (path) => { try { return Module.FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; } },
    readBase64: (path) => {
      let text = '';
      try { Module.FS.readFile(path).forEach((b) => { text += String.fromCharCode(b); }); } catch (e) { return null; }
      return btoa(text);
    },
    frameLog: () => hook.readText('/run/frames.log'),
    stateLog: () => hook.readText('/run/state.log'),
  };
  window.korvane = hook;

  // While another tab holds the game, that is what the status line says, whatever the download reports.
  let waitingForOtherTab = false;
  function setProgress(text, fraction) {
    if (hook.failure) return;
    statusText.textContent = waitingForOtherTab ? waitMessage : text;
    if (fraction !== undefined) bar.style.width = Math.round(fraction * 100) + '%';
  }

  // Loading failed: the bar makes way for one line saying why, and a Retry that loads the page again.
  function fail(reason) {
    if (hook.failure) return;
    hook.failure = reason;
    document.getElementById('loading').style.display = 'block';
    canvas.style.display = 'none';
    document.getElementById('bar').style.display = 'none';
    statusText.textContent = reason;
    document.getElementById('retry').hidden = false;
  }
  document.getElementById('retry').addEventListener('click', () => location.reload());

  // What the loader of the game's files throws when one cannot be had, as the player's reason.
  function loadFailure(message) {
    const text = String(message || '').replace(/^Uncaught (Error: )?/, '');
    const missing = /^(.*) : (\S+)$/.exec(text);
    if (missing) return `${missing[2].split('/').pop().split('?')[0]} could not be loaded (${missing[1] || 'no answer'})`;
    const network = /^NetworkError for: (\S+)$/.exec(text);
    if (network) return `${network[1]} could not be loaded (no connection)`;
    return text;
  }
  function failWhileLoading(message) {
    if (hook.firstFrameMs === null) fail('Korvane could not be loaded: ' + loadFailure(message));
  }
  window.addEventListener('error', (event) => failWhileLoading(event.message || (event.error && event.error.message)));

  // The largest whole-number magnification of the device screen that fits, in physical pixels. A game at
  // the window's size follows the window: a new size is a new screen for it.
  function fit() {
    if (fitsWindow && Module._korvanePageResize) {
      const size = gameSize();
      if (size.width !== canvas.width || size.height !== canvas.height) Module._korvanePageResize(size.width, size.height);
    }
    if (!canvas.width) return;
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / canvas.width,
                                                  stage.clientHeight * ratio / canvas.height)));
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
  }
  // The stage changes with the window, full screen and the footer's lines (its key help is written once the
  // game runs).
  if (window.ResizeObserver) new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // The screen's pixels stay in the game's memory: the canvas copies the changed rectangle from a view of
  // it (made again when the memory has grown, which replaces its buffer).
  let image = null;
  let context = null;
  function showScreen(buffer, pointer, width, height, left, top, changedWidth, changedHeight) {
    if (canvas.width !== width || canvas.height !== height || !context) {
      canvas.width = width;
      canvas.height = height;
      context = canvas.getContext('2d');
      image = null;
      document.getElementById('loading').style.display = 'none';
      canvas.style.display = 'block';
      fit();
    }
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== pointer) {
      image = new ImageData(new Uint8ClampedArray(buffer, pointer, width * height * 4), width, height);
    }
    context.putImageData(image, 0, 0, left, top, changedWidth, changedHeight);
    if (hook.firstFrameMs === null) {
      hook.firstFrameMs = Math.round(performance.now());
      if (!scripted && Module._korvanePageGameKey) keyHelp.write();
    }
    hook.frames++;
  }

  // One line over the game when the saved game or the settings cannot be kept (the saved game's trouble
  // first: it is what a player loses); it goes once both are kept again.
  const noticeLine = document.getElementById('notice');
  const troubles = { progress: null, settings: null };
  function notice(what, reason) {
    troubles[what] = reason;
    const text = troubles.progress ? 'Progress cannot be saved in this browser: ' + troubles.progress
      : troubles.settings ? 'Settings cannot be saved in this browser: ' + troubles.settings : '';
    noticeLine.textContent = text;
    noticeLine.hidden = !text;
    if (reason) console.log('korvane: ' + text);
  }
  const saves = window.korvaneStoredFile(saveDir, 'korvane', (reason) => notice('progress', reason));
  const settingsFile = window.korvaneStoredFile(configDir, 'settings.ini', (reason) => notice('settings', reason));
  const storedFiles = [saves, settingsFile];
  // Resolves (true when both are stored) once the saved game and the settings as they are now are kept.
  hook.persist = () => Promise.all(storedFiles.map((file) => file.persist())).then((stored) => stored.every(Boolean));
  hook.saves = saves.counts;

  // Leaving the page, hiding it (another app, another tab, the phone's lock) and the browser freezing it
  // all save the game as closing the window does: the page may never run again.
  function saveNow() {
    if (!scripted && Module._korvaneSaveNow) Module._korvaneSaveNow();
  }
  window.addEventListener('pagehide', saveNow);
  document.addEventListener('freeze', saveNow);
  document.addEventListener('visibilitychange', () => { if (document.hidden) saveNow(); });

  // Only the page going out of sight or its window losing the focus pauses the game (the game menu opens);
  // focus moving between the page's own elements (a button, the canvas) is not leaving it.
  function pageActive(active) {
    if (!scripted && Module._korvanePageActive) Module._korvanePageActive(active ? 1 : 0);
  }
  window.addEventListener('blur', (event) => { if (event.target === window) pageActive(false); });
  window.addEventListener('focus', (event) => { if (event.target === window) pageActive(!document.hidden); });
  document.addEventListener('visibilitychange', () => pageActive(!document.hidden));

  // Exit in a live game brings the title back; the page is not left dead.
  function playsAgain() {
    if (scripted) return false;
    hook.restarts++;
    return true;
  }

  function runEnded(status) {
    hook.status = status;
    hook.persist().then(() => { hook.ended = true; });
    if (!scripted) {
      const said = hook.output.filter((line) => line.startsWith('korvane: ')).pop();
      fail('The game could not start' + (said ? ': ' + said.slice(9) : '.'));
    }
  }

  // The game's sound: an AudioWorklet fed a little ahead (sound.js).
  const sound = window.korvaneSound(hook);

  // The first key or touch of the player opens the page's audio.
  const page = { showScreen, persistSaves: hook.persist, playsAgain, runEnded, openSound: sound.open,
                 closeSound: sound.close };
  for (const type of ['pointerdown', 'keydown', 'touchstart']) {
    window.addEventListener(type, sound.start, { once: true, capture: true });
  }

  // Full screen, from the footer's button or the game's own menu, on the player's press: a phone's whole
  // page (its touch buttons are part of it), held in landscape; on a desktop the game's stage. A finger
  // chooses the menu item as it touches, but browsers allow full screen only once it lifts: until then the
  // request waits.
  let fullscreenWaiting = false;
  function toggleFullscreen() {
    const allowedNow = !navigator.userActivation || navigator.userActivation.isActive;
    fullscreenWaiting = !document.fullscreenElement && !allowedNow;
    if (fullscreenWaiting) return;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (phone) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    } else {
      stage.requestFullscreen().catch(() => {});
    }
  }
  for (const type of ['pointerup', 'touchend', 'keydown', 'click']) {
    window.addEventListener(type, () => { if (fullscreenWaiting) toggleFullscreen(); }, true);
  }
  page.phone = phone;
  page.toggleFullscreen = toggleFullscreen;
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });
  // The desktop's right mouse button aims: no menu of the browser over the game.
  if (desktopProfile) canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // One game per browser at a time, as on the device: a second tab waits (and says so) until the first is
  // closed, so two games never write over each other's saved game. Scripted runs have their own.
  const waitMessage = 'Korvane is open in another tab of this browser; it starts here once that one is closed.';
  function oneGameAtATime() {
    if (scripted || !navigator.locks) return;
    Module.addRunDependency('korvane-single');
    const hold = () => new Promise(() => {});
    const start = () => Module.removeRunDependency('korvane-single');
    navigator.locks.request('korvane-game', { ifAvailable: true }, (lock) => {
      if (lock) {
        start();
        return hold();
      }
      waitingForOtherTab = true;
      setProgress(waitMessage);
      navigator.locks.request('korvane-game', () => {
        waitingForOtherTab = false;
        setProgress('Loading Korvane…');
        start();
        return hold();
      });
      return undefined;
    });
  }

  // The save and settings folders live in memory; the saved record and the settings file are copied there
  // before the game starts, and each time the game writes one (aside, then renamed into place) it is
  // handed to the browser's storage.
  function prepareSaves() {
    const FS = Module.FS;
    for (const dir of new Set([saveDir, configDir, '/run'])) FS.mkdir(dir);
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.call(this, from, to);
      for (const file of storedFiles) if (to === file.key) file.saved(FS);
      // New bindings: the key help names them.
      if (to === settingsFile.key && !scripted && hook.firstFrameMs !== null) keyHelp.write();
      return result;
    };
    Module.addRunDependency('korvane-saves');
    Promise.all(storedFiles.map((file) => file.load(FS))).then(startFromSave)
      .finally(() => Module.removeRunDependency('korvane-saves'));
  }

  // ?save=URL: a scripted run starts from that saved game.
  function startFromSave() {
    if (!scripted || !query.has('save')) return Promise.resolve();
    return fetch(query.get('save')).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then((bytes) => {
      Module.FS.writeFile(saves.key, new Uint8Array(bytes));
    }).catch((error) => console.log('korvane: the saved game ' + query.get('save') + ' could not be loaded: ' + error.message));
  }

  function loadScript() {
    if (!scripted) return;
    Module.addRunDependency('korvane-script');
    fetch(query.get('script')).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then((text) => {
      Module.FS.writeFile('/run/input.script', text);
      Module.removeRunDependency('korvane-script');
    }).catch((error) => fail('The script ' + query.get('script') + ' could not be loaded: ' + error.message));
  }

  window.Module = {
    arguments: args,
    canvas,
    korvanePage: page,
    preRun: [oneGameAtATime, prepareSaves, loadScript],
    print: (text) => { hook.output.push(text); console.log(text); },
    printErr: (text) => { hook.output.push(text); console.log(text); },
    setStatus: (text) => {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) setProgress('Loading Korvane…', Number(m[1]) / Number(m[2]));
      else if (text) setProgress(text.startsWith('Running') ? 'Starting…' : 'Loading Korvane…');
    },
    monitorRunDependencies: () => {},
    onAbort: (what) => {
      const said = String(what).replace(/^abort\(|\)\. Build with .*$/g, '');
      fail(hook.firstFrameMs !== null ? 'Korvane stopped: ' + said
        : 'Korvane could not be loaded: ' + (/fetching of the wasm failed|failed to load wasm/.test(said) ? 'korvane.wasm could not be loaded' : said));
    },
  };

  const keyHelp = window.korvaneKeyHelp(Module, device);
  hook.controls = window.korvaneControls(Module, phone);
  if (!scripted && 'serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.log('korvane: no offline play: ' + error.message));
  }

  // The game's own script, once the page is ready for it.
  const loader = document.createElement('script');
  loader.src = 'korvane.js';
  loader.async = true;
  loader.onerror = () => fail('Korvane could not be loaded: korvane.js could not be loaded');
  document.body.appendChild(loader);
})();
