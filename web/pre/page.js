// How the page starts the program and talks to it.
//
// The address's parameters become the program's arguments:
//   ?script=FILE      runs the game's script FILE (a file of the site, fetched) in the page's
//                     frames, printing its results on the console;
//   ?script=LINES     a script given inline (anything with a space or a line break: lines
//                     split at line breaks or ';');
//   ?seed=N           the seed of the road (a script run starts from 1, as headless runs do).
// tarmacComet.script(text) runs more lines at any time (one line or several), after any that
// are still waiting; their output goes to the console too.
(function () {
  const params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  const args = [];
  const width = Math.max(1, Math.round(window.innerWidth || 915));
  const height = Math.max(1, Math.round(window.innerHeight || 412));
  args.push('--width', String(width), '--height', String(height));
  const seed = params.get('seed');
  if (seed !== null && /^[0-9]+$/.test(seed)) args.push('--seed', seed);
  const script = params.get('script');
  const scriptFile = '/tmp/page-script.txt';
  if (script !== null && script !== '') {
    args.push('--script', scriptFile);
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
      const inline = /[\s;]/.test(script);
      if (inline) {
        FS.writeFile(scriptFile, script.split(/;|\r?\n/).join('\n') + '\n');
        return;
      }
      // A file of the site, fetched before the program starts.
      addRunDependency('tarmac-comet-script');
      fetch(script)
        .then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        })
        .then(function (text) {
          FS.writeFile(scriptFile, text);
        })
        .catch(function (e) {
          console.error('tarmac-comet: cannot read script ' + script + ': ' + e);
          FS.writeFile(scriptFile, '');
        })
        .finally(function () {
          removeRunDependency('tarmac-comet-script');
        });
    });
  }
  Module.arguments = args;
  Module.canvas = Module.canvas || document.getElementById('canvas');
  Module.print = Module.print || function (text) {
    console.log(text);
  };
  // The program's standard error carries its log: warnings and notes go to the console as
  // warnings, errors (a failed expect, a script error, a logged error) as errors.
  Module.printErr = Module.printErr || function (text) {
    if (/\[(error|critical)\]|^expect failed|^script:\d+:/.test(text)) console.error(text);
    else console.warn(text);
  };

  // The first tap asks for the whole screen in landscape where the browser allows it (a phone's
  // browser mostly does; a desktop's or a test's may refuse, which changes nothing).
  let askedScreen = false;
  const askScreen = function () {
    if (askedScreen || navigator.webdriver) return;
    askedScreen = true;
    const root = document.documentElement;
    const full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
    Promise.resolve(full)
      .then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      })
      .catch(function () {
        // Refused: the page still fills the window.
      });
  };
  window.addEventListener('touchend', askScreen, { once: false, passive: true });
  window.addEventListener('mouseup', askScreen, { once: false, passive: true });

  window.tarmacComet = {
    module: Module,
    script: function (text) {
      Module.ccall('tarmac_comet_script', null, ['string'], [String(text)]);
    },
  };
})();
