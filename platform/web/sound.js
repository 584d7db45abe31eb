// The game's sound in the page. The game mixes at 8000 Hz and resamples to the AudioContext's rate
// itself (libsamplerate); an AudioWorklet plays that as one continuous stream, and this pump keeps at most
// about 30 ms of it queued ahead of the output. Browsers start sound only after a gesture of the player:
// until then the game's sound is pulled at its own pace and dropped, so its sounds end in their own time as
// on a device. The hook's `sound` tells what was played.
'use strict';

window.korvaneSound = function (hook) {
  const lookAhead = 0.03;
  const pumpMs = 5;
  const chunk8k = 64;
  const stats = { played: 0, loudest: 0, starved: 0, rate: 0, mostQueuedMs: 0, kept: null };
  hook.sound = stats;
  const state = { pull8k: null, pullAt: null, context: null, node: null, sent: 0, last: 0, timer: 0 };

  function pumpIntoOutput() {
    const rate = state.context.sampleRate;
    const want = Math.round(lookAhead * rate) - (state.sent - stats.played);
    if (want < 128) return;
    const pointer = state.pullAt(want, rate);
    const samples = Module.HEAPF32.slice(pointer >> 2, (pointer >> 2) + want);
    state.node.port.postMessage(samples, [samples.buffer]);
    state.sent += want;
    stats.mostQueuedMs = Math.max(stats.mostQueuedMs, (state.sent - stats.played) * 1000 / rate);
  }

  function pump() {
    if (!state.pull8k) return;
    if (state.node && state.context.state === 'running') {
      pumpIntoOutput();
      state.last = performance.now();
      return;
    }
    // After a long pause of the page (a tab in the background) at most a second is caught up.
    const chunkMs = chunk8k * 1000 / 8000;
    state.last = Math.max(state.last, performance.now() - 1000);
    for (; state.last + chunkMs <= performance.now(); state.last += chunkMs) state.pull8k(chunk8k);
  }

  function open(pull8k, pullAt) {
    state.pull8k = pull8k;
    state.pullAt = pullAt;
    state.last = performance.now();
    if (!state.timer) state.timer = setInterval(pump, pumpMs);
  }

  function close() {
    clearInterval(state.timer);
    state.timer = 0;
    state.pull8k = null;
    state.pullAt = null;
  }

  // The first key or touch of the player: the output starts.
  function start() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (state.context || !Context) {
      if (state.context && state.context.state === 'suspended') state.context.resume();
      return;
    }
    const context = new Context({ latencyHint: 'interactive' });
    state.context = context;
    stats.rate = context.sampleRate;
    context.audioWorklet.addModule('sound-worklet.js').then(() => {
      const node = new AudioWorkletNode(context, 'korvane-sound', { numberOfInputs: 0, outputChannelCount: [1] });
      node.port.onmessage = (event) => {
        if (event.data.kept) {
          stats.kept = event.data.kept;
          return;
        }
        stats.played = event.data.played;
        stats.starved = event.data.starved;
        stats.loudest = Math.round(event.data.loudest * 32768);
      };
      node.connect(context.destination);
      state.node = node;
      if (context.state === 'suspended') context.resume();
    }).catch((error) => console.log('korvane: the sound output could not start: ' + error));
  }

  return { open, close, start };
};
