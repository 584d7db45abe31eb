// The page's audio output: one continuous stream of the game's sound at the AudioContext's rate. The page
// posts blocks of samples (already resampled by the game); each render quantum takes the next 128 of them,
// silence when none have come. The samples queued and those played go back to the page, which keeps the
// queue short (its look-ahead), and the first seconds played are kept for the page's checks.
'use strict';

class KorvaneSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.queued = 0;
    this.played = 0;
    this.starved = 0;
    this.quanta = 0;
    this.loudest = 0;
    this.kept = new Float32Array(sampleRate * 2);
    this.keptCount = 0;
    this.port.onmessage = (event) => {
      this.blocks.push(event.data);
      this.queued += event.data.length;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.blocks.length) {
      const block = this.blocks[0];
      const take = Math.min(out.length - filled, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + take), filled);
      filled += take;
      this.offset += take;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (filled < out.length && this.played > 0) this.starved++;
    out.fill(0, filled);
    this.queued -= filled;
    this.played += filled;
    for (let i = 0; i < filled; i++) this.loudest = Math.max(this.loudest, Math.abs(out[i]));
    if (this.played > 0 && this.keptCount < this.kept.length) {
      const take = Math.min(out.length, this.kept.length - this.keptCount);
      this.kept.set(out.subarray(0, take), this.keptCount);
      this.keptCount += take;
      if (this.keptCount === this.kept.length) this.port.postMessage({ kept: this.kept });
    }
    // About every 10 ms.
    if (++this.quanta % 4 === 0) {
      this.port.postMessage({ played: this.played, starved: this.starved, loudest: this.loudest });
    }
    return true;
  }
}

registerProcessor('korvane-sound', KorvaneSound);
