// The page's own controls around the game: the phone's touch buttons (every finger its own key, held as
// long as the finger stays, so driving, turning and firing go together) and a gamepad. The touch buttons'
// keys are the keyboard phone's, whose layout the page gives phones: arrows drive and turn, Enter fires,
// C aims, W and Z raise and lower the gun, R shows the map, F2 opens the game menu, Escape goes back.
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
  }

  // The gamepad. On the handhelds' keys: the D-pad (or the left stick) the arrows, A Enter, B Escape, Start
  // F2; X aims and Y shows the map, as C and R do. On the desktop profile it is the window's game
  // controller: its buttons in the controller's numbering and its sticks and triggers as axes, so the
  // game's own gamepad bindings and dead zone apply.
  const padButtons = [[0, key.enter], [1, key.escape], [2, key.c], [3, key.r], [9, key.f2], [12, key.up], [13, key.down],
    [14, key.left], [15, key.right]];
  // The browser's standard layout -> the controller's button numbers (a, b, x, y, back, guide, start, the
  // stick clicks, the shoulders, the D-pad).
  const controllerButtons = [[0, 0], [1, 1], [2, 2], [3, 3], [8, 4], [16, 5], [9, 6], [10, 7], [11, 8], [4, 9], [5, 10],
    [12, 11], [13, 12], [14, 13], [15, 14]];
  const held = new Map();
  const axesSent = [0, 0, 0, 0, 0, 0];
  const axisValue = (value) => Math.max(-32768, Math.min(32767, Math.round((value || 0) * 32767)));

  function pollAsKeys(pad, wanted) {
    for (const [index, code] of padButtons) if (pad.buttons[index] && pad.buttons[index].pressed) wanted.add(code);
    const [x = 0, y = 0] = pad.axes;
    if (x < -0.5) wanted.add(key.left);
    if (x > 0.5) wanted.add(key.right);
    if (y < -0.5) wanted.add(key.up);
    if (y > 0.5) wanted.add(key.down);
  }

  function pollAsController(pad, wanted) {
    for (const [index, button] of controllerButtons) if (pad.buttons[index] && pad.buttons[index].pressed) wanted.add(button);
    const triggers = [pad.buttons[6], pad.buttons[7]].map((button) => (button ? button.value : 0));
    const axes = [pad.axes[0], pad.axes[1], pad.axes[2], pad.axes[3], ...triggers].map(axisValue);
    axes.forEach((value, axis) => {
      if (value !== axesSent[axis]) {
        axesSent[axis] = value;
        Module._korvanePagePadAxis(axis, value);
      }
    });
  }

  function pollGamepads() {
    const controller = Boolean(Module._korvanePageDesktop && Module._korvanePageDesktop());
    const press = controller ? (button, down) => Module._korvanePagePadButton(button, down ? 1 : 0) : send;
    const wanted = new Set();
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!pad) continue;
      if (controller) pollAsController(pad, wanted);
      else pollAsKeys(pad, wanted);
    }
    for (const code of wanted) if (!held.has(code)) { held.set(code, true); press(code, true); }
    for (const code of [...held.keys()]) if (!wanted.has(code)) { held.delete(code); press(code, false); }
    if (held.size || connected > 0) requestAnimationFrame(pollGamepads);
  }
  let connected = 0;
  window.addEventListener('gamepadconnected', () => { if (connected++ === 0) requestAnimationFrame(pollGamepads); });
  window.addEventListener('gamepaddisconnected', () => {
    connected = Math.max(0, connected - 1);
    // Whatever the pad held is let go, as when it is pulled out of the machine.
    if (connected === 0 && Module._korvanePagePadRemoved) {
      Module._korvanePagePadRemoved();
      axesSent.fill(0);
    }
  });

  if (phone) {
    document.body.classList.add('phone');
    buildTouchButtons();
  }
  return { send, key };
};
