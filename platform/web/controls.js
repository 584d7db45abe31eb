// The page's own controls around the game: the phone's touch buttons (every finger its own key, held as
// long as the finger stays, so driving, turning and firing go together), a gamepad mapped as the window's
// game controller, and the hint to turn a phone sideways. Keys are the keyboard phone's, whose layout the
// page gives phones and desktops: arrows drive and turn, Enter fires, C aims, W and Z raise and lower the
// gun, R shows the map, F2 opens the game menu, Escape goes back.
'use strict';

window.korvaneControls = function (Module, phone) {
  const key = { left: 37, up: 38, right: 39, down: 40, enter: 13, escape: 27, f2: 113, c: 67, r: 82, w: 87, z: 90 };

  function send(code, down) {
    if (Module._korvanePageKey) Module._korvanePageKey(code, down ? 1 : 0);
  }

  // A button holds its key while any finger (or the mouse) is on it; a finger that slides off or is
  // cancelled lets go. Buttons take no focus, so pressing one never counts as leaving the game.
  function holdButton(button, code) {
    const fingers = new Set();
    const release = (event) => {
      if (!fingers.delete(event.pointerId)) return;
      if (fingers.size === 0) {
        button.classList.remove('held');
        send(code, false);
      }
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (button.setPointerCapture) {
        try { button.setPointerCapture(event.pointerId); } catch (e) { /* a synthetic pointer */ }
      }
      if (fingers.size === 0) {
        button.classList.add('held');
        send(code, true);
      }
      fingers.add(event.pointerId);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, release);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  function buildTouchButtons() {
    const pad = document.getElementById('touch');
    for (const button of pad.querySelectorAll('button[data-key]')) holdButton(button, key[button.dataset.key]);
    const full = document.getElementById('touch-fullscreen');
    full.addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen({ navigationUI: 'hide' })
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
          .catch(() => {});
      }
    });
  }

  // The gamepad as the window's controller: the D-pad (or the left stick) the arrows, A Enter, B Escape,
  // Start F2; X aims and Y shows the map, as C and R do.
  const padButtons = [[0, key.enter], [1, key.escape], [2, key.c], [3, key.r], [9, key.f2], [12, key.up], [13, key.down],
    [14, key.left], [15, key.right]];
  const held = new Map();
  function pollGamepads() {
    const wanted = new Set();
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!pad) continue;
      for (const [index, code] of padButtons) if (pad.buttons[index] && pad.buttons[index].pressed) wanted.add(code);
      const [x = 0, y = 0] = pad.axes;
      if (x < -0.5) wanted.add(key.left);
      if (x > 0.5) wanted.add(key.right);
      if (y < -0.5) wanted.add(key.up);
      if (y > 0.5) wanted.add(key.down);
    }
    for (const code of wanted) if (!held.has(code)) { held.set(code, true); send(code, true); }
    for (const code of [...held.keys()]) if (!wanted.has(code)) { held.delete(code); send(code, false); }
    if (held.size || connected > 0) requestAnimationFrame(pollGamepads);
  }
  let connected = 0;
  window.addEventListener('gamepadconnected', () => { if (connected++ === 0) requestAnimationFrame(pollGamepads); });
  window.addEventListener('gamepaddisconnected', () => { connected = Math.max(0, connected - 1); });

  if (phone) {
    document.body.classList.add('phone');
    buildTouchButtons();
  }
  return { send, key };
};
