// The game's progress in the browser: the data folder lives in the browser's own storage
// (IndexedDB, through emscripten's IDBFS). It is loaded before the program starts, so the
// settings store opens on what the last visit left; every write the store commits is written
// back at once (Module.tcStorage.persist, called by the engine after each commit). A write back
// that is running when the next one comes is followed by one more, so none is dropped. When the
// browser refuses the storage (private mode, no quota), the game plays on the page's memory
// and tells the player that progress will not be kept.
Module.tcStorage = {
  folder: '/data',
  kept: false,
  problem: '',
  failing: false,
  running: false,
  again: false,
  writesBack: 0,
  inFlight: function () {
    return this.running || this.again;
  },
  persist: function () {
    const s = Module.tcStorage;
    if (!s.kept) return;
    if (s.running) {
      s.again = true;
      return;
    }
    s.running = true;
    FS.syncfs(false, function (err) {
      s.running = false;
      s.writesBack++;
      if (err) {
        s.failing = true;
        console.error('tarmac-comet: the browser refused to keep the progress: ' + err);
      } else {
        s.failing = false;
      }
      if (s.again) {
        s.again = false;
        s.persist();
      }
    });
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const s = Module.tcStorage;
  // The engine's data folder is $XDG_DATA_HOME/tarmac-comet.
  ENV.XDG_DATA_HOME = s.folder;
  FS.mkdirTree(s.folder);
  let usable = false;
  try {
    usable = typeof indexedDB !== 'undefined' && indexedDB !== null;
  } catch (e) {
    usable = false;  // some private modes throw on the very name
  }
  if (!usable) {
    s.problem = 'this browser keeps no storage for the game';
    return;
  }
  try {
    FS.mount(IDBFS, {}, s.folder);
  } catch (e) {
    s.problem = 'the browser refused its storage (' + e + ')';
    return;
  }
  addRunDependency('tarmac-comet-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      // Refused (private mode, quota): the folder stays in the page's memory only.
      s.problem = 'the browser refused its storage (' + err + ')';
      try {
        FS.unmount(s.folder);
        FS.mkdirTree(s.folder);
      } catch (e) {
        // The folder is there either way.
      }
    } else {
      s.kept = true;
    }
    removeRunDependency('tarmac-comet-storage');
  });
});

// A page being hidden or left may be its last moment: write back what is not kept yet.
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', function () {
    Module.tcStorage.persist();
  });
}
