// Linked in front of pellmoor.js (--pre-js): the page's files before the game starts.
//
// The profile's folder is kept in the browser's storage (IndexedDB, through emscripten's IDBFS):
// it is read back before main runs, and written back whenever a file in it is written, renamed
// or removed (the profile's every save), and when the page asks (hidden, closing). Writes are
// queued one after another, so the stored copy always ends as the last save left it. Without
// IndexedDB (a private window that refuses it) the game still plays, with a profile that lives
// as long as the page, and says so once on the console.
//
// A replay asked for by the page (Module.pellmoorReplay = {url, path}) is fetched into the file
// system before main runs too.

var pellmoorProfile = {
  folder: '/profile',
  stored: true,     // false once the browser's storage refused us
  writing: false,   // a write to storage is under way
  again: false,     // something changed while it was: write once more when it ends
  writes: 0,        // writes finished, for the page and its tests
  waiting: [],      // call-backs for when storage holds every change made so far

  inFolder: function (path) {
    return typeof path === 'string' &&
        (path === this.folder || path.indexOf(this.folder + '/') === 0);
  },

  // Queues a write of the folder to storage, once the game's frame (and so its whole save:
  // temporary file, renames) is over.
  changed: function () {
    if (!this.stored) return;
    if (this.writing) {
      this.again = true;
      return;
    }
    this.writing = true;
    var self = this;
    setTimeout(function () { self.write(); }, 0);
  },

  write: function () {
    var self = this;
    FS.syncfs(false, function (error) {
      self.writing = false;
      // A file renamed while the write was under way fails it; the write that follows covers it.
      if (error && !self.again) {
        console.log('Pellmoor: the profile could not be written to the browser\'s storage: ' + error);
      } else if (!error) {
        self.writes++;
      }
      if (self.again) {
        self.again = false;
        self.changed();
        return;
      }
      var waiting = self.waiting;
      self.waiting = [];
      waiting.forEach(function (callback) { callback(); });
    });
  },

  // Calls back once every change made so far is in storage.
  whenStored: function (callback) {
    if (!this.stored || (!this.writing && !this.again)) {
      callback();
      return;
    }
    this.waiting.push(callback);
  },

  // Watches the file system calls that change files, for those in the profile's folder.
  watch: function () {
    var self = this;
    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && self.inFolder(stream.path);
      var result = close.apply(this, arguments);
      if (wrote) self.changed();
      return result;
    };
    [['rename', 2], ['unlink', 1], ['rmdir', 1]].forEach(function (entry) {
      var name = entry[0];
      var original = FS[name];
      FS[name] = function (path, other) {
        var result = original.apply(this, arguments);
        if (self.inFolder(path) || (entry[1] === 2 && self.inFolder(other))) self.changed();
        return result;
      };
    });
  },

  mount: function () {
    var self = this;
    FS.mkdir(this.folder);
    try {
      FS.mount(IDBFS, {}, this.folder);
    } catch (error) {
      this.stored = false;
      console.log('Pellmoor: no browser storage (' + error + '); the profile lasts as long as this page');
      return;
    }
    addRunDependency('pellmoor-profile');
    FS.syncfs(true, function (error) {
      if (error) {
        self.stored = false;
        console.log('Pellmoor: the browser\'s storage could not be read (' + error +
                    '); the profile lasts as long as this page');
      }
      self.watch();
      removeRunDependency('pellmoor-profile');
    });
  },
};

function pellmoorFetchReplay(replay) {
  addRunDependency('pellmoor-replay');
  fetch(replay.url).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.text();
  }).then(function (text) {
    var folder = replay.path.substring(0, replay.path.lastIndexOf('/'));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(replay.path, text);
  }).catch(function (error) {
    console.log('Pellmoor: the replay ' + replay.url + ' could not be fetched: ' + error);
  }).finally(function () {
    removeRunDependency('pellmoor-replay');
  });
}

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  pellmoorProfile.mount();
  if (Module['pellmoorReplay']) pellmoorFetchReplay(Module['pellmoorReplay']);
}]);
Module['pellmoorProfile'] = pellmoorProfile;
