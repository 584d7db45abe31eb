// The footer's key help, written from the key table of the game in play once it runs, and again whenever
// the player changes the desktop's bindings. The handhelds: for each thing to do, the keys that give its
// game key (a digit the table leaves out still reaches the game as the character typed). The desktop: its
// bindings, less the keys the browser keeps for itself (Ctrl and Alt make its shortcuts, as Ctrl+W).
'use strict';

window.korvaneKeyHelp = function (Module, device) {
  const pocketPC = device.startsWith('pocketpc');
  const keyNames = { 8: 'Backspace', 13: 'Enter', 27: 'Esc', 32: 'Space', 112: 'F1', 113: 'F2', 119: 'F8', 120: 'F9', 191: '/' };
  const candidateKeys = [13, 32, 27, 8, 112, 113, 119, 120, 191];
  for (let code = 48; code <= 57; code++) candidateKeys.push(code);
  for (let code = 65; code <= 90; code++) candidateKeys.push(code);
  const battleActions = [['fires', [5, 32, 53]], ['aim/drive', [57]], ['map', [51]], ['gun up', [49]], ['gun down', [55]],
    ['key labels', [42]], ['menu', [6, 48]], ['back', [7]]];

  function handheldHelp() {
    const gameKey = (code) => Module._korvanePageGameKey(code);
    const reaching = (code) => gameKey(code) || (code >= 48 && code <= 57 ? code : 0);
    const parts = ['arrows drive and turn'];
    for (const [what, keys] of battleActions) {
      const names = candidateKeys.filter((code) => keys.includes(reaching(code)))
        .map((code) => keyNames[code] || String.fromCharCode(code));
      if (names.length) parts.push(`${names.slice(0, 3).join(' or ')} ${what}`);
    }
    return `Menus: ${pocketPC ? 'tap, or ' : ''}arrows and Enter. Battle: ${pocketPC ? 'tap the buttons · ' : ''}${parts.join(' · ')}`;
  }

  const inputNames = {
    left: '←', right: '→', up: '↑', down: '↓', space: 'Space', enter: 'Enter', escape: 'Esc', backspace: 'Backspace',
    tab: 'Tab', lshift: 'Shift', rshift: 'right Shift', mouse_left: 'left mouse button', mouse_right: 'right mouse button',
    mouse_middle: 'middle mouse button', wheel_up: 'wheel up', wheel_down: 'wheel down', slash: '/', semicolon: ';',
    equals: '=', comma: ',', minus: '-', period: '.', grave: '`', lbracket: '[', backslash: '\\', rbracket: ']',
    apostrophe: "'", pageup: 'Page Up', pagedown: 'Page Down', home: 'Home', end: 'End', insert: 'Insert', delete: 'Delete',
  };
  const keptByTheBrowser = new Set(['lctrl', 'rctrl', 'lalt', 'ralt']);
  const nameOf = (input) => inputNames[input] || input.toUpperCase();

  // "section.key=names" lines from the game, as lists of the inputs that reach it in the page.
  function bindings() {
    const bound = {};
    for (const line of Module.UTF8ToString(Module._korvanePageBindings()).split('\n')) {
      const at = line.indexOf('=');
      if (at < 0) continue;
      bound[line.slice(0, at)] = line.slice(at + 1).split(',').map((name) => name.trim())
        .filter((name) => name && !keptByTheBrowser.has(name));
    }
    return bound;
  }

  const listed = (inputs) => inputs.map(nameOf).join(' or ');

  function desktopHelp() {
    const bound = bindings();
    const controls = (key) => bound['controls.' + key] || [];
    // Driving as sets of four (forward, left, back, right): the arrows, then W A S D and the like.
    const drive = [];
    const fourOf = ['forward', 'left', 'back', 'right'].map(controls);
    for (let i = 0; i < Math.max(...fourOf.map((inputs) => inputs.length)); i++) {
      const set = fourOf.map((inputs) => inputs[i]).filter(Boolean);
      drive.push(set.join(' ') === 'up left down right' ? 'arrows' : set.map(nameOf).join(' '));
    }
    const parts = [];
    const say = (inputs, what) => { if (inputs.length) parts.push(`${inputs} ${what}`); };
    say(drive.join(' or '), 'drive and turn');
    say(listed(controls('fire')), 'fires');
    say(listed(controls('gun_up')), 'raises the gun');
    say(listed(controls('gun_down')), 'lowers it');
    say(listed(controls('map')), 'the map');
    say(listed(controls('aim')), 'aims while held');
    say(listed(controls('menu')), 'pauses');
    return `Menus: arrows and Enter, or the mouse. Battle: ${parts.join(' · ')}. A gamepad plays as in the game's window.`;
  }

  function write() {
    const desktop = Module._korvanePageDesktop && Module._korvanePageDesktop();
    document.getElementById('keys').textContent = desktop ? desktopHelp() : handheldHelp();
  }
  return { write };
};
