// What a phone needs beyond the canvas: the first tap starts the sound and asks for the motion
// sensors where the browser wants a tap first (iOS); a phone held upright is covered by the
// page's "turn your phone" card and counts as the player looking away, so a ride pauses.
(function () {
  if (typeof window === 'undefined') return;
  Module.tcMotion = { asked: false, refused: false };
  Module.tcUpright = false;

  // Browsers hold audio until a gesture. SDL takes the touches for itself (no mouse events
  // follow them), so the audio contexts emscripten's OpenAL made are resumed here.
  const resumeSound = function () {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (const id in AL.contexts) {
      const c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume().catch(function () {});
    }
  };

  const say = function (text) {
    const line = document.createElement('div');
    line.className = 'tc-line';
    line.setAttribute('role', 'status');
    line.textContent = text;
    line.style.cssText =
      'position:fixed;left:50%;bottom:16px;transform:translateX(-50%);max-width:90vw;' +
      'padding:10px 16px;border-radius:8px;background:rgba(16,19,28,0.9);color:#e8ecf6;' +
      'font:500 15px sans-serif;text-align:center;z-index:20;pointer-events:none;';
    document.body.appendChild(line);
    setTimeout(function () {
      line.remove();
    }, 8000);
  };

  const askMotion = function () {
    const m = Module.tcMotion;
    if (m.asked) return;
    m.asked = true;
    if (typeof DeviceMotionEvent === 'undefined' || typeof DeviceMotionEvent.requestPermission !== 'function') {
      return;  // the browser gives motion without asking (or has none)
    }
    DeviceMotionEvent.requestPermission()
      .then(function (answer) {
        if (answer !== 'granted') throw new Error(answer);
      })
      .catch(function () {
        m.refused = true;
        say('Motion sensors refused: tilt steering is off, steer with the on-screen buttons.');
      });
  };

  const firstGesture = function () {
    resumeSound();
    askMotion();
  };
  for (const type of ['touchend', 'pointerup', 'keydown', 'mousedown']) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  }

  // Upright: the card covers the game (CSS); the game hears it as attention lost, and back.
  const upright = window.matchMedia ? window.matchMedia('(orientation: portrait)') : null;
  const tell = function () {
    Module.tcUpright = !!(upright && upright.matches);
    if (Module.calledRun && Module._tarmac_comet_attention) {
      Module._tarmac_comet_attention(Module.tcUpright ? 0 : 1);
    }
  };
  if (upright) {
    Module.tcUpright = upright.matches;
    if (upright.addEventListener) upright.addEventListener('change', tell);
    else if (upright.addListener) upright.addListener(tell);
  }
})();
