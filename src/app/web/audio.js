// Part of the emscripten module, before main: the game's sound through an AudioWorklet where the
// browser has one. SDL's web audio asks the context for a ScriptProcessorNode, which browsers
// have deprecated; here it gets a stand-in of the same shape instead. SDL fills the stand-in's
// buffers with its own call-back, on the main thread between frames as before, and an
// AudioWorkletNode plays them from a short queue on the audio thread. Where the worklet cannot be
// had, SDL's own node is made after all and fed by the same call-back.
// heard: buffers with sound in them (the browser test listens for the music by it).
var scrubAudio = Module['scrubAudio'] = { path: 'none', buffers: 0, heard: 0 };

// Runs in the worklet's own scope (its source is handed over as text).
function scrubOutputProcessor() {
  class ScrubOutput extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.ahead = options.processorOptions.ahead;  // frames to keep queued or asked for
      this.size = options.processorOptions.size;    // frames a buffer
      this.queue = [];
      this.spent = [];   // played buffers, sent back to be filled again
      this.at = 0;       // frames of queue[0] already played
      this.queued = 0;   // frames queued and not played
      this.asked = 0;    // buffers asked for and not come yet
      this.port.onmessage = (e) => {
        this.asked--;
        this.queue.push(e.data);
        this.queued += e.data[0].length;
      };
    }

    process(inputs, outputs) {
      const out = outputs[0], n = out[0].length;
      let i = 0;
      // A queue run dry plays silence (the outputs come zeroed) until the main thread catches up.
      while (i < n && this.queue.length) {
        const buf = this.queue[0], take = Math.min(n - i, buf[0].length - this.at);
        for (let c = 0; c < out.length; c++)
          out[c].set(buf[Math.min(c, buf.length - 1)].subarray(this.at, this.at + take), i);
        i += take;
        this.at += take;
        this.queued -= take;
        if (this.at === buf[0].length) {
          this.spent.push(this.queue.shift());
          this.at = 0;
        }
      }
      while (this.queued + this.asked * this.size < this.ahead) {
        const back = this.spent.pop();
        this.asked++;
        if (back) this.port.postMessage(back, back.map((a) => a.buffer));
        else this.port.postMessage(null);
      }
      return true;
    }
  }
  registerProcessor('scrub-output', ScrubOutput);
}

function scrubWorkletOutput(ctx) {
  if (!ctx.audioWorklet || typeof AudioWorkletNode !== 'function' || typeof Blob !== 'function') return;
  var ready;
  try {
    var source = '(' + scrubOutputProcessor.toString() + ')();';
    ready = ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  } catch (e) {
    return;
  }
  var ownNode = ctx.createScriptProcessor;
  ctx.createScriptProcessor = function (size, inputs, channels) {
    var standIn = { onaudioprocess: null };
    var node = null, fallback = null, closed = false;
    var fresh = function () {
      var arrays = [];
      for (var c = 0; c < channels; c++) arrays.push(new Float32Array(size));
      return arrays;
    };
    var fill = function (arrays) {
      var buffer = { numberOfChannels: channels, length: size, getChannelData: function (c) { return arrays[c]; } };
      for (var c = 0; c < channels; c++) arrays[c].fill(0);
      try {
        if (standIn.onaudioprocess) standIn.onaudioprocess({ outputBuffer: buffer });
      } catch (e) {
        // The program stopped (or failed): silence from now on.
        for (var k = 0; k < channels; k++) arrays[k].fill(0);
      }
      scrubAudio.buffers++;
      for (var i = 0, a = arrays[0]; i < a.length; i += 16) {
        if (a[i] > 0.002 || a[i] < -0.002) { scrubAudio.heard++; break; }
      }
    };
    standIn.connect = function (destination) {
      ready.then(function () {
        if (closed) return;
        node = new AudioWorkletNode(ctx, 'scrub-output', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
          processorOptions: { size: size, ahead: 2 * size },
        });
        node.port.onmessage = function (e) {
          var arrays = e.data && e.data.length === channels && e.data[0].length === size ? e.data : fresh();
          fill(arrays);
          node.port.postMessage(arrays, arrays.map(function (a) { return a.buffer; }));
        };
        node.connect(destination);
        scrubAudio.path = 'worklet';
      }).catch(function (err) {
        if (closed || node) return;
        console.warn('No AudioWorklet (' + err + '); the sound goes through a ScriptProcessorNode');
        fallback = ownNode.call(ctx, size, inputs, channels);
        fallback.onaudioprocess = function (e) { if (standIn.onaudioprocess) standIn.onaudioprocess(e); };
        fallback.connect(destination);
        scrubAudio.path = 'script-processor';
      });
    };
    standIn.disconnect = function () {
      closed = true;
      if (node) {
        node.port.onmessage = null;
        node.disconnect();
      }
      if (fallback) fallback.disconnect();
    };
    return standIn;
  };
}
