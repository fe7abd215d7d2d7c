// Runs inside the game's module before the game starts (emcc --pre-js).
//
// Saves: the game keeps them where SDL puts a program's own files, under
// /libsdl. That folder lives in memory; here it is tied to the page's
// IndexedDB. It is loaded from there before the game starts, and copied back
// after every write the save store completes
// (engine/src/backend/web/web_saves.cpp calls Module.escapeSaves.copy()).
// A write counts as confirmed once the IndexedDB transaction that copied it
// has completed: `confirmed` reaches `asked` only then. Copies never overlap:
// one asked for while another is on its way runs after it, and takes every
// write made until it starts.
//
// The picture cache is kept out of that folder (the game turns it off in a
// browser): it would be megabytes of IndexedDB for one screen.
var saveRoot = '/libsdl';

Module.escapeSaves = {
  asked: 0,
  confirmed: 0,
  running: false,
  again: false,
  problem: '',
  // Set when the saves of earlier visits could not be read: a copy would
  // then replace them with this visit's, so none is made.
  loadFailed: false,
  copy: function () {
    this.asked++;
    if (this.loadFailed) return;
    if (this.running) {
      this.again = true;
      return;
    }
    this.start();
  },
  start: function () {
    var saves = this;
    var upTo = this.asked;
    this.running = true;
    this.again = false;
    FS.syncfs(false, function (error) {
      saves.running = false;
      if (error) {
        saves.report('copy', 'progress cannot be kept in this browser: IndexedDB refused the copy (' + error + ')');
      } else {
        saves.confirmed = upTo;
      }
      if (saves.again) saves.start();
    });
  },
  // what: 'load' (earlier visits' saves unread, none made) or 'copy' (a
  // save not kept); said once, to the console and to the page.
  report: function (what, text) {
    if (this.problem) return;
    this.problem = text;
    err(text);
    if (Module.onSaveProblem) Module.onSaveProblem(what, text);
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(saveRoot);
  FS.mount(IDBFS, {}, saveRoot);
  addRunDependency('escape-saves');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (some private windows) the game still plays; its
    // progress lasts as long as the page.
    if (error) {
      Module.escapeSaves.loadFailed = true;
      Module.escapeSaves.report('load', 'progress from earlier visits cannot be read (IndexedDB: ' + error + '); ' +
                                'this visit will not be kept either');
    }
    removeRunDependency('escape-saves');
  });
});
