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

  // One request through the browser's fetch, its body read as it arrives: each piece goes
  // to _kestrel_fetch_chunk, which answers 0 to stop (the body passed its limit, or
  // nobody waits for it), and the transfer is aborted there. The end goes to
  // _kestrel_fetch_end(id, status, statusText, outcome), outcome 0 when the body is
  // complete, 1 when no response came, 2 when it timed out, 3 when it was stopped.
  kestrel_web_fetch: function(id, methodPtr, urlPtr, headersPtr, bodyPtr, bodyBytes, timeoutMs) {
    var controller = new AbortController();
    var timedOut = false, stopped = false, ended = false;
    var timer = timeoutMs > 0 ? setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs) : 0;
    var end = function(status, statusText, outcome) {
      if (ended) return;
      ended = true;
      if (timer) clearTimeout(timer);
      var n = lengthBytesUTF8(statusText) + 1, p = _malloc(n);
      stringToUTF8(statusText, p, n);
      Module["_kestrel_fetch_end"](id, status, p, outcome);
      _free(p);
    };
    var failed = function() { end(0, "", timedOut ? 2 : stopped ? 3 : 1); };
    var init = { method: UTF8ToString(methodPtr), signal: controller.signal, cache: "no-store" };
    try {
      init.headers = JSON.parse(UTF8ToString(headersPtr));
      if (init.method === "POST") init.body = HEAPU8.slice(bodyPtr, bodyPtr + bodyBytes);
      fetch(UTF8ToString(urlPtr), init).then(function(response) {
        if (!response.body) return end(response.status, response.statusText, 0);
        var reader = response.body.getReader();
        var pump = function() {
          return reader.read().then(function(piece) {
            if (piece.done) return end(response.status, response.statusText, 0);
            var bytes = piece.value, p = _malloc(Math.max(1, bytes.length));
            HEAPU8.set(bytes, p);
            var more = Module["_kestrel_fetch_chunk"](id, p, bytes.length);
            _free(p);
            if (more) return pump();
            stopped = true;
            controller.abort();
            end(response.status, response.statusText, 3);
          });
        };
        return pump();
      }).catch(failed);
    } catch (e) {
      failed();
    }
  },
});
