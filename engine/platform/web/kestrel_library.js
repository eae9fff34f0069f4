// The page side of the browser platform (linked with --js-library): what C++ cannot
// reach through emscripten's own interfaces. Each function is called from
// engine/platform/web and calls back into the module's exported functions.
mergeInto(LibraryManager.library, {
  kestrel_web_mount: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var done = function(ok, text) {
      var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
      stringToUTF8(text, p, n);
      Module["_kestrel_persistent_loaded"](ok, p);
      _free(p);
    };
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      done(0, String(e));
      return;
    }
    var save = function() { Module["_kestrel_persistent_flush"](); };
    document.addEventListener("visibilitychange", function() {
      if (document.visibilityState === "hidden") save();
    });
    window.addEventListener("pagehide", save);
    FS.syncfs(true, function(err) { done(err ? 0 : 1, err ? String(err) : ""); });
  },

  kestrel_web_save: function() {
    FS.syncfs(false, function(err) {
      var text = err ? String(err) : "";
      var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
      stringToUTF8(text, p, n);
      Module["_kestrel_persistent_saved"](err ? 0 : 1, p);
      _free(p);
    });
  },

  kestrel_web_open_url: function(urlPtr) {
    window.open(UTF8ToString(urlPtr), "_blank", "noopener");
  },

  // The browser's own reading of an address, the one its fetch goes by: -1 when it
  // cannot read it, else 1 when the address carries a password (0 when not), with the
  // scheme (no colon) and host written to the buffers.
  kestrel_web_split_url: function(urlPtr, schemePtr, schemeSize, hostPtr, hostSize) {
    var u;
    try { u = new URL(UTF8ToString(urlPtr)); } catch (e) { return -1; }
    stringToUTF8(u.protocol.replace(/:$/, "").toLowerCase(), schemePtr, schemeSize);
    stringToUTF8(u.hostname, hostPtr, hostSize);
    return u.password !== "" ? 1 : 0;
  },

  // A number from the page's address (?seed=1&clock=7200), NaN when absent.
  kestrel_web_query_number: function(namePtr) {
    var v = new URLSearchParams(location.search).get(UTF8ToString(namePtr));
    return v === null || v === "" ? NaN : Number(v);
  },

  kestrel_web_started: function() { Module["kestrelStarted"] = true; },

  kestrel_web_online: function() { return navigator.onLine ? 1 : 0; },

  kestrel_web_watch_online: function() {
    var changed = function() { Module["_kestrel_reachability_changed"](); };
    window.addEventListener("online", changed);
    window.addEventListener("offline", changed);
  },

  // The page's tests hold the frames (Module.kestrelHeld) while they look at one.
  kestrel_web_held: function() { return Module["kestrelHeld"] ? 1 : 0; },

  kestrel_web_failed: function() { Module["kestrelFailed"] = true; },
});
