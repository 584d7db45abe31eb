// A file the game keeps across visits (the saved game, the settings) in the browser. The game writes it
// into a folder in memory, which never makes it wait; the page then copies it to IndexedDB on its own
// time. When the browser cannot keep it (no IndexedDB, storage refused, full or not answering) `notice`
// hears why (null once it is kept again), and the game goes on. The database is laid out as emscripten's
// IDBFS lays out a mounted folder (database named after the folder, store "FILE_DATA", the file's path as
// key), so saved games kept by earlier pages are read as before.
'use strict';

window.korvaneStoredFile = function (folder, fileName, notice) {
  const storeName = 'FILE_DATA';
  const databaseVersion = 21;
  // Longer than a healthy browser ever takes, short enough that a player hears of it in time.
  const answerMs = 3000;
  const key = folder + '/' + fileName;

  let database = null;
  let refused = null;
  let latest = null;
  let flushing = false;
  let again = false;
  let waiting = [];
  const counts = { stored: 0, failed: 0 };

  function reasonOf(error) {
    if (!error) return 'the browser refused it';
    if (error.name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
    return (error.message || error.name || String(error)).split('\n')[0];
  }

  function refuse(reason) {
    refused = reason;
    notice(reason);
  }

  // Settles within answerMs: with the result, or with a failure saying the storage did not answer.
  function inTime(start) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the browser\'s storage did not answer')), answerMs);
      start((value) => { clearTimeout(timer); resolve(value); }, (error) => { clearTimeout(timer); reject(error); });
    });
  }

  function openDatabase() {
    return inTime((resolve, reject) => {
      if (!window.indexedDB) throw new Error('this browser keeps no IndexedDB storage here');
      const request = indexedDB.open(folder, databaseVersion);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(storeName) ? request.transaction.objectStore(storeName)
          : db.createObjectStore(storeName);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the browser\'s storage is held by another page'));
    });
  }

  function readStored(db) {
    return inTime((resolve, reject) => {
      const request = db.transaction(storeName, 'readonly').objectStore(storeName).get(key);
      request.onsuccess = () => resolve(request.result && request.result.contents);
      request.onerror = () => reject(request.error);
    });
  }

  // Before the game starts: the stored file into the folder. Resolves in any case; a storage that fails
  // or answers too late is not written later either, so it can never overwrite a file it did not read.
  function load(FS) {
    const started = (async () => {
      const db = await openDatabase();
      const contents = await readStored(db);
      if (contents) FS.writeFile(key, new Uint8Array(contents));
      latest = contents ? new Uint8Array(contents) : null;
      database = db;
    })();
    return started.catch((error) => { try { refuse(reasonOf(error)); } catch (e) { /* the notice failed */ } });
  }

  function settle(ok) {
    const done = waiting;
    waiting = [];
    done.forEach((resolve) => resolve(ok));
  }

  // One copy at a time; a file written meanwhile is copied after it.
  function flush() {
    if (!database) {
      settle(false);
      return;
    }
    if (flushing) {
      again = true;
      return;
    }
    if (!latest) {
      settle(true);
      return;
    }
    flushing = true;
    again = false;
    const done = waiting;
    waiting = [];
    const bytes = latest;
    inTime((resolve, reject) => {
      const transaction = database.transaction(storeName, 'readwrite');
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error);
      transaction.onerror = () => reject(transaction.error);
      transaction.objectStore(storeName).put({ timestamp: new Date(), mode: 0o100644, contents: bytes }, key);
      // Sent at once: a page being closed may not get another turn.
      if (transaction.commit) transaction.commit();
    }).then(() => {
      counts.stored++;
      if (refused) {
        refused = null;
        notice(null);
      }
      return true;
    }, (error) => {
      counts.failed++;
      refuse(reasonOf(error));
      return false;
    }).then((ok) => {
      flushing = false;
      done.forEach((resolve) => resolve(ok));
      if (again || waiting.length) flush();
    });
  }

  // The game has written the file: as it is now it is kept in memory and copied when the storage is free.
  function saved(FS) {
    try {
      latest = FS.readFile(key);
    } catch (e) {
      return;
    }
    flush();
  }

  // Resolves (true when stored) once the file as it is now has reached IndexedDB.
  function persist() {
    return new Promise((resolve) => {
      waiting.push(resolve);
      if (!flushing) flush();
      else again = true;
    });
  }

  return { load, saved, persist, counts, key, refusal: () => refused };
};
