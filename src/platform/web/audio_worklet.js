// The web host's player on the browser's audio thread (grostan-audio.js in
// the page's folder): it plays the ring of shared memory that the game's
// mixer fills on the page's thread (grostan_web_open_audio in web_host.js).
// The ring's head holds two running frame counts, written and read; its
// samples are interleaved 16-bit stereo, a power of two frames long. When
// the ring runs dry the rest of the block is silence.
class GrostanRing extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.head = new Int32Array(o.ring, 0, 2);
    this.samples = new Int16Array(o.ring, 8);
    this.mask = o.frames - 1;
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1], n = left.length;
    const read = Atomics.load(this.head, 1);
    const take = Math.min(n, (Atomics.load(this.head, 0) - read) | 0);
    for (let i = 0; i < n; i++) {
      const at = ((read + i) & this.mask) * 2;
      left[i] = i < take ? this.samples[at] / 32768 : 0;
      right[i] = i < take ? this.samples[at + 1] / 32768 : 0;
    }
    Atomics.store(this.head, 1, (read + take) | 0);
    return true;
  }
}

registerProcessor("grostan-ring", GrostanRing);
