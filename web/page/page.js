// The page around the game (src/app/web/browser_main.cpp): the data folder on IndexedDB, the
// game's Web Lock, the syncs, links, the end of the game. window.wildhaulPage tells a tester
// what the page and the game are doing; the game's own state comes from the game (read, ui).
'use strict';

var wildhaulPage = {
  startedAt: performance.now(),
  firstFrameAt: null,   // ms after navigation began, when the game's first pass ended
  frames: 0,            // passes of the game's loop
  passMs: 0,            // the time the passes took on the page's thread, all told (ms)
  passMaxMs: 0,         // the longest pass since the tester last set it to 0
  lock: null,           // true: this tab holds the data folder; false: another tab does
  ended: null,          // the game's exit status once it has quit
  // Syncs of the data folder to IndexedDB: one in flight at a time, at most one more queued.
  sync: { commits: 0, kept: 0, started: 0, done: 0, failed: 0, inFlight: false, queued: false,
          lastMs: 0, maxMs: 0, totalMs: 0, error: null },
  read: function (path) { return Module.ccall('wh_web_read', 'string', ['string'], [path]); },
  ui: function () { return JSON.parse(Module.ccall('wh_web_ui', 'string', [], [])); },
  // Where a point (right, up, ahead metres in the object's frame) of an object stands on the page.
  project: function (path, right, up, ahead) {
    return JSON.parse(Module.ccall('wh_web_project', 'string', ['string', 'number', 'number', 'number'],
                                   [path, right || 0, up || 0, ahead || 0]));
  },
  refused: null,        // the game's message when another tab holds the data folder
};

(function () {
  var page = wildhaulPage;
  var sync = page.sync;
  var dirty = false;
  var afterSync = [];
  var folder = '/wildhaul';
  var releaseLock = null;

  // A write is kept once the sync that started after it reports done: IDBFS writes the folder's
  // changed files in one IndexedDB transaction, so a tab closed mid-sync keeps all of it or none.
  function startSync() {
    sync.inFlight = true;
    sync.started++;
    var upTo = sync.commits;
    var t0 = performance.now();
    FS.syncfs(false, function (error) {
      var ms = performance.now() - t0;
      sync.inFlight = false;
      sync.lastMs = ms;
      sync.totalMs += ms;
      sync.maxMs = Math.max(sync.maxMs, ms);
      if (error) {
        sync.failed++;
        sync.error = String(error);
        dirty = true;  // tried again at the next frame's end
      } else {
        sync.done++;
        sync.kept = Math.max(sync.kept, upTo);
      }
      if (sync.queued) {
        sync.queued = false;
        startSync();
      } else if (!dirty) {
        afterSync.splice(0).forEach(function (f) { f(); });
      }
    });
  }
  function syncIfWritten() {
    if (!dirty) return;
    dirty = false;
    if (sync.inFlight) sync.queued = true; else startSync();
  }
  function whenSynced(f) {
    if (!dirty && !sync.inFlight) f(); else afterSync.push(f);
  }

  function ready() { Module.removeRunDependency('wildhaul-data-folder'); }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    preRun: [function () {
      Module.addRunDependency('wildhaul-data-folder');
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
      var load = function () {
        FS.syncfs(true, function (error) {
          if (error) console.error('wildhaul: the saved game could not be read: ' + error);
          ready();
        });
      };
      // Two tabs on one IndexedDB would overwrite each other's files: the first holds the lock
      // for its whole life, a second one is told (Module.whDataFolderLock) and shows the game's
      // refusal without touching the files. Without the API (a page served over plain http to
      // another machine is no secure context) the tab plays unguarded.
      // A reload's new page may ask before the old one has let go: it asks a few more times
      // over half a second before it takes the refusal.
      var tries = 0;
      var ask = function () {
        navigator.locks.request('wildhaul-data-folder', { ifAvailable: true }, function (lock) {
          if (!lock && ++tries < 4) { setTimeout(ask, 150); return undefined; }
          page.lock = Module.whDataFolderLock = lock !== null;
          if (!lock) { ready(); return undefined; }
          load();
          // Held until the tab goes, or the game ends (it touches the folder no more then).
          return new Promise(function (letGo) { releaseLock = letGo; });
        });
      };
      if (navigator.locks && navigator.locks.request) {
        ask();
      } else {
        console.warn('wildhaul: no Web Locks here; a second tab of the game would not be refused');
        load();
      }
    }],
    // Called by the game: a commit this frame (platform/preference_store.cpp).
    whStoreCommitted: function () { sync.commits++; dirty = true; },
    // Called by the game at the end of each pass of its loop.
    whFrameEnded: function (frames, ms) {
      page.frames = frames;
      page.passMs += ms;
      page.passMaxMs = Math.max(page.passMaxMs, ms);
      if (page.firstFrameAt === null) page.firstFrameAt = performance.now();  // since navigation
      syncIfWritten();
    },
    whGameRefused: function (message) { page.refused = message; },
    whOpenLink: function (address) { window.open(address, '_blank', 'noopener,noreferrer'); },
    // The game has quit (and closed its store): what it wrote last is synced, then the page says so.
    whGameEnded: function (status) {
      syncIfWritten();
      whenSynced(function () {
        if (releaseLock) releaseLock();
        page.ended = status;
        document.body.classList.add('ended');
      });
    },
  };

  document.getElementById('again').addEventListener('click', function () { location.reload(); });
  // A tab going to the background may be closed without another frame: what is pending goes now.
  document.addEventListener('visibilitychange', function () { if (document.hidden) syncIfWritten(); });
  // No browser gesture takes a finger that went down on the page.
  ['touchstart', 'touchmove', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });
})();
