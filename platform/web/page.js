// The page around the game: the query as the command line, the loading indicator, the canvas at a
// whole-number scale, the save folder in IndexedDB, fullscreen, sound on the first gesture, and a hook
// for tests (window.korvane).
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const statusText = document.getElementById('status');
  const bar = document.querySelector('#bar div');

  // A phone (a coarse pointer) gets the touch-screen Pocket PC; a desktop the keyboard phone's layout.
  const touchDevice = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  const device = query.get('device') || (touchDevice ? 'pocketpc' : 'keyboard-phone');
  const scripted = query.has('script');

  const keyLines = {
    pocketpc: 'tap the buttons, or the ground to steer · arrows drive · Enter fires · 0 menu · Esc back',
    keyboard: 'arrows drive/turn · Enter or Space fires · 9 aim/drive · 3 map · 0 or F2 menu · Esc back',
    letters: 'arrows drive and turn · D or Enter fires · C aim/drive · R map · W/Z gun up/down · / menu · Esc back',
  };
  const pocketPC = device.startsWith('pocketpc');
  const battleKeys = pocketPC ? keyLines.pocketpc : device === 'keyboard-phone' ? keyLines.letters : keyLines.keyboard;
  document.getElementById('keys').textContent = `Menus: ${pocketPC ? 'tap, or ' : ''}arrows and Enter. Battle: ${battleKeys}`;

  // A scripted run keeps its saved game apart from the player's (IndexedDB keeps one store per folder).
  const saveDir = scripted ? '/script-save' : '/save';
  // The command line of the game, from the query.
  const args = ['--device', device, '--data-dir', '/data', '--save-dir', saveDir];
  for (const name of ['seed', 'run-ms', 'size', 'rotate', 'view-model']) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  }
  if (query.has('no-raw-fb')) args.push('--no-raw-fb');
  if (scripted) args.push('--headless', '--script', '/run/input.script', '--audio-out', '/run/audio.wav');
  if (scripted || query.has('log')) args.push('--frame-log', '/run/frames.log', '--state-log', '/run/state.log');
  for (const shot of query.getAll('shot')) args.push('--shot', shot + ':/run/shot-' + shot + '.png');

  const hook = {
    device, args, ended: false, status: null, firstFrameMs: null, frames: 0, output: [], stored: 0,
    // Time the game's ticks took in the page (each with its frame drawn): how many, their sum and the most.
    cpu: { ticks: 0, ms: 0, most: 0 },
    // Chunks of the game's sound handed to Web Audio, and the loudest sample among them.
    sound: { played: 0, loudest: 0 },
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

  function setProgress(text, fraction) {
    statusText.textContent = text;
    if (fraction !== undefined) bar.style.width = Math.round(fraction * 100) + '%';
  }

  // The largest whole-number magnification of the device screen that fits, in physical pixels.
  function fit() {
    if (!canvas.width) return;
    const stage = document.getElementById('stage');
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / canvas.width,
                                                  stage.clientHeight * ratio / canvas.height)));
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  let image = null;
  function showScreen(pixels, width, height) {
    if (canvas.width !== width || canvas.height !== height || !image) {
      canvas.width = width;
      canvas.height = height;
      image = new ImageData(width, height);
      document.getElementById('loading').style.display = 'none';
      canvas.style.display = 'block';
      fit();
    }
    const rgba = new Uint32Array(image.data.buffer);
    for (let i = 0; i < pixels.length; i++) {
      const p = pixels[i];
      rgba[i] = 0xFF000000 | (p & 0xFF) << 16 | (p & 0xFF00) | (p >>> 16) & 0xFF;
    }
    canvas.getContext('2d').putImageData(image, 0, 0);
    if (hook.firstFrameMs === null) hook.firstFrameMs = Math.round(performance.now());
    hook.frames++;
  }

  // IndexedDB keeps the save folder; one copy runs at a time, and a request during it runs after it.
  let syncing = false;
  let again = false;
  let waiting = [];
  function persistSaves() {
    if (!Module.FS || !hook.mounted) {
      waiting.forEach((resolve) => resolve(false));
      waiting = [];
      return;
    }
    if (syncing) { again = true; return; }
    syncing = true;
    const done = waiting;
    waiting = [];
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.log('korvane: the save folder could not be stored in the browser: ' + error);
      else hook.stored++;
      done.forEach((resolve) => resolve(!error));
      if (again || waiting.length) { again = false; persistSaves(); }
    });
  }
  // Resolves (true when stored) once the save folder as it is now has reached IndexedDB.
  hook.persist = () => new Promise((resolve) => { waiting.push(resolve); persistSaves(); });
  window.addEventListener('pagehide', persistSaves);
  document.addEventListener('visibilitychange', () => { if (document.hidden) persistSaves(); });

  function runEnded(status) {
    hook.status = status;
    hook.persist().then(() => { hook.ended = true; });
    if (!scripted) {
      document.getElementById('loading').style.display = 'block';
      canvas.style.display = 'none';
      document.getElementById('bar').style.display = 'none';
      const said = hook.output.filter((line) => line.startsWith('korvane: ')).pop();
      setProgress(status === 0 ? 'The game has ended. Reload the page to play again.'
                               : 'The game could not start' + (said ? ': ' + said.slice(9) : '.'));
    }
  }

  // The game's sound, 8000 Hz mono, is pulled from it a little ahead of the Web Audio clock. Browsers start
  // sound only after a gesture of the player: until then it is pulled at the same pace and dropped, so the
  // game's sounds end in their own time as on a device.
  const soundRate = 8000;
  const soundChunk = 256;
  const soundAhead = 0.12;
  const sound = { pull: null, next: 0, last: 0, timer: 0 };

  function pullSamples() {
    const pointer = sound.pull(soundChunk);
    return Module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + soundChunk);
  }

  function pumpSound() {
    const context = page.audio;
    if (context && context.state === 'running') {
      if (sound.next < context.currentTime) sound.next = context.currentTime + 0.02;
      while (sound.next < context.currentTime + soundAhead) {
        const samples = pullSamples();
        const buffer = context.createBuffer(1, soundChunk, soundRate);
        const data = buffer.getChannelData(0);
        for (let i = 0; i < soundChunk; i++) {
          data[i] = samples[i] / 32768;
          hook.sound.loudest = Math.max(hook.sound.loudest, Math.abs(samples[i]));
        }
        hook.sound.played++;
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(sound.next);
        sound.next += soundChunk / soundRate;
      }
      sound.last = performance.now();
      return;
    }
    // After a long pause of the page (a tab in the background) at most a second is caught up.
    const chunkMs = soundChunk * 1000 / soundRate;
    sound.last = Math.max(sound.last, performance.now() - 1000);
    for (; sound.last + chunkMs <= performance.now(); sound.last += chunkMs) pullSamples();
  }

  function openSound(pull) {
    sound.pull = pull;
    sound.last = performance.now();
    sound.next = 0;
    if (!sound.timer) sound.timer = setInterval(pumpSound, 25);
  }

  function closeSound() {
    clearInterval(sound.timer);
    sound.timer = 0;
    sound.pull = null;
  }

  // The first key or touch of the player opens the page's audio.
  function tickTook(ms) {
    hook.cpu.ticks++;
    hook.cpu.ms += ms;
    hook.cpu.most = Math.max(hook.cpu.most, ms);
  }

  const page = { showScreen, persistSaves, runEnded, openSound, closeSound, tickTook, audio: null };
  function openAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!page.audio && Context) page.audio = new Context();
    if (page.audio && page.audio.state === 'suspended') page.audio.resume();
  }
  for (const type of ['pointerdown', 'keydown', 'touchstart']) {
    window.addEventListener(type, openAudio, { once: true, capture: true });
  }

  document.getElementById('fullscreen').addEventListener('click', () => {
    const stage = document.getElementById('stage');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // One game per browser at a time, as on the device: a second tab waits (and says so) until the first is
  // closed, so two games never write over each other's saved game. Scripted runs have their own.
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
      setProgress('Korvane is open in another tab of this browser; it starts here once that one is closed.');
      navigator.locks.request('korvane-game', () => {
        setProgress('Loading Korvane…');
        start();
        return hold();
      });
      return undefined;
    });
  }

  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(saveDir);
    FS.mount(Module.IDBFS, {}, saveDir);
    FS.mkdir('/run');
    // Whatever the game writes, renames or deletes in the save folder goes to IndexedDB as soon as the
    // game gives the browser its turn.
    let scheduled = false;
    const changed = (path) => {
      if (!path.startsWith(saveDir + '/') || scheduled) return;
      scheduled = true;
      setTimeout(() => { scheduled = false; persistSaves(); }, 0);
    };
    const watch = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        changed(pathOf(...args) || '');
        return result;
      };
    };
    watch('write', (stream) => stream.path);
    watch('rename', (from, to) => to);
    watch('unlink', (path) => path);
    Module.addRunDependency('korvane-saves');
    FS.syncfs(true, (error) => {
      if (error) console.log('korvane: the saved game could not be read from the browser storage: ' + error);
      hook.mounted = true;
      startFromSave().finally(() => Module.removeRunDependency('korvane-saves'));
    });
  }

  // ?save=URL: a scripted run starts from that saved game.
  function startFromSave() {
    if (!scripted || !query.has('save')) return Promise.resolve();
    return fetch(query.get('save')).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then((bytes) => {
      Module.FS.writeFile(saveDir + '/korvane', new Uint8Array(bytes));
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
    }).catch((error) => {
      setProgress('The script ' + query.get('script') + ' could not be loaded: ' + error.message);
      Module.FS.writeFile('/run/input.script', '0 bad-script-that-could-not-be-loaded\n');
    }).finally(() => Module.removeRunDependency('korvane-script'));
  }

  window.Module = {
    arguments: args,
    canvas,
    korvanePage: page,
    preRun: [oneGameAtATime, mountSaves, loadScript],
    print: (text) => { hook.output.push(text); console.log(text); },
    printErr: (text) => { hook.output.push(text); console.log(text); },
    setStatus: (text) => {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) setProgress('Loading Korvane…', Number(m[1]) / Number(m[2]));
      else if (text) setProgress(text.startsWith('Running') ? 'Starting…' : 'Loading Korvane…');
    },
    monitorRunDependencies: () => {},
    onAbort: (what) => setProgress('Korvane stopped: ' + what),
  };
})();
