// The page around the game's module: checks what the browser offers, sizes the canvas to the
// phone (upright or sideways), forwards touch, mouse and keys, and gives the module what it asks
// of the browser: the frame on the canvas, fetch, localStorage and the sealed-secret vault.
'use strict';

(function () {
  const canvas = document.getElementById('game');
  const keyboard = document.getElementById('keyboard');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeBar = document.getElementById('notice-bar');
  // The frame buffer is drawn by the processor: beyond this many pixels a phone's larger
  // screens get a scaled-up canvas rather than a slower game.
  const kMaxPixels = 1400 * 1000;
  const kStoragePrefix = 'toffola:';

  function fail(text) {
    notice.classList.add('failed');
    notice.style.display = 'flex';
    noticeText.textContent = text;
    noticeBar.parentNode.style.display = 'none';
  }

  // A write refused because the page's share is used up (browsers name it differently).
  function isFull(e) {
    return e instanceof DOMException &&
           (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
            e.code === 22 || e.code === 1014);
  }

  // Whether the page has storage at all: a storage that is only full still is, and the game
  // says so at its first save instead of not starting.
  function storageWorks() {
    try {
      const probe = kStoragePrefix + 'probe';
      window.localStorage.setItem(probe, '1');
      window.localStorage.removeItem(probe);
      return true;
    } catch (e) {
      return isFull(e);
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which the game is made of. ' +
         'Open this page in a current Chrome, Firefox, Safari or Edge.');
    return;
  }
  if (!storageWorks()) {
    fail('This browser gives the page no storage, where the game keeps your progress ' +
         '(private browsing, or site data turned off). Allow site data for this page and ' +
         'load it again.');
    return;
  }

  // --- the sealed-secret vault: AES-GCM under a non-extractable key kept in IndexedDB -------
  const vault = { db: null, key: null, opened: new Map(), pending: Promise.resolve() };

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  async function openVault() {
    if (!window.crypto || !window.crypto.subtle || !window.indexedDB) return;
    const open = indexedDB.open('toffola-vault', 1);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('keys');
      open.result.createObjectStore('sealed', { keyPath: 'name' });
    };
    const db = await request(open);
    let key = await request(db.transaction('keys').objectStore('keys').get('device'));
    if (!key) {
      key = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false,
                                            ['encrypt', 'decrypt']);
      await request(db.transaction('keys', 'readwrite').objectStore('keys').put(key, 'device'));
    }
    const entries = await request(db.transaction('sealed').objectStore('sealed').getAll());
    for (const entry of entries) {
      try {
        const plain = await crypto.subtle.decrypt({ name: 'AES-GCM', iv: entry.iv }, key,
                                                  entry.data);
        vault.opened.set(entry.name, new TextDecoder().decode(plain));
      } catch (e) {
        // Sealed under another key (site data partly cleared): it stays closed.
      }
    }
    vault.db = db;
    vault.key = key;
  }

  function randomName() {
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // --- sound: WebAudio, started by the player's first touch or key (browsers allow no sooner) --
  // Effects sounding at once, at most (as the desktop's mixer channels): more are dropped.
  const kEffectVoices = 23;
  const sound = { context: null, master: null, music: null, musicSource: null, samples: new Map(),
                  buffers: new Map(), masterVolume: 1, musicVolume: 1, wanted: null, started: 0,
                  sounding: 0, dropped: 0 };

  function soundBuffer(name) {
    let buffer = sound.buffers.get(name);
    if (!buffer) {
      const clip = sound.samples.get(name);
      buffer = sound.context.createBuffer(1, Math.max(1, clip.data.length), clip.rate);
      buffer.copyToChannel(clip.data, 0);
      sound.buffers.set(name, buffer);
    }
    return buffer;
  }

  function startMusic() {
    if (sound.musicSource) {
      sound.musicSource.stop();
      sound.musicSource = null;
    }
    if (!sound.wanted || !sound.context) return;
    const source = sound.context.createBufferSource();
    source.buffer = soundBuffer(sound.wanted.name);
    source.loop = sound.wanted.loop;
    source.connect(sound.music);
    source.start();
    sound.musicSource = source;
    ++sound.started;
  }

  function unlockSound() {
    if (sound.context) {
      if (sound.context.state === 'suspended') sound.context.resume().catch(() => {});
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;  // the game plays on silent
    try {
      sound.context = new Context();
    } catch (e) {
      console.warn('No sound: the browser refused an audio context:', e);
      return;
    }
    sound.master = sound.context.createGain();
    sound.master.gain.value = sound.masterVolume;
    sound.master.connect(sound.context.destination);
    sound.music = sound.context.createGain();
    sound.music.gain.value = sound.musicVolume;
    sound.music.connect(sound.master);
    startMusic();
  }
  for (const type of ['pointerdown', 'keydown'])
    window.addEventListener(type, unlockSound, { capture: true });

  // --- what the module calls ------------------------------------------------------------------
  const replies = new Map();
  const inFlight = new Map();
  let image = null;
  let context = null;
  const frameTimes = [];
  let firstFrameAt = null;

  const page = {
    // `text` as UTF-8 in the module's memory (malloc'd: the module frees it); 0 for null.
    toC(text) {
      if (text === null || text === undefined) return 0;
      const size = Module.lengthBytesUTF8(text) + 1;
      const at = Module._malloc(size);
      Module.stringToUTF8(text, at, size);
      return at;
    },

    putFrame(pixels, width, height) {
      if (!context) context = canvas.getContext('2d', { alpha: false });
      if (canvas.width !== width || canvas.height !== height) return;  // a resize is on its way
      if (!image || image.width !== width || image.height !== height)
        image = context.createImageData(width, height);
      image.data.set(pixels);
      context.putImageData(image, 0, 0);
      if (firstFrameAt === null) {
        firstFrameAt = performance.now();
        notice.style.display = 'none';
      }
    },

    showKeyboard(shown) {
      if (shown) keyboard.focus({ preventScroll: true });
      else if (document.activeElement === keyboard) canvas.focus({ preventScroll: true });
    },

    fetchStart(id, post, url, body, timeoutMs) {
      const controller = new AbortController();
      inFlight.set(id, controller);
      const timer = timeoutMs > 0 ? setTimeout(() => controller.abort(), timeoutMs) : 0;
      const init = { method: post ? 'POST' : 'GET', cache: 'no-store', credentials: 'same-origin',
                     signal: controller.signal };
      if (post) {
        init.body = body;
        init.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
      }
      fetch(url, init)
        .then(async (response) => {
          const text = await response.text();
          const error = response.status >= 400
            ? ('HTTP/1.1 ' + response.status + ' ' + response.statusText).trim() : '';
          return { status: response.status, text: text, error: error };
        }, (e) => ({ status: 0, text: '', error: controller.signal.aborted && timeoutMs > 0
                     ? 'Timed out' : 'Cannot reach the server (' + e.message + ')' }))
        .then((reply) => {
          clearTimeout(timer);
          if (inFlight.delete(id)) replies.set(id, reply);
        });
      return true;
    },
    fetchDone(id) { return replies.has(id); },
    fetchTake(id) {
      const reply = replies.get(id);
      replies.delete(id);
      return reply;
    },
    fetchAbort(id) {
      const controller = inFlight.get(id);
      inFlight.delete(id);
      replies.delete(id);
      if (controller) controller.abort();
    },

    // Each file of the module's store is one item; bytes are kept one character each.
    storageWrite(name, bytes, backup, setError) {
      try {
        const key = kStoragePrefix + name;
        if (backup !== null) {
          const previous = localStorage.getItem(key);
          if (previous !== null) localStorage.setItem(kStoragePrefix + backup, previous);
        }
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192)
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        localStorage.setItem(key, text);
        return true;
      } catch (e) {
        setError(isFull(e) ? "the browser's storage for this page is full"
                           : "the browser's storage refused the write");
        return false;
      }
    },
    storageRead(name, setError) {
      try {
        const text = localStorage.getItem(kStoragePrefix + name);
        if (text === null) return null;
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
        return bytes;
      } catch (e) {
        setError("the browser's storage cannot be read");
        return undefined;
      }
    },
    storageReady() { return storageWorks(); },

    vaultSeal(secret) {
      if (!vault.key) return null;
      const name = randomName();
      vault.opened.set(name, secret);
      vault.pending = vault.pending.then(async () => {
        const iv = crypto.getRandomValues(new Uint8Array(12));
        const data = await crypto.subtle.encrypt({ name: 'AES-GCM', iv: iv }, vault.key,
                                                 new TextEncoder().encode(secret));
        const store = vault.db.transaction('sealed', 'readwrite').objectStore('sealed');
        // One secret is remembered at a time: the older entries go.
        for (const old of await request(store.getAllKeys()))
          if (old !== name) store.delete(old);
        await request(store.put({ name: name, iv: iv, data: data }));
      }).catch((e) => console.error('The vault could not seal a secret:', e));
      return name;
    },
    vaultOpen(name) {
      return vault.opened.has(name) ? vault.opened.get(name) : null;
    },

    // The clip's samples (a view into the module's memory: copied now).
    audioClip(name, samples, rate) {
      const data = new Float32Array(samples.length);
      for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
      sound.samples.set(name, { data: data, rate: rate });
    },
    audioPlay(name, volume) {
      if (!sound.context || sound.context.state !== 'running' || !sound.samples.has(name))
        return;
      if (sound.sounding >= kEffectVoices) {
        ++sound.dropped;
        return;
      }
      const source = sound.context.createBufferSource();
      ++sound.sounding;
      source.onended = () => --sound.sounding;
      source.buffer = soundBuffer(name);
      const gain = sound.context.createGain();
      gain.gain.value = volume;
      source.connect(gain).connect(sound.master);
      source.start();
      ++sound.started;
    },
    // `name` null stops the music.
    audioMusic(name, loop, volume) {
      sound.wanted = name !== null && sound.samples.has(name) ? { name: name, loop: loop } : null;
      if (name !== null) page.audioVolume(-1, volume);
      startMusic();
    },
    // A negative volume leaves that one as it is.
    audioVolume(master, music) {
      if (master >= 0) sound.masterVolume = master;
      if (music >= 0) sound.musicVolume = music;
      if (sound.master) sound.master.gain.value = sound.masterVolume;
      if (sound.music) sound.music.gain.value = sound.musicVolume;
    },

    // For tests and figures.
    vaultIdle() { return vault.pending; },
    vaultReady() { return vault.key !== null; },
    soundState() {
      return { context: sound.context ? sound.context.state : 'none', started: sound.started,
               dropped: sound.dropped,
               music: sound.wanted ? sound.wanted.name : null,
               volumes: [sound.masterVolume, sound.musicVolume] };
    },
    frameTimes: frameTimes,
    firstFrameAt() { return firstFrameAt; },
    probe(what, ...args) {
      const answer = Module.ccall('toffola_probe_' + what, 'string',
                                  args.map((a) => typeof a === 'number' ? 'number' : 'string'),
                                  args);
      return JSON.parse(answer);
    },
  };

  // --- canvas size, input -------------------------------------------------------------------
  let started = false;

  function resize() {
    const width = Math.max(1, window.innerWidth), height = Math.max(1, window.innerHeight);
    let ratio = window.devicePixelRatio || 1;
    if (width * height * ratio * ratio > kMaxPixels)
      ratio = Math.max(1, Math.sqrt(kMaxPixels / (width * height)));
    const pixelsW = Math.round(width * ratio), pixelsH = Math.round(height * ratio);
    if (canvas.width === pixelsW && canvas.height === pixelsH) return;
    canvas.width = pixelsW;
    canvas.height = pixelsH;
    if (started) Module._toffola_resize(pixelsW, pixelsH);
  }

  function canvasPoint(e) {
    const box = canvas.getBoundingClientRect();
    return [(e.clientX - box.left) * canvas.width / box.width,
            (e.clientY - box.top) * canvas.height / box.height];
  }

  let activePointer = null;
  function onPointer(kind) {
    return (e) => {
      if (!started) return;
      if (kind === 1) {
        if (activePointer !== null) return;  // one finger plays; others are ignored
        activePointer = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
      } else if (e.pointerId !== activePointer) {
        if (kind === 0 && activePointer === null && e.pointerType === 'mouse') {
          const [x, y] = canvasPoint(e);
          Module._toffola_pointer(0, x, y);
        }
        return;
      }
      if (kind === 2) activePointer = null;
      const [x, y] = canvasPoint(e);
      Module._toffola_pointer(kind, x, y);
      e.preventDefault();
      if (kind === 2) {
        // The release is handled now, inside the tap, so that a text field it focuses may
        // show the phone's keyboard (browsers allow that only during a user's gesture).
        step();
      }
    };
  }
  canvas.addEventListener('pointerdown', onPointer(1));
  canvas.addEventListener('pointermove', onPointer(0));
  canvas.addEventListener('pointerup', onPointer(2));
  canvas.addEventListener('pointercancel', onPointer(2));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function sendText(text) {
    if (!started || text === '') return;
    Module.ccall('toffola_text', null, ['string'], [text]);
  }
  function sendKey(key, down) {
    if (!started) return;
    Module.ccall('toffola_key', null, ['string', 'number'], [key, down ? 1 : 0]);
  }
  window.addEventListener('keydown', (e) => {
    if (e.repeat && e.key.length > 1 && e.key !== 'Backspace') return;
    sendKey(e.key, true);
    // Printable keys typed outside the hidden field are text too.
    if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && document.activeElement !== keyboard)
      sendText(e.key);
    if (e.key === 'Tab' || e.key === 'Backspace' || e.key === ' ') e.preventDefault();
  });
  window.addEventListener('keyup', (e) => sendKey(e.key, false));
  keyboard.addEventListener('input', () => {
    sendText(keyboard.value);
    keyboard.value = '';
  });

  window.addEventListener('resize', resize);
  window.addEventListener('orientationchange', resize);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resize);
  document.addEventListener('visibilitychange', () => {
    if (started) Module._toffola_hidden(document.hidden ? 1 : 0);
    // A hidden page is silent (the game is paused; its tune would play on behind other apps).
    if (sound.context) {
      const change = document.hidden ? sound.context.suspend() : sound.context.resume();
      change.catch(() => {});
    }
  });
  window.addEventListener('pagehide', () => {
    if (started) Module._toffola_hidden(1);
  });

  // --- the frame loop ---------------------------------------------------------------------
  function step() {
    const begin = performance.now();
    Module._toffola_frame();
    frameTimes.push(performance.now() - begin);
    if (frameTimes.length > 3600) frameTimes.splice(0, frameTimes.length - 3600);
  }
  function loop() {
    if (!document.hidden) step();
    requestAnimationFrame(loop);
  }

  // The settings a local set-up's server hands the page (its fresh shared secret), read before
  // the game starts; none (404, offline) leaves the packaged ones. Never cached: it is fetched
  // past the browser's cache and the service worker's.
  let localSettings = '';
  async function loadLocalSettings() {
    const response = await fetch('toffola-settings.json', { cache: 'no-store' });
    if (response.ok) localSettings = await response.text();
  }

  function start() {
    resize();
    started = true;
    const server = window.location.origin + window.location.pathname.replace(/[^/]*$/, '');
    Module.ccall('toffola_start', null, ['string', 'string', 'number', 'number'],
                 [server, localSettings, canvas.width, canvas.height]);
    canvas.focus({ preventScroll: true });
    requestAnimationFrame(loop);
  }

  window.Module = {
    canvas: canvas,
    toffolaPage: page,
    preRun: [() => {
      Module.addRunDependency('toffola-vault');
      openVault()
        .catch((e) => console.warn('No vault for remembered passwords:', e))
        .finally(() => Module.removeRunDependency('toffola-vault'));
      Module.addRunDependency('toffola-settings');
      loadLocalSettings()
        .catch(() => {})
        .finally(() => Module.removeRunDependency('toffola-settings'));
    }],
    onRuntimeInitialized: start,
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) noticeBar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail('The game stopped: ' + what + '. Load the page again.'),
  };

  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('toffola-sw.js').catch(() => {});

  const script = document.createElement('script');
  script.src = 'toffola.js';
  script.onerror = () => fail('The game could not be loaded from the server. ' +
                              'Check the connection and load the page again.');
  document.body.appendChild(script);
})();
