// Runs in the module before main(): the command line from the page's address,
// the browser's language as the locale, the data folder, and the preference
// store read whole from IndexedDB (main() waits for it).

// "index.html?--mode=classic&--level=0&--trace-play": one argument per item.
if (!Module['arguments'] && typeof location === 'object' && location.search.length > 1) {
  Module['arguments'] = location.search.substring(1).split('&').filter(function (item) {
    return item.length > 0;
  }).map(function (item) {
    return decodeURIComponent(item.replace(/\+/g, ' '));
  });
}

var TesseraPrefs = {
  name: '',          // the database read before main()
  openError: '',     // why it could not be used, for the store's warning
  keys: [],
  values: [],
  db: null,
  writing: 0,        // transactions handed over and not yet complete
  writeError: '',

  // Longest wait for the browser to open its storage before the game starts
  // without it (a browser may leave the request pending in private windows).
  openTimeoutMs: 5000,

  load: function (name, done) {
    var self = this;
    var finished = false;
    var finish = function (error) {
      if (finished) return;
      finished = true;
      self.name = name;
      self.openError = error || '';
      if (error) self.keys = [], self.values = [];
      done();
    };
    var timer = setTimeout(function () {
      finish('the browser did not open it within ' + self.openTimeoutMs / 1000 + ' s');
    }, this.openTimeoutMs);
    var failed = function (what, error) {
      clearTimeout(timer);
      finish(what + ': ' + (error && (error.message || error.name) || 'unknown error'));
    };
    var request;
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) return failed('no IndexedDB', null);
      request = indexedDB.open(name, 1);
    } catch (e) {
      return failed('cannot open', e);
    }
    request.onupgradeneeded = function () { request.result.createObjectStore('prefs'); };
    request.onerror = function () { failed('cannot open', request.error); };
    request.onblocked = function () { failed('cannot open', { message: 'blocked by another page' }); };
    request.onsuccess = function () {
      var db = request.result;
      var cursor;
      try {
        var tx = db.transaction('prefs', 'readonly');
        cursor = tx.objectStore('prefs').openCursor();
      } catch (e) {
        return failed('cannot read', e);
      }
      cursor.onerror = function () { failed('cannot read', cursor.error); };
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (c) {
          // Numbers and texts; anything else is counted by the store as damage.
          self.keys.push(String(c.key));
          self.values.push(c.value);
          c.continue();
          return;
        }
        clearTimeout(timer);
        self.db = db;
        finish('');
      };
    };
  },

  put: function (key, value) {
    if (!this.db) return;
    var self = this;
    var settle = function (error) {
      self.writing--;
      if (error && !self.writeError) self.writeError = 'cannot write: ' + (error.message || error.name || 'unknown error');
    };
    this.writing++;
    try {
      var tx = this.db.transaction('prefs', 'readwrite', { durability: 'strict' });
      tx.objectStore('prefs').put(value, key);
      tx.oncomplete = function () { settle(null); };
      tx.onabort = function () { settle(tx.error || { name: 'AbortError' }); };
    } catch (e) {
      settle(e);
    }
  }
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof navigator === 'object' && navigator.language) ENV['LANG'] = navigator.language.replace(/-/g, '_') + '.UTF-8';
  ENV['TESSERA_DATA_DIR'] = '/data';
  var args = Module['arguments'] || [];
  var name = 'tessera';
  for (var i = 0; i < args.length; i++) {
    if (args[i] === '--prefs' && i + 1 < args.length) name = args[i + 1];
    else if (args[i].indexOf('--prefs=') === 0) name = args[i].substring(8);
  }
  addRunDependency('tessera-prefs');
  TesseraPrefs.load(name, function () { removeRunDependency('tessera-prefs'); });
});
